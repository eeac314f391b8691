#pragma once
// Standard output sent to /dev/null while one lives: the game reports on it
// as it works, and the report would bury the results (glibc's stdout can be
// reassigned, and std::cout keeps writing to the real one).
#include <cstdio>

class QuietStdout {
public:
    QuietStdout() : m_saved(stdout), m_null(std::fopen("/dev/null", "w"))
    {
        if (m_null) {
            stdout = m_null;
        }
    }
    ~QuietStdout()
    {
        stdout = m_saved;
        if (m_null) {
            std::fclose(m_null);
        }
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    FILE* m_saved;
    FILE* m_null;
};
