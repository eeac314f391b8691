#pragma once

#include <string>
#include <vector>

namespace levels {

// The lines of a text file, with CR LF or LF line ends and trailing spaces
// dropped; false when it cannot be read.
bool ReadSourceLines(const std::string& path, std::vector<std::string>& lines);

} // namespace levels
