#pragma once

#include "Environment/CoreEnvironmentManager/BvTileCode.h"
#include "Problems.h"

#include <array>
#include <optional>
#include <string>

namespace levels {

// Which tile each character of a level grid stands for, read from the
// legend file: one "<character> <tile code> <what it is>" per line, "#"
// lines and empty lines ignored.
class Legend {
public:
    static Legend Read(const std::string& path, Problems& problems);

    std::optional<BvTileCode> Code(char c) const;

private:
    void ReadLine(const std::string& file, int number, const std::string& line, Problems& problems);

    std::array<int, 256> m_codes{};
    std::array<bool, 256> m_known{};
};

} // namespace levels
