#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace road {

class RoadGame;

// The project's stand-alone test web service as a program of its own on a
// free loopback port, seeded with its users and their shared levels. The road
// asks it over its own protocol what it holds, as any other client would.
// Its output goes to the given log; a fault (the test server's name of one)
// makes it misbehave as that fault says.
class RoadWebService {
public:
    explicit RoadWebService(std::filesystem::path log, const std::string& fault = "");
    ~RoadWebService();
    RoadWebService(const RoadWebService&) = delete;
    RoadWebService& operator=(const RoadWebService&) = delete;

    // 0 when it did not start.
    uint16_t Port() const { return m_port; }
    // Points the game's version, web and uploads addresses at it.
    void ServeGame(RoadGame& game) const;

    // The level files the user shares, in the service's order; empty for a user who shares none.
    std::vector<std::string> LevelsOf(const std::string& userName) const;

private:
    // The text between the reply markers of the answer to a form POST ("" when none came).
    std::string Ask(const std::string& form) const;

    std::filesystem::path m_log;
    pid_t m_pid = -1;
    uint16_t m_port = 0;
};

} // namespace road
