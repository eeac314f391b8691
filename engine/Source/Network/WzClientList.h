#pragma once

#include "Threads/KwMutex.h"

#include <cstdint>
#include <memory>
#include <vector>

class WzClient;
class WzSocket;

// The clients of the server role, under the list lock. Clients are found by
// the IPv4 address and port of their endpoint.
class WzClientList {
public:
    // Unless keepClientSettings, every added client's socket gets the default
    // time-out and keep-alive.
    WzClientList(int32_t maxClients, int64_t defaultTimeout, int32_t defaultKeepAlive, bool keepClientSettings = false);
    WzClientList(const WzClientList&) = delete;
    WzClientList& operator=(const WzClientList&) = delete;
    ~WzClientList();

    void Add(const std::shared_ptr<WzClient>& client);
    // Drops the client (and with it its socket, once no job holds it) and prints the new count.
    void Remove(const std::shared_ptr<WzClient>& client);
    std::shared_ptr<WzClient> Find(uint32_t address, uint16_t port) const;
    bool Contains(uint32_t address, uint16_t port) const;
    // The client's place in the list, -1 when it is not in it.
    int32_t IndexOf(const std::shared_ptr<WzClient>& client) const;
    std::vector<std::shared_ptr<WzClient>> CopyClients() const;
    std::vector<WzSocket*> CopySockets() const;

    int32_t Count() const;
    int32_t MaxClients() const { return m_maxClients; }

private:
    const int32_t m_maxClients;
    const int64_t m_defaultTimeout;
    const int32_t m_defaultKeepAlive;
    const bool m_keepClientSettings;
    mutable KwMutex m_lock;
    std::vector<std::shared_ptr<WzClient>> m_clients;
};
