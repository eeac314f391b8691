#pragma once

#include <string>
#include <vector>

namespace levels {

// What is wrong with the level sources, each as "<file>:<line>: <text>", so
// that one run reports every fault at once.
class Problems {
public:
    void Add(const std::string& file, int line, const std::string& text);
    void Add(const std::string& file, const std::string& text);

    bool Empty() const { return m_messages.empty(); }
    const std::vector<std::string>& Messages() const { return m_messages; }

private:
    std::vector<std::string> m_messages;
};

} // namespace levels
