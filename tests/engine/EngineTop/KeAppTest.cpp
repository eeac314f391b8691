/*
 * Runs small applications through the engine's whole life and checks how often their hooks are
 * called, what is printed and in which order services come and go. RunAndCapture applies the
 * settings, hands the application over and collects the output; since the run deletes the
 * application, results are kept in objects owned by the test. Other tests use an application
 * directly to check quit requests and frame time. The check on thread order needs a fresh process
 * and reports through its exit status.
 */
#include "EngineTop/KeApp.h"

#include "App/KeRegistry.h"
#include "App/KeSetting.h"
#include "EngineTop/KeStartupLoader.h"
#include "Platform/QuitSignals.h"
#include "Support/TestEnvironment.h"
#include "engine/Threads/BoundedWait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>

namespace {

struct Counts {
    int creates = 0;
    int frames = 0;
    int shutdowns = 0;
};

// Counts its hooks into counts (the run deletes the application) and asks for
// a quit from inside a chosen frame.
class CountingApp : public KeApp {
public:
    // counts must outlive the application, as Shutdown still writes to it at the end of the run.
    CountingApp(int quitInFrame, Counts* counts) : m_quitInFrame(quitInFrame), m_counts(counts) {}
    void Create() override { ++m_counts->creates; }
    void Frame() override
    {
        // Counts first and compares afterwards, so quitInFrame is 1 for the first frame.
        if (++m_counts->frames == m_quitInFrame) {
            RequestQuit();
        }
    }
    void Shutdown() override
    {
        ++m_counts->shutdowns;
        // The engine's own shutdown is in the base class and would be skipped without this call.
        KeApp::Shutdown();
    }

private:
    int m_quitInFrame;
    Counts* m_counts;
};

// Does not override Shutdown: the run loop and the destructor both reach it.
class PlainApp : public KeApp {
public:
    void Create() override {}
    void Frame() override { RequestQuit(); }
};

// The application must come from new, because the run deletes it; app must not be used after
// RunApplication. The settings are made first so that they are in place when the services are
// created. configure is a plain function pointer, so a lambda passed here cannot capture.
std::string RunAndCapture(KeApp* app, void (*configure)(KeRegistry&))
{
    configure(*app->Registry());
    KeApp::SetInstance(app);
    testing::internal::CaptureStdout();
    RunApplication();
    return testing::internal::GetCapturedStdout();
}

// The process's threads by id; the system hands ids out in increasing order.
std::set<long> ThreadIds()
{
    std::set<long> ids;
    for (const std::filesystem::directory_entry& task : std::filesystem::directory_iterator("/proc/self/task")) {
        ids.insert(std::stol(task.path().filename().string()));
    }
    return ids;
}

std::string ThreadName(long id)
{
    // Stays empty if the thread has ended since its id was listed, so such a thread simply matches
    // no name.
    std::string name;
    std::getline(std::ifstream("/proc/self/task/" + std::to_string(id) + "/comm"), name);
    return name;
}

std::optional<long> ThreadNamed(const std::set<long>& ids, const std::string& name)
{
    for (const long id : ids) {
        if (ThreadName(id) == name) {
            return id;
        }
    }
    return std::nullopt;
}

std::set<long> Without(const std::set<long>& ids, const std::set<long>& gone)
{
    std::set<long> left;
    // set_difference needs both ranges sorted, which std::set guarantees.
    std::set_difference(ids.begin(), ids.end(), gone.begin(), gone.end(), std::inserter(left, left.end()));
    return left;
}

[[noreturn]] void EndChild(int status, const char* why)
{
    std::fprintf(stderr, "%s\n", why);
    // Leaves at once, without static destructors or exit handlers, while other threads may still
    // be running.
    _exit(status);
}

// In a process of its own, so that SDL starts from nothing: the start
// loader's workers, which end when it finishes, and SDL's timer thread, which
// stays, in the order the start made them.
void CheckThatSdlCameUpBeforeTheLoadersWorkers()
{
    // Threads that exist before the start belong to neither SDL nor the loader and are taken out
    // later.
    const std::set<long> before = ThreadIds();
    PlainApp app;
    app.Registry()->SetInt(KeSetting::UseTimer, 1);
    app.Registry()->SetInt(KeSetting::UseAudio, 1);
    app.SetPreloadFolders({"Assets"});
    app.Init();
    std::optional<long> timer;
    // SDL names a thread from inside it, once it runs.
    boundedwait::BecomesTrue(boundedwait::kHang,
                             [&] { return (timer = ThreadNamed(ThreadIds(), "SDLTimer")).has_value(); });
    const std::set<long> started = Without(ThreadIds(), before);
    KeStartupLoader::Finish();
    // The threads that vanished across Finish are the workers. If 101, 102 and 103 were started
    // and 101 is left, the workers are 102 and 103.
    const std::set<long> workers = Without(started, ThreadIds());
    // Status 2 means that the threads could not be told apart, which says nothing about their
    // order.
    if (!timer || workers.empty()) {
        EndChild(2, "SDL's timer thread or the loader's workers were not found");
    }
    // The set is sorted, so its first element is the oldest worker. With the timer at 101 and
    // workers from 102 on, SDL came first.
    if (*workers.begin() < *timer) {
        EndChild(1, "a start loader's worker ran before SDL was up");
    }
    EndChild(0, "");
}

void AllServicesWithDebugInfo(KeRegistry& s)
{
    s.SetInt(KeSetting::DebugInfo, 1);
    s.SetInt(KeSetting::UseTimer, 1);
    s.SetInt(KeSetting::UseConsole, 1);
}

} // namespace

