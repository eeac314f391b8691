#include "App/KeScrambler.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>

namespace {
// The stored form. Never change these: every shipped level and every user
// file was written with them, and the golden-vector tests pin them.
//
// The offset's magnitude runs 1, 2, ..., kRampBound + 1, kRampBound, ..., 1, 0,
// 1, ... The control guard moves a byte by 32, so the largest magnitude must
// not pass 32 for the guard to undo itself: kRampBound stays at 31 or below.
constexpr int32_t kRampBound = 13;
static_assert(kRampBound >= 1 && kRampBound <= 31);

// One filler follows every input character whose index is a multiple of this.
constexpr int32_t kFillerStride = 3;
constexpr unsigned char kFillerFirst = '0';
constexpr unsigned char kFillerLast = 'z';

// Within each group of four, result[i] = group[kReorder[i]]. A shorter last
// group is reversed, which undoes itself.
constexpr std::array<size_t, 4> kReorder = {2, 0, 3, 1};

constexpr unsigned char kControlLimit = 0x20;
constexpr unsigned char kFrameEnd = 0x87;

enum class Copy { Text, Packet };

bool Scrambles(int32_t level)
{
    return level >= 2 && level <= 4;
}

int32_t Magnitude(size_t index)
{
    const size_t period = 2 * (kRampBound + 1);
    const auto phase = static_cast<int32_t>(index % period);
    return phase <= kRampBound ? phase + 1 : 2 * kRampBound + 1 - phase;
}

unsigned char OffsetOne(unsigned char t, int32_t sign, int32_t magnitude, Copy copy)
{
    auto c = static_cast<unsigned char>(t + sign * magnitude);
    if (c < kControlLimit) {
        c = static_cast<unsigned char>(c + 32 * sign);
    }
    if (copy == Copy::Packet) {
        const bool crossedUp = sign > 0 && t <= kFrameEnd && kFrameEnd < c;
        const bool crossedDown = sign < 0 && c < kFrameEnd && kFrameEnd <= t;
        if (c == kFrameEnd || crossedUp || crossedDown) {
            c = static_cast<unsigned char>(c + 2 * sign);
        }
    }
    return c;
}

// Encoding starts with +1, decoding with -1; the sign flips every character.
std::string Offset(const std::string& text, int32_t firstSign, Copy copy)
{
    std::string result;
    result.reserve(text.size());
    int32_t sign = firstSign;
    for (size_t i = 0; i < text.size(); ++i) {
        result.push_back(static_cast<char>(OffsetOne(static_cast<unsigned char>(text[i]), sign, Magnitude(i), copy)));
        sign = -sign;
    }
    return result;
}

// Fillers need no particular randomness. A generator per thread keeps packet
// scrambling on worker threads from racing on shared state (and leaves the
// game's own random sequence alone).
char NextFiller()
{
    static std::atomic<uint32_t> s_threads{0};
    thread_local uint32_t state = 0x9E3779B9u * (s_threads.fetch_add(1) + 1);
    state = state * 1664525u + 1013904223u;
    const uint32_t range = kFillerLast - kFillerFirst + 1u;
    return static_cast<char>(kFillerFirst + (state >> 16) % range);
}

std::string InsertFillers(const std::string& text)
{
    std::string result;
    result.reserve(text.size() + text.size() / kFillerStride + 1);
    for (size_t i = 0; i < text.size(); ++i) {
        result.push_back(text[i]);
        if (i % kFillerStride == 0) {
            result.push_back(NextFiller());
        }
    }
    return result;
}

std::string RemoveFillers(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t p = 0; p < text.size(); ++p) {
        if (p % (kFillerStride + 1) != 1) {
            result.push_back(text[p]);
        }
    }
    return result;
}

std::string Reorder(const std::string& text, bool inverse)
{
    std::string result = text;
    const size_t group = kReorder.size();
    const size_t whole = text.size() - text.size() % group;
    for (size_t start = 0; start < whole; start += group) {
        for (size_t i = 0; i < group; ++i) {
            if (inverse) {
                result[start + kReorder[i]] = text[start + i];
            } else {
                result[start + i] = text[start + kReorder[i]];
            }
        }
    }
    std::reverse(result.begin() + static_cast<std::ptrdiff_t>(whole), result.end());
    return result;
}

std::string Encode(int32_t level, int32_t& count, const std::string& text, Copy copy)
{
    if (!Scrambles(level)) {
        return text;
    }
    std::string result = Offset(text, +1, copy);
    if (level >= 3) {
        result = InsertFillers(result);
    }
    if (level >= 4) {
        result = Reorder(result, false);
    }
    count = static_cast<int32_t>(result.size());
    return result;
}

std::string Decode(int32_t level, const std::string& text, Copy copy)
{
    if (!Scrambles(level)) {
        return text;
    }
    std::string result = text;
    if (level >= 4) {
        result = Reorder(result, true);
    }
    if (level >= 3) {
        result = RemoveFillers(result);
    }
    return Offset(result, -1, copy);
}
} // namespace

std::string ScrambleText(int32_t level, int32_t& count, const std::string& text)
{
    return Encode(level, count, text, Copy::Text);
}

std::string DescrambleText(int32_t level, const std::string& text)
{
    return Decode(level, text, Copy::Text);
}

std::string EncryptPayload(int32_t level, int32_t& length, const std::string& payload)
{
    return Encode(level, length, payload, Copy::Packet);
}

std::string DecryptPayload(const std::string& payload, int32_t level)
{
    return Decode(level, payload, Copy::Packet);
}
