#pragma once

#include <cstdint>
#include <map>
#include <string>

// The engine's settings store: integer and string settings under KE_ keys.
// Reading an absent key inserts it with 0 or "", so no read fails; the two
// maps are separate.
class KeRegistry {
public:
    void SetInt(std::string key, int32_t value);
    void SetString(std::string key, std::string value);

    int32_t GetInt(std::string key);
    std::string GetString(std::string key);

    bool HasInt(const std::string& key) const { return m_integers.count(key) != 0; }
    bool HasString(const std::string& key) const { return m_strings.count(key) != 0; }

private:
    std::map<std::string, int32_t> m_integers;
    std::map<std::string, std::string> m_strings;
};
