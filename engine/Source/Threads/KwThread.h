#pragma once

#include <atomic>
#include <thread>

// A thread that runs the object's Run. The owner must Join (or let the owner's
// teardown Join) before the derived part of the object goes away.
class KwThread {
public:
    KwThread() = default;
    KwThread(const KwThread&) = delete;
    KwThread& operator=(const KwThread&) = delete;
    // Waits for a running thread to end.
    virtual ~KwThread();

    virtual void Run() = 0;

    // Starts Run on a new thread; false when one is already running.
    bool Start();
    // Waits for the thread that Start began to end (at once when it already
    // has); false when there is none left to wait for.
    bool Join();

    bool IsRunning() const { return m_running.load(std::memory_order_acquire); }

private:
    static void ThreadEntry(KwThread* thread);

    std::thread m_thread;
    std::atomic<bool> m_running{false};
};
