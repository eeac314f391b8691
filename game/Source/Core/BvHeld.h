#pragma once

#include <cstddef>
#include <memory>
#include <utility>

// One long-lived object that the application or the coordinator uses: either
// its own, which it frees, or one that a test lends it, which the test keeps
// owning and the holder only forgets. Lending is for tests alone; the game
// only owns.
template <typename T>
class BvHeld {
public:
    T* Get() const { return m_used; }
    T* operator->() const { return m_used; }
    T& operator*() const { return *m_used; }
    bool operator==(std::nullptr_t) const { return m_used == nullptr; }
    // The object held is its own, not a test's.
    bool Owns() const { return m_own != nullptr; }

    // Its own object in place of the one held.
    void Own(std::unique_ptr<T> object)
    {
        Drop();
        m_own = std::move(object);
        m_used = m_own.get();
    }
    // A test's object in place of the one held; none lends nothing.
    void Lend(T* object)
    {
        Drop();
        m_used = object;
    }
    // Lets go of the one held: its own is freed, a lent one forgotten. While
    // it goes, Get still names it.
    void Drop()
    {
        m_own.reset();
        m_used = nullptr;
    }
    // Its own object, handed over, and nothing held; none for a lent one,
    // which is forgotten.
    std::unique_ptr<T> Release()
    {
        m_used = nullptr;
        return std::move(m_own);
    }

private:
    std::unique_ptr<T> m_own;
    T* m_used = nullptr;
};
