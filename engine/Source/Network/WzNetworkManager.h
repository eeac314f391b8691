#pragma once

#include "Threads/KwMutex.h"

#include <atomic>
#include <cstdint>

// The base of every network manager: the flags that tell the game whether the
// connection runs, connects or carries traffic, under their locks, and the
// virtual operations whose contract WzClientNetworkManager spells out.
class WzNetworkManager {
public:
    WzNetworkManager() = default;
    WzNetworkManager(const WzNetworkManager&) = delete;
    WzNetworkManager& operator=(const WzNetworkManager&) = delete;
    virtual ~WzNetworkManager();

    virtual void Start() {}
    virtual void Stop() {}
    virtual void Update() {}
    virtual bool IsServer() const { return false; }

    // Protocol and ports 0, not stopped, stop time 0; publishes this manager as
    // the one a console control event stops.
    void Init();
    // Running and traffic 0, stopped and traffic-ended 1, stop time now. Also
    // what a job does when the connection ends.
    void MarkStopped();
    // Under the traffic lock.
    void SetTrafficState(bool traffic, bool connecting);
    // Asks the next update to stop the connection.
    void RequestStop();

    // Under the state lock.
    bool IsRunning() const;
    bool IsStopped() const { return m_stopped.load(); }
    uint64_t StopTime() const { return m_stopTime.load(); }
    bool HasTraffic() const { return m_traffic.load(); }
    bool IsConnecting() const { return m_connecting.load(); }
    bool TrafficEnded() const { return m_trafficEnded.load(); }
    bool StopRequested() const;
    int32_t Protocol() const { return m_protocol; }
    int32_t LocalPort() const { return m_localPort; }

    static WzNetworkManager* Published() { return s_published.load(); }

protected:
    std::atomic<bool> m_stopRequested{false};
    // Set by the first stop of a start, so a stop runs once per start.
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_trafficEnded{false};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_traffic{false};
    std::atomic<bool> m_connecting{false};
    // Running, stopped, traffic-ended and the stop time.
    mutable KwMutex m_stateLock;
    // Traffic and connecting.
    mutable KwMutex m_trafficLock;
    // The stop-requested flag.
    mutable KwMutex m_requestLock;
    int32_t m_protocol = 0;
    int32_t m_localPort = 0;
    int32_t m_remotePort = 0;
    std::atomic<bool> m_stopped{false};
    std::atomic<uint64_t> m_stopTime{0};

private:
    static std::atomic<WzNetworkManager*> s_published;
};

// Nothing to start for POSIX sockets; kept so that managers follow one start
// order on every system. Always true.
bool StartWinsock();

// A console interrupt (0), break (1), close (2), log-off (5) or shut-down (6)
// stops the published manager and is handled (true); other events are not.
// On Linux SIGINT and SIGTERM only raise the quit flag (Platform/QuitSignals.h),
// and the orderly shut-down stops the managers on the main thread.
bool OnConsoleControl(int32_t event);
