/*
 * Keeps the numeric address in step with its source: the text constructor and SetAddressText both
 * end in ComputeAddress, while FromAddress stores the number directly.
 */
#include "Network/WzEndpoint.h"

#include "Platform/Sockets.h"

WzEndpoint::WzEndpoint(const std::string& addressText, uint16_t port) : m_addressText(addressText), m_port(port)
{
    ComputeAddress();
}

WzEndpoint WzEndpoint::FromAddress(uint32_t address, uint16_t port)
{
    WzEndpoint endpoint;
    // AddressText stays empty for such an endpoint, though Address is set.
    endpoint.m_address = address;
    endpoint.m_port = port;
    return endpoint;
}

void WzEndpoint::SetAddressText(const std::string& addressText)
{
    m_addressText = addressText;
    ComputeAddress();
}

void WzEndpoint::ComputeAddress()
{
    m_address = m_addressText.empty() ? platform::IPv4FromOctets(m_octets[0], m_octets[1], m_octets[2], m_octets[3])
                                      : platform::ParseIPv4(m_addressText);
}