// SDL's start may fork a helper: a child forked while a worker allocates can
// hang in the allocator, and the window never opens.
TEST(KeAppDeathTest, TheStartLoadersWorkersStartOnlyOnceSdlIsUp)
{
    // The statement runs in a child process, and status 0 is reached only when both kinds of
    // thread were found in the right order. GoogleTest runs suites whose names end in DeathTest
    // before the others.
    EXPECT_EXIT(CheckThatSdlCameUpBeforeTheLoadersWorkers(), testing::ExitedWithCode(0), "");
}

TEST(RunApplication, QuitInsideAFrameEndsTheLoopAfterThatFrame)
{
    Counts counts;
    RunAndCapture(new CountingApp(3, &counts), [](KeRegistry&) {});
    EXPECT_EQ(counts.creates, 1);
    EXPECT_EQ(counts.frames, 3);
    EXPECT_EQ(counts.shutdowns, 1);
    // The run has deleted the application and must not leave the global pointer aimed at it.
    EXPECT_EQ(KeApp::Instance(), nullptr);
}

TEST(RunApplication, LogsEachStepUnderDebugInfo)
{
    Counts counts;
    const std::string out = RunAndCapture(new CountingApp(1, &counts), AllServicesWithDebugInfo);
    // Comparing the whole text fixes the order of the steps and also fails on any extra line.
    EXPECT_EQ(out, "App Fingerprint: [QAX5520::QUILMA::v1.0]\n"
                   "Creating Console..\n"
                   "Initializing Timer..\n"
                   "Shutting down Console..\n"
                   "Shutting down Registry..\n");
}

TEST(RunApplication, WithoutDebugInfoOnlyTheFingerprintIsPrinted)
{
    Counts counts;
    const std::string out = RunAndCapture(new CountingApp(1, &counts), [](KeRegistry& s) {
        AllServicesWithDebugInfo(s);
        // Must come after the shared setup, which turns the setting on.
        s.SetInt(KeSetting::DebugInfo, 0);
    });
    EXPECT_EQ(out, "App Fingerprint: [QAX5520::QUILMA::v1.0]\n");
}

TEST(RunApplication, InputWithoutAScreenIsNotCreated)
{
    Counts counts;
    const std::string out = RunAndCapture(new CountingApp(1, &counts), [](KeRegistry& s) {
        s.SetInt(KeSetting::DebugInfo, 1);
        s.SetInt(KeSetting::UseInput, 1);
    });
    EXPECT_EQ(out.find("Initializing Input"), std::string::npos);
}

