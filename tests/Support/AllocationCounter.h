#pragma once

#include <cstdint>

namespace testenv {

// How often the global operator new has run on the calling thread since it
// started: the test program counts every allocation, so that a test can show
// that a loop allocates nothing.
uint64_t AllocationsOnThisThread();

} // namespace testenv
