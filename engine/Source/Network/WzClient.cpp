/*
 * Starts both of a client's activity times at its creation, and destroys its socket where WzSocket
 * is complete.
 */
#include "Network/WzClient.h"

#include "App/KeUtilities.h"
#include "Network/WzSocket.h"

WzClient::WzClient(const WzEndpoint& endpoint, std::unique_ptr<WzSocket> socket)
    : m_endpoint(endpoint), m_socket(std::move(socket)), m_lastSent(GetMilliseconds()),
      m_lastReceived(GetMilliseconds())
{
}

WzClient::~WzClient() = default;
