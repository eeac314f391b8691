#pragma once

#include <cstddef>

// OpenGL takes an offset into the bound buffer as a pointer.
inline const void* KeBufferOffset(size_t offset)
{
    // NOLINTNEXTLINE(performance-no-int-to-ptr): an offset, as OpenGL wants it
    return reinterpret_cast<const void*>(offset);
}
