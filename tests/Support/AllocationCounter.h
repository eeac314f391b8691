#pragma once

#include <cstdint>

namespace testenv {

// How often the global operator new has run on the calling thread since it
// started: the test program counts every allocation, so that a test can show
// that a loop allocates nothing.
uint64_t AllocationsOnThisThread();

// False where the program cannot count: a sanitizer runtime linked in whole
// (clang's) brings an operator new of its own, which a second one here would
// clash with. A test that relies on the count skips itself then.
bool AllocationsCounted();

} // namespace testenv
