#pragma once

#include <array>
#include <cstdint>
#include <string>

// An IPv4 endpoint, copied by value. The address comes from the dotted text
// when there is one, else from the four octets (most significant first).
class WzEndpoint {
public:
    // Octets 0, no text: the address 0.0.0.0, port 0.
    WzEndpoint() = default;
    WzEndpoint(const std::string& addressText, uint16_t port);
    // A raw address (network order) with a port, as a receiver learns it.
    static WzEndpoint FromAddress(uint32_t address, uint16_t port);

    const std::string& AddressText() const { return m_addressText; }
    // Network byte order.
    uint32_t Address() const { return m_address; }
    uint16_t Port() const { return m_port; }
    // 0.0.0.0 names no peer: on Linux it reaches this machine, so nothing is
    // ever sent or connected to it.
    bool HasAddress() const { return m_address != 0; }
    bool Matches(uint32_t address, uint16_t port) const { return m_address == address && m_port == port; }

protected:
    void SetAddressText(const std::string& addressText);

private:
    void ComputeAddress();

    std::array<int32_t, 4> m_octets{0, 0, 0, 0};
    std::string m_addressText;
    uint32_t m_address = 0;
    uint16_t m_port = 0;
};
