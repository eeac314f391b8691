/*
 * Forwards clock, sleep and folder requests to the platform layer, and adds small routines that
 * split text, parse a number, print bytes and round. This code keeps no state of its own between
 * calls, so they can be called in any order.
 */
#include "App/KeUtilities.h"

#include "App/KeAssert.h"
#include "Platform/FileSystem.h"
#include "Platform/MonotonicClock.h"
#include "Platform/UserFolders.h"

#include <cstdio>
#include <limits>

uint64_t GetMilliseconds()
{
    return platform::MonotonicMilliseconds();
}

void SleepMilliseconds(uint32_t ms)
{
    platform::SleepFor(ms);
}

std::string GetAppDataPath()
{
    return platform::RequiredApplicationDataFolder();
}

std::string GetUserDataPath()
{
    return platform::UserDataFolder();
}

bool DirectoryExists(const std::string& path)
{
    return platform::IsDirectory(path);
}

void DeleteDirectoryTree(const std::string& path)
{
    platform::RemoveTreeInsideUserData(path);
}

std::vector<std::string> SplitString(const std::string& text, const std::string& delimiter)
{
    // An empty delimiter would be found at start each time without moving it on, and the loop
    // would never end.
    KE_ASSERT(!delimiter.empty());
    std::vector<std::string> parts;
    size_t start = 0;
    // Splitting "a,,b" at "," finds 1 and then 2, giving "a", "" and "b": neighbouring delimiters
    // yield an empty element.
    for (size_t found = text.find(delimiter); found != std::string::npos; found = text.find(delimiter, start)) {
        parts.push_back(text.substr(start, found - start));
        start = found + delimiter.size();
    }
    // When the text ends with the delimiter, start equals its size and this adds an empty last
    // element.
    parts.push_back(text.substr(start));
    return parts;
}

std::vector<std::string> SplitTextLines(const std::string& contents)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < contents.size()) {
        size_t end = contents.find('\n', start);
        if (end == std::string::npos) {
            end = contents.size();
        }
        std::string line = contents.substr(start, end - start);
        // One CR at most is removed, and a CR elsewhere in the line stays.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

bool LeadingInteger(const std::string& text, int64_t& value)
{
    value = 0;
    size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) {
        return false;
    }
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+') {
        ++i;
    }
    const size_t first = i;
    // Accumulated towards the sign's side, so that the lowest value fits too.
    constexpr int64_t kLow = std::numeric_limits<int64_t>::min();
    constexpr int64_t kHigh = std::numeric_limits<int64_t>::max();
    bool clamped = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int64_t digit = text[i] - '0';
        if (clamped) {
            continue;
        }
        // Tested before multiplying, because signed overflow is undefined. With value at
        // 922337203685477580, a next digit of 7 still fits the positive range, while 8 clamps.
        if (negative ? value < (kLow + digit) / 10 : value > (kHigh - digit) / 10) {
            clamped = true;
            value = negative ? kLow : kHigh;
            continue;
        }
        value = value * 10 + (negative ? -digit : digit);
    }
    return i > first;
}

void PrintEscaped(int32_t count, bool questionMarks, const std::string& bytes)
{
    KE_ASSERT(count >= 0 && static_cast<size_t>(count) <= bytes.size());
    for (int32_t i = 0; i < count; ++i) {
        // Read as unsigned so that bytes from 0x80 up are not negative: 0xE9 prints as \xe9.
        const unsigned char byte = static_cast<unsigned char>(bytes[static_cast<size_t>(i)]);
        if (byte == 0) {
            std::printf("\\0");
        } else if (byte == '\n') {
            std::printf("\\n");
        } else if (byte >= 0x20 && byte <= 0x7E) {
            std::printf("%c", byte);
        } else if (questionMarks) {
            std::printf("?");
        } else {
            std::printf("\\x%02x", byte);
        }
    }
}

// So 2.5 gives 3, but -1.7 gives -1 and -0.6 gives 0. The sum must fit in 32 bits, since
// converting a larger float is undefined.
int32_t RoundToInt(float x)
{
    // Truncated toward zero on purpose, negative values included (not std::lround).
    return static_cast<int32_t>(x + 0.5f); // NOLINT(bugprone-incorrect-roundings)
}
