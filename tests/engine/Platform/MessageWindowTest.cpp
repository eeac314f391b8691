#include "Platform/MessageWindow.h"

#include "App/KeUtilities.h"
#include "Platform/QuitSignals.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kBoxClosed = 3;
// Long enough for a box to come up on a loaded machine; only a box that never
// comes waits it out.
constexpr std::chrono::seconds kBoxComesWithin{30};
constexpr std::chrono::milliseconds kPoll{20};

// The caption of the box that process shows: its own, so that no other window is taken for it.
std::string CaptionOf(pid_t process)
{
    return "Box of " + std::to_string(process);
}

// Other tests open and close windows on the same display meanwhile: a window
// listed a moment ago may be gone when it is asked about. That is no fault,
// and must not end the test the way Xlib's own handler ends a process.
int IgnoreGoneWindow(Display* /*display*/, XErrorEvent* /*error*/)
{
    return 0;
}

// Whether a window of that caption is shown on the display.
bool Shown(Display* display, const std::string& caption)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
        return false;
    }
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        XTextProperty name{};
        // SDL writes the box's name as UTF-8, which XFetchName does not hand out.
        if (XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable &&
            XGetWMName(display, children[i], &name) != 0 && name.value != nullptr) {
            found = caption == std::string(reinterpret_cast<const char*>(name.value), name.nitems);
        }
        if (name.value != nullptr) {
            XFree(name.value);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

// Waits until the box of that caption shows; false when it does not come.
bool BoxComes(const std::string& caption)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    const auto previous = XSetErrorHandler(IgnoreGoneWindow);
    const auto end = std::chrono::steady_clock::now() + kBoxComesWithin;
    bool shown = false;
    while (!shown && std::chrono::steady_clock::now() < end) {
        shown = Shown(display, caption);
        if (!shown) {
            std::this_thread::sleep_for(kPoll);
        }
    }
    XCloseDisplay(display);
    XSetErrorHandler(previous);
    return shown;
}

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
            platform::ShowMessage(CaptionOf(getpid()), "Nobody will close this box.",
                                  platform::MessageKind::Information);
            _exit(kBoxClosed);
        }
        // A signal before the box shows keeps it from showing: the signal comes once it does.
        const bool boxCame = BoxComes(CaptionOf(child));
        kill(child, signal);
        int status = 0;
        const bool ended = WaitForChild(child, &status, std::chrono::seconds(10));
        kill(-child, SIGKILL);
        ASSERT_TRUE(boxCame) << "no box came";
        ASSERT_TRUE(ended) << "the game outlived signal " << signal;
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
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
