#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The wire format of framed packets:
//   "NP" type "." level ":" length " " payload 0x87
// with the numbers in decimal and length counting the payload's bytes as sent
// (after scrambling). A headerless packet is its payload alone; a received
// headerless text ends at the marker "[HP&]".

inline constexpr char kFrameMagic[] = "NP";
inline constexpr char kFrameEnd = static_cast<char>(0x87);
inline constexpr char kHeaderlessEnd[] = "[HP&]";

std::string BuildFrame(int32_t type, int32_t level, const std::string& payload);

// A framed payload must not hold the end byte (it would end the frame early,
// and whatever follows would be read as a frame of its own) nor a zero byte
// (receivers keep a read only up to its first zero).
bool IsFrameablePayload(const std::string& payload);

// Whether a frame's text (from "NP" up to, not including, its end byte) can
// be read: a space before its payload, and between the first ":" and that
// space a declared length in decimal digits alone that the payload present
// holds. A frame that claims more than it carries, or whose length is no
// number, is refused whole; one that claims less is cut to its length.
bool IsReadableFrame(std::string_view frameText);

struct WzFrameFields {
    bool valid = false; // false: the frame cannot be read (IsReadableFrame)
    int32_t type = 0;
    int32_t level = 0;
    size_t declaredLength = 0;
    std::string payload; // cut to the declared length when that is shorter
};

// Reads a frame's text (from "NP" up to, not including, its end byte). The
// type and level are the digits up to the first non-digit, none reading as 0;
// numbers too large for their field read as the largest value.
WzFrameFields ParseFrame(const std::string& frameText);
