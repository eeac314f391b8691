#pragma once

#include "Network/WzEndpoint.h"

#include <atomic>
#include <cstdint>
#include <memory>

class WzSocket;

// One client of the server role. UDP clients share the server's socket and
// have none of their own. The pack and check jobs both hold clients, so a
// client removed by one stays valid for the other until it lets go.
class WzClient {
public:
    explicit WzClient(const WzEndpoint& endpoint, std::unique_ptr<WzSocket> socket = nullptr);
    ~WzClient();
    WzClient(const WzClient&) = delete;
    WzClient& operator=(const WzClient&) = delete;

    const WzEndpoint& Endpoint() const { return m_endpoint; }
    WzSocket* Socket() const { return m_socket.get(); }

    uint64_t LastSent() const { return m_lastSent.load(); }
    void SetLastSent(uint64_t time) { m_lastSent.store(time); }
    uint64_t LastReceived() const { return m_lastReceived.load(); }
    void SetLastReceived(uint64_t time) { m_lastReceived.store(time); }

    bool IsVerified() const { return m_verified.load(); }
    void SetVerified() { m_verified.store(true); }
    bool IsClosing() const { return m_closing.load(); }
    void SetClosing() { m_closing.store(true); }

private:
    WzEndpoint m_endpoint;
    std::unique_ptr<WzSocket> m_socket;
    std::atomic<uint64_t> m_lastSent;
    std::atomic<uint64_t> m_lastReceived;
    std::atomic<bool> m_verified{false};
    std::atomic<bool> m_closing{false};
};
