/*
 * Looks the host name up while the object is being built, so the constructor returns only when the
 * resolver has answered. The base endpoint starts with the port alone and gets its address if the
 * lookup succeeds.
 */
#include "Network/WzServerEndpoint.h"

#include "Platform/Sockets.h"

#include <cstdio>

WzServerEndpoint::WzServerEndpoint(const std::string& hostName, uint16_t port, bool logged)
    : WzEndpoint(std::string(), port), m_hostName(hostName)
{
    Resolve(logged);
}

void WzServerEndpoint::Resolve(bool logged)
{
    std::string dotted;
    int code = 0;
    const platform::ResolveStatus status = platform::ResolveIPv4(m_hostName, dotted, code);
    // Success is recorded whether or not logging is on; the logged flag only decides whether a
    // failure prints.
    if (status == platform::ResolveStatus::Resolved) {
        m_resolved = true;
        SetAddressText(dotted);
        return;
    }
    if (!logged) {
        return;
    }
    // A resolved name has already returned above, so its case here prints nothing. OtherError is
    // the one case that prints the resolver's code.
    switch (status) {
    case platform::ResolveStatus::Resolved: return;
    case platform::ResolveStatus::HostNotFound: std::printf("The host was not found.\n"); return;
    case platform::ResolveStatus::TryAgain: std::printf("The name server is temporarily unavailable.\n"); return;
    case platform::ResolveStatus::NonRecoverable:
        std::printf("A non-recoverable name server error occurred.\n");
        return;
    case platform::ResolveStatus::NoAddress: std::printf("The name is valid but it has no address.\n"); return;
    case platform::ResolveStatus::OtherError:
        std::printf("Error resolving IP address for '%s'. Error %i\n", m_hostName.c_str(), code);
        return;
    }
}
