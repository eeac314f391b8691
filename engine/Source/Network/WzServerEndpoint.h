#pragma once

#include "Network/WzEndpoint.h"

#include <string>

// An endpoint named by a host name, resolved once, when it is built, to the
// name's first IPv4 address. A name that does not resolve prints the
// resolver's message (unless logged is false) and leaves the address 0.0.0.0,
// which is never connected to.
class WzServerEndpoint : public WzEndpoint {
public:
    WzServerEndpoint(const std::string& hostName, uint16_t port, bool logged = true);

    const std::string& HostName() const { return m_hostName; }
    bool IsResolved() const { return m_resolved; }

private:
    void Resolve(bool logged);

    std::string m_hostName;
    bool m_resolved = false;
};
