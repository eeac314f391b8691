#pragma once

// Internal invariants. Always on, in every build type: a broken invariant
// prints where it broke and aborts, so tests of invariants are death tests.
#define KE_ASSERT(condition)                                                                                           \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            ::KeAssertFailed(#condition, __FILE__, __LINE__);                                                          \
        }                                                                                                              \
    } while (false)

[[noreturn]] void KeAssertFailed(const char* condition, const char* file, int line);
