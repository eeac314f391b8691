#pragma once
// Writes a canvas as an 8-bit RGB PNG (no alpha, no time stamp, so the bytes
// depend on the pixels only).

#include "Canvas.h"

#include <string>

namespace pictures {

// False (with a line on stderr) when the file cannot be written.
bool WritePng(const std::string& path, const Canvas& canvas);

} // namespace pictures
