#pragma once

#include <cstdint>
#include <map>

// A run's inputs: race time in milliseconds to the input event code, at most
// one event per millisecond, in increasing time.
using BvInputRecording = std::map<int64_t, int32_t>;
