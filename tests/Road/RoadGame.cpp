/*
 * Runs the game as a child process and follows it by its process id. Start merges the environment,
 * launches the program and polls the display until a window of the expected size appears.
 * WaitForExit and Stop collect the exit status and clear the id and the window, after which Start
 * may be called again on the same home folder. That folder is removed only by the destructor, once
 * the program has been stopped.
 */
#include "Road/RoadGame.h"

#include "Road/RoadDisplay.h"
#include "Road/RoadProcess.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace road {
namespace {
constexpr int32_t kWindowSize = 640;
// Generous: the first start copies the shipped tours and compiles the shaders on a loaded machine.
constexpr auto kStartWait = std::chrono::seconds(60);
constexpr int kStopWaitMs = 10000;
constexpr auto kPoll = std::chrono::milliseconds(20);

// The status as the shell reports it: the exit code, or 128 + the signal.
int StatusOf(int status)
{
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    // A program ended by SIGKILL (9) gives 137.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}
} // namespace

RoadGame::RoadGame(const RoadDisplay& display, std::filesystem::path home, std::filesystem::path log)
    : m_display(display), m_home(std::move(home)), m_log(std::move(log))
{
    // The xdg folder lies inside the home folder, so this creates both.
    std::filesystem::create_directories(m_home / "xdg");
    std::filesystem::create_directories(m_log.parent_path());
    m_environment["DISPLAY"] = m_display.Name();
    m_environment["HOME"] = m_home.string();
    m_environment["XDG_DATA_HOME"] = (m_home / "xdg").string();
    m_environment["SDL_VIDEODRIVER"] = "x11";
    m_environment["SDL_AUDIODRIVER"] = "dummy";
    m_environment["LIBGL_ALWAYS_SOFTWARE"] = "1";
    // A message box prints instead of waiting for a person.
    m_environment["BLINKVALE_HEADLESS"] = "1";
}

RoadGame::~RoadGame()
{
    if (Running()) {
        Stop();
    }
    // With an error code remove_all reports a failed removal instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_home, ignored);
}

bool RoadGame::Start()
{
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        const size_t equals = text.find('=');
        if (equals != std::string::npos) {
            variables[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    // Applied after the inherited variables so that the game's own values win; the map keeps each
    // name once.
    for (const auto& [name, value] : m_environment) {
        variables[name] = value;
    }
    std::vector<std::string> texts;
    for (const auto& [name, value] : variables) {
        texts.push_back(name + "=" + value);
    }
    // Holds pointers into texts, so texts must be complete by now: growing it could move the
    // characters and leave the pointers dangling.
    std::vector<char*> envp;
    for (std::string& text : texts) {
        envp.push_back(text.data());
    }
    envp.push_back(nullptr);
    // Another build's game may be driven instead (the soak compares two builds).
    const char* other = std::getenv("BLINKVALE_ROAD_GAME");
    const std::string program =
        other != nullptr && *other != '\0' ? other : std::string(BLINKVALE_DATA_DIR) + "/blinkvale";
    m_pid = StartProgram(program, {program}, envp.data(), m_log);
    m_window = 0;
    const auto deadline = std::chrono::steady_clock::now() + kStartWait;
    // Running() ends the wait early when the program dies during its start, instead of using up
    // the whole minute.
    while (m_window == 0 && Running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kPoll);
        m_window = m_display.FindWindow(kWindowSize, kWindowSize);
    }
    // Key events go to the window with the focus, so the game gets it before the caller starts to
    // play.
    if (m_window != 0) {
        m_display.Focus(m_window);
    }
    return m_window != 0;
}

bool RoadGame::Running() const
{
    if (m_pid <= 0) {
        return false;
    }
    // waitid returns 0 both when the child has ended and when it still runs; only si_pid, left at
    // 0, tells that it runs.
    siginfo_t info{};
    // Looks without reaping, so that WaitForExit still finds the status.
    return waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

int RoadGame::WaitForExit(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    while (m_pid > 0) {
        const pid_t ended = waitpid(m_pid, &status, WNOHANG);
        if (ended == m_pid) {
            m_pid = -1;
            m_window = 0;
            return StatusOf(status);
        }
        // On a timeout m_pid stays set, which is how Stop tells a program still running from one
        // that has been collected. The check comes after waitpid, so a timeout of 0 still looks
        // once.
        if (std::chrono::steady_clock::now() >= deadline) {
            return -1;
        }
        std::this_thread::sleep_for(kPoll);
    }
    return -1;
}

int RoadGame::Stop()
{
    if (m_pid <= 0) {
        return -1;
    }
    kill(m_pid, SIGTERM);
    const int status = WaitForExit(kStopWaitMs);
    if (status < 0 && m_pid > 0) {
        // SIGKILL cannot be caught or ignored, so the wait without a time limit may follow. The
        // status returned stays -1.
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        m_window = 0;
    }
    return status;
}

} // namespace road