TEST(RunApplication, InputSettingTwoCreatesNoInputAndItsQuitTestFallsBackToTheFlag)
{
    Counts counts;
    const std::string out = RunAndCapture(new CountingApp(1, &counts), [](KeRegistry& s) {
        s.SetInt(KeSetting::DebugInfo, 1);
        s.SetInt(KeSetting::UseInput, 2);
    });
    EXPECT_EQ(out.find("Input"), std::string::npos);
    // A second application that is never run, so its quit state can be read before and after the
    // request.
    PlainApp app;
    app.Registry()->SetInt(KeSetting::UseInput, 2);
    EXPECT_FALSE(app.IsQuitRequested());
    app.RequestQuit();
    EXPECT_TRUE(app.IsQuitRequested());
}

TEST(RunApplication, EngineShutDownRunsOnceForAnAppThatDoesNotOverrideIt)
{
    const std::string out = RunAndCapture(new PlainApp, [](KeRegistry& s) { s.SetInt(KeSetting::DebugInfo, 1); });
    const std::string line = "Shutting down Registry..\n";
    const size_t first = out.find(line);
    // Has to stop the test here: npos + 1 is 0, so the search below would start from the
    // beginning, find nothing and pass.
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(out.find(line, first + 1), std::string::npos);
}

TEST(KeApp, QuitSignalEndsTheRunLoop)
{
    // Without the handlers the SIGTERM raised below would end the test process.
    platform::InstallQuitSignalHandlers();
    PlainApp app;
    EXPECT_FALSE(app.IsQuitRequested());
    // raise returns after the handler has run, so the next line already sees the request.
    raise(SIGTERM);
    EXPECT_TRUE(app.IsQuitRequested());
    // The signal is remembered outside the application, and later tests in this process would see
    // a quit request at once.
    platform::ClearQuitSignal();
}

TEST(RunApplication, CreatesTheAudioManagerLastAndDeletesItFirst)
{
    class AudioApp : public KeApp {
    public:
        void Create() override {}
        void Frame() override
        {
            // Looked up inside a frame, because the manager is gone again when the run returns.
            // The result goes through a reference, as the application is deleted too.
            hadAudio = AudioManager() != nullptr;
            RequestQuit();
        }
        bool& hadAudio;
        explicit AudioApp(bool& flag) : hadAudio(flag) {}
    };
    bool hadAudio = false;
    const std::string out = RunAndCapture(new AudioApp(hadAudio), [](KeRegistry& s) {
        AllServicesWithDebugInfo(s);
        s.SetInt(KeSetting::UseAudio, 1);
    });
    EXPECT_TRUE(hadAudio);
    // Audio is the last service created and the first shut down, before the console and the
    // registry.
    EXPECT_EQ(out, "App Fingerprint: [QAX5520::QUILMA::v1.0]\n"
                   "Creating Console..\n"
                   "Initializing Timer..\n"
                   "Initializing Audio..\n"
                   "Shutting down Audio..\n"
                   "Shutting down Console..\n"
                   "Shutting down Registry..\n");
}

// SDL's counter may have run long before the engine started (another
// subsystem, an earlier test): the first frame counts from the start.
TEST(KeApp, TheFirstFrameTimeCountsFromInit)
{
    // Starts the counter at 500 seconds: a first frame measured from zero would take 500.017 s
    // instead of 0.017.
    testenv::ManualClock clock(500000);
    PlainApp app;
    app.Registry()->SetInt(KeSetting::UseTimer, 1);
    // Init prints to standard output; the text is caught and dropped to keep it out of the test
    // log.
    testing::internal::CaptureStdout();
    app.Init();
    testing::internal::GetCapturedStdout();
    clock.Advance(17);
    app.UpdateFrameTime();
    EXPECT_FLOAT_EQ(app.FrameTime(), 0.017f);
}
