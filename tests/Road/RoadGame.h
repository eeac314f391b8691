#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <sys/types.h>

namespace road {

class RoadDisplay;
using WindowId = unsigned long;

// The game as a player starts it: the built program, on the road's display,
// with a user folder of its own that outlives a restart. Its output goes to
// game.log in the road's frame folder.
class RoadGame {
public:
    RoadGame(const RoadDisplay& display, std::filesystem::path home, std::filesystem::path log);
    ~RoadGame();
    RoadGame(const RoadGame&) = delete;
    RoadGame& operator=(const RoadGame&) = delete;

    // Variables for the next start (the web service's address and the like).
    void SetEnvironment(const std::string& name, const std::string& value) { m_environment[name] = value; }

    // Starts the program and waits for its window; false when none came.
    bool Start();
    // Asks it to quit as a closing session does (SIGTERM); its exit status, or -1 when it had to be killed.
    int Stop();
    // Waits for it to end by itself; its exit status, or -1 when it did not.
    int WaitForExit(int timeoutMs);
    bool Running() const;

    WindowId Window() const { return m_window; }
    // The running program's process, or -1.
    pid_t Pid() const { return m_pid; }
    std::filesystem::path Log() const { return m_log; }
    // Where the game keeps the player's files.
    std::filesystem::path UserFolder() const { return m_home / "xdg" / "Blinkvale"; }

private:
    const RoadDisplay& m_display;
    std::filesystem::path m_home;
    std::filesystem::path m_log;
    std::map<std::string, std::string> m_environment;
    pid_t m_pid = -1;
    WindowId m_window = 0;
};

} // namespace road
