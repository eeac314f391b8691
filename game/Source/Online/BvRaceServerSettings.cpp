/*
 * Lays environment values over the struct's defaults one variable at a time, so a value that is
 * refused costs its own field alone and the other overrides still count.
 */
#include "Online/BvRaceServerSettings.h"

#include "Platform/ProcessEnvironment.h"
#include "Platform/Sockets.h"

#include <charconv>
#include <cstdio>

namespace {
constexpr uint32_t kNoAddress = 0xFFFFFFFFu;

// The address is read and written in place: on an early return it still holds the default, which
// is also what the warning prints.
void TakeAddress(const char* name, std::string& address)
{
    const std::string value = platform::EnvironmentValue(name);
    if (value.empty()) {
        return;
    }
    // 255.255.255.255 is also what a text that is no address reads as.
    if (platform::ParseIPv4(value) == kNoAddress) {
        std::printf("Warning: %s is not an IPv4 address; using %s.\n", name, address.c_str());
        return;
    }
    address = value;
}

void TakePort(const char* name, int32_t& port)
{
    const std::string value = platform::EnvironmentValue(name);
    if (value.empty()) {
        return;
    }
    int32_t parsed = 0;
    const char* end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, parsed);
    // The stop test refuses trailing text: "2000x" parses as 2000 but ends before the x, so the
    // default stays.
    if (error != std::errc() || stop != end || parsed < 1 || parsed > 65535) {
        std::printf("Warning: %s is not a port from 1 to 65535; using %i.\n", name, port);
        return;
    }
    port = parsed;
}
} // namespace

BvRaceServerSettings BvRaceServerSettings::FromEnvironment()
{
    BvRaceServerSettings settings;
    TakeAddress("BLINKVALE_RACE_SERVER", settings.servers[0]);
    TakeAddress("BLINKVALE_RACE_SERVER_2", settings.servers[1]);
    TakePort("BLINKVALE_RACE_PORT", settings.port);
    TakePort("BLINKVALE_RACE_LOCAL_PORT", settings.localPort);
    return settings;
}
