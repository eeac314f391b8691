/*
 * Turns the command line into a ChurnOptions, or into nothing when an argument is bad.
 * ParseOptions walks the arguments and handles the one flag itself; ParseValued matches the other
 * names and passes their text to a parser that checks it. The first error prints the usage and
 * stops the walk, while options not given keep their defaults.
 */
#include "ChurnOptions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace churn {
namespace {
void PrintUsage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s [--seconds S] [--frames N] [--parts N] [--part-side PX] [--casters N] [--passes N]\n"
                 "          [--retry-cycle] [--workaround on|off|wait|keep] [--report S] [--picture FILE]\n",
                 program);
}

bool ParseInt(const char* text, int32_t least, int32_t& value)
{
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    // Refuses text without digits, trailing characters as in "3x", and values outside least to
    // 1000000. A number too big for long is clamped by strtol and so fails the range check too.
    if (end == text || *end != '\0' || parsed < least || parsed > 1000000) {
        return false;
    }
    value = static_cast<int32_t>(parsed);
    return true;
}

bool ParseSeconds(const char* text, double& value)
{
    char* end = nullptr;
    const double parsed = std::strtod(text, &end);
    if (end == text || *end != '\0' || parsed < 0.0) {
        return false;
    }
    value = parsed;
    return true;
}

bool ParseWorkaround(const std::string& text, std::string& value)
{
    if (text == "on" || text == "off" || text == "wait" || text == "keep") {
        value = text;
        return true;
    }
    return false;
}

// One option with its value at argv[index + 1]; false on a bad value.
bool ParseValued(const std::string& name, const char* value, ChurnOptions& options)
{
    if (name == "--seconds") {
        return ParseSeconds(value, options.seconds);
    }
    if (name == "--report") {
        // ParseSeconds lets zero through, but a report interval must be longer than that.
        return ParseSeconds(value, options.reportSeconds) && options.reportSeconds > 0.0;
    }
    if (name == "--frames") {
        int32_t frames = 0;
        if (!ParseInt(value, 1, frames)) {
            return false;
        }
        options.frames = frames;
        return true;
    }
    if (name == "--parts") {
        return ParseInt(value, 1, options.parts);
    }
    if (name == "--part-side") {
        return ParseInt(value, 1, options.partSide);
    }
    if (name == "--casters") {
        return ParseInt(value, 0, options.casters);
    }
    if (name == "--passes") {
        return ParseInt(value, 1, options.passesPerPresent);
    }
    if (name == "--picture") {
        options.picture = value;
        return true;
    }
    if (name == "--workaround") {
        return ParseWorkaround(value, options.workaround);
    }
    // Unknown names end here and count as errors, like bad values.
    return false;
}
} // namespace

std::optional<ChurnOptions> ParseOptions(int argc, char** argv)
{
    ChurnOptions options;
    for (int index = 1; index < argc; ++index) {
        const std::string name = argv[index];
        if (name == "--retry-cycle") {
            options.retryCycle = true;
            continue;
        }
        // The next argument is taken as the value whatever it looks like, so "--parts --casters"
        // fails as a bad number.
        if (index + 1 >= argc || !ParseValued(name, argv[index + 1], options)) {
            PrintUsage(argv[0]);
            return std::nullopt;
        }
        // Steps over the value just used, so that it is not read as an option name.
        ++index;
    }
    return options;
}

} // namespace churn
