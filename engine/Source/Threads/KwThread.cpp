#include "Threads/KwThread.h"

#include "Platform/CrashStack.h"

#include <system_error>

KwThread::~KwThread()
{
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

bool KwThread::Start()
{
    // Set here rather than only by the new thread, so two quick starts cannot
    // both pass the test.
    bool idle = false;
    if (!m_running.compare_exchange_strong(idle, true, std::memory_order_acq_rel)) {
        return false;
    }
    if (m_thread.joinable()) {
        m_thread.join(); // the earlier thread has ended; only its handle is left
    }
    try {
        m_thread = std::thread(&KwThread::ThreadEntry, this);
    } catch (const std::system_error&) {
        m_running.store(false, std::memory_order_release);
        return false;
    }
    return true;
}

bool KwThread::Join()
{
    if (!m_thread.joinable()) {
        return false;
    }
    m_thread.join();
    return true;
}

void KwThread::ThreadEntry(KwThread* thread)
{
    platform::GiveThisThreadACrashStack();
    thread->m_running.store(true, std::memory_order_release);
    thread->Run();
    thread->m_running.store(false, std::memory_order_release);
}
