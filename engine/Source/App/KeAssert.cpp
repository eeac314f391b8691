/*
 * Flushes stdout before reporting to stderr, because abort need not write out buffered output.
 */
#include "App/KeAssert.h"

#include <cstdio>
#include <cstdlib>

void KeAssertFailed(const char* condition, const char* file, int line)
{
    std::fflush(stdout);
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", condition, file, line);
    std::fflush(stderr);
    std::abort();
}
