#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The text messages of a network race, in both directions: a decimal code,
// "." and a payload ("4.1.320,128", "3.0", "6."). They travel as the payloads
// of the engine's data packets. Everything here is a function of the bytes
// alone, so it can be fed any datagram's payload.

// The client reports its keys (an empty payload: pressed, "0": released).
inline constexpr int32_t kRaceLeft = 1;
inline constexpr int32_t kRaceRight = 2;
inline constexpr int32_t kRaceJump = 3;
// The server moves a player: "index.x,y".
inline constexpr int32_t kRacePosition = 4;
// The server starts a network race.
inline constexpr int32_t kRaceStart = 5;
// The client queued a packet.
inline constexpr int32_t kRaceSendQueued = 6;

// The server's greeting and the client's answer. Neither holds a ".", so the
// greeting never reads as a message as well.
inline constexpr std::string_view kRaceGreeting = "BLINKVALE-RACE!";
inline constexpr std::string_view kRaceGreetingReply = "RACE-READY";

struct BvRaceMessage {
    int32_t code = 0;
    std::string payload;
};

struct BvRemotePosition {
    int32_t index = 0;
    int32_t x = 0;
    int32_t y = 0;
};

// The code is the number before the first "." (a text that is no number, or
// one beyond 32 bits, counts as 0) and the payload all that follows it. None
// when the text holds no ".".
std::optional<BvRaceMessage> ParseRaceMessage(std::string_view text);

// "index.x,y": the index at the start, x after the first ".", y after the
// first ",". None when either mark is missing or a number does not fit 32 bits.
std::optional<BvRemotePosition> ParseRemotePosition(std::string_view payload);

std::string FormatRaceMessage(int32_t code, std::string_view payload);
