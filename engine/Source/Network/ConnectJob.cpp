/*
 * Makes a connection attempt on a worker and reports it through the manager's traffic flags:
 * connecting while it lasts, then traffic on success or neither on failure. The socket jobs start
 * last, once the receive time and flags are set.
 */
#include "Network/ConnectJob.h"

#include "App/KeUtilities.h"
#include "Network/WzClientNetworkManager.h"
#include "Network/WzPacketManager.h"
#include "Network/WzSocket.h"

ConnectJob::ConnectJob(WzSocket& socket, const WzEndpoint& server, WzClientNetworkManager& manager,
                       WzPacketManager& packetManager)
    : m_socket(socket), m_server(server), m_manager(manager), m_packetManager(packetManager)
{
}

void ConnectJob::Run()
{
    m_manager.SetTrafficState(false, true);
    if (!m_socket.Connect(false, WzSocket::kConnectDelayMs, m_server)) {
        m_manager.SetTrafficState(false, false);
        m_manager.MarkStopped();
        return;
    }
    if (m_socket.IsClosed()) {
        // The manager is stopping this connection: it stays down.
        m_manager.SetTrafficState(false, false);
        return;
    }
    // Restarts the idle time, so that the time spent connecting does not count as silence.
    m_socket.SetLastReceived(GetMilliseconds(), nullptr);
    m_manager.SetTrafficState(true, false);
    m_packetManager.StartSocketJobs(&m_socket, nullptr);
}
