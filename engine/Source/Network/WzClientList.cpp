/*
 * Keeps the server's clients in the order they were added, with access to the vector under one
 * lock. Find and CopyClients hand out shared pointers, so callers can work on a client after the
 * lock is released, even if another thread removes it meanwhile.
 */
#include "Network/WzClientList.h"

#include "Network/WzClient.h"
#include "Network/WzSocket.h"
#include "Threads/KwScopedLock.h"

#include <algorithm>
#include <cstdio>

WzClientList::WzClientList(int32_t maxClients, int64_t defaultTimeout, int32_t defaultKeepAlive,
                           bool keepClientSettings)
    : m_maxClients(maxClients), m_defaultTimeout(defaultTimeout), m_defaultKeepAlive(defaultKeepAlive),
      m_keepClientSettings(keepClientSettings)
{
}

WzClientList::~WzClientList() = default;

void WzClientList::Add(const std::shared_ptr<WzClient>& client)
{
    KwScopedLock lock(m_lock);
    // A client that shares the server's socket has none of its own to set up.
    if (!m_keepClientSettings && client->Socket() != nullptr) {
        client->Socket()->SetTimeout(m_defaultTimeout);
        client->Socket()->SetKeepAlive(m_defaultKeepAlive);
    }
    // Duplicates are not looked for here; PackJob calls Find before it adds a client.
    m_clients.push_back(client);
}

void WzClientList::Remove(const std::shared_ptr<WzClient>& client)
{
    KwScopedLock lock(m_lock);
    // Pointers are compared, not endpoints. When the pack and check jobs both remove the same
    // client, the second call finds nothing and prints nothing.
    const auto found = std::find(m_clients.begin(), m_clients.end(), client);
    if (found == m_clients.end()) {
        return;
    }
    m_clients.erase(found);
    std::printf("Number of clients: %i\n", static_cast<int>(m_clients.size()));
}

std::shared_ptr<WzClient> WzClientList::Find(uint32_t address, uint16_t port) const
{
    KwScopedLock lock(m_lock);
    for (const std::shared_ptr<WzClient>& client : m_clients) {
        if (client->Endpoint().Matches(address, port)) {
            return client;
        }
    }
    return nullptr;
}

bool WzClientList::Contains(uint32_t address, uint16_t port) const
{
    // Find takes the lock itself, so none is taken here.
    return Find(address, port) != nullptr;
}

int32_t WzClientList::IndexOf(const std::shared_ptr<WzClient>& client) const
{
    KwScopedLock lock(m_lock);
    const auto found = std::find(m_clients.begin(), m_clients.end(), client);
    // The index holds only for the moment of the call, since removing an earlier client shifts it
    // down.
    return found == m_clients.end() ? -1 : static_cast<int32_t>(found - m_clients.begin());
}

std::vector<std::shared_ptr<WzClient>> WzClientList::CopyClients() const
{
    KwScopedLock lock(m_lock);
    return m_clients;
}

// These are plain pointers that keep nothing alive: each is valid only while its client is still
// held by the list or by someone else.
std::vector<WzSocket*> WzClientList::CopySockets() const
{
    KwScopedLock lock(m_lock);
    std::vector<WzSocket*> sockets;
    for (const std::shared_ptr<WzClient>& client : m_clients) {
        if (client->Socket() != nullptr) {
            sockets.push_back(client->Socket());
        }
    }
    return sockets;
}

int32_t WzClientList::Count() const
{
    KwScopedLock lock(m_lock);
    return static_cast<int32_t>(m_clients.size());
}
