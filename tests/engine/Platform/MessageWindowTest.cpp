#include "Platform/MessageWindow.h"

#include "App/KeUtilities.h"
#include "Platform/QuitSignals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kBoxClosed = 3;

// Waits up to limit for the child to end; kills it when it does not.
bool WaitForChild(pid_t child, int* status, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(child, status, WNOHANG) == child) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(child, SIGKILL);
    waitpid(child, status, 0);
    return false;
}

} // namespace

TEST(MessageWindow, TermAndIntEndTheGameWhileABoxWaitsForAPerson)
{
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "needs a display";
    }
    for (const int signal : {SIGTERM, SIGINT}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Its own group, so that nothing it starts outlives the test.
            setpgid(0, 0);
            unsetenv("BLINKVALE_HEADLESS");
            unsetenv("CI");
            platform::InstallQuitSignalHandlers();
            platform::ShowMessage("Blinkvale", "Nobody will close this box.", platform::MessageKind::Information);
            _exit(kBoxClosed);
        }
        // Time for the box to come up; a signal before it keeps it from showing.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        kill(child, signal);
        int status = 0;
        const bool ended = WaitForChild(child, &status, std::chrono::seconds(10));
        kill(-child, SIGKILL);
        ASSERT_TRUE(ended) << "the game outlived signal " << signal;
        const bool endedBySignal = WIFSIGNALED(status) && WTERMSIG(status) == signal;
        const bool skippedTheBox = WIFEXITED(status) && WEXITSTATUS(status) == kBoxClosed;
        EXPECT_TRUE(endedBySignal || skippedTheBox) << "status " << status;
    }
}

TEST(MessageWindow, TextIsWrappedToTheWindowsWidthAndKeepsItsOwnLines)
{
    const struct {
        std::string text;
        size_t columns;
        std::string wrapped;
    } cases[] = {
        {"short", 10, "short"},
        {"one two three four", 9, "one two\nthree\nfour"},
        {"exactly 9", 9, "exactly 9"},
        {"/a/very/long/path/to/tour.dat (No space left)", 12, "/a/very/long\n/path/to/tou\nr.dat (No\nspace left)"},
        {"first line\n\nPlease download it", 10, "first line\n\nPlease\ndownload\nit"},
        {"", 10, ""},
    };
    for (const auto& [text, columns, wrapped] : cases) {
        EXPECT_EQ(platform::WrapMessageText(text, columns), wrapped) << text;
    }
    const std::string reason = "The file " + std::string(300, 'x') + " could not be saved (No space left on device).";
    for (const std::string& line : SplitString(platform::WrapMessageText(reason), "\n")) {
        EXPECT_LE(line.size(), platform::MessageWindowColumns);
    }
}
