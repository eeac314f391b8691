/*
 * Runs small applications through RunApplication and checks how often their hooks are called, what
 * the run logs, and when a quit is seen. RunAndCapture fills the application's registry, makes it
 * the current instance and returns the run's stdout; the application ends its own run by calling
 * RequestQuit from Frame. Since the run deletes the application, results are kept in a Counts or a
 * bool owned by the test. Tests that need no loop put a PlainApp on the stack and question it
 * directly.
 */
#include "App/KeApp.h"

#include "App/KeRegistry.h"
#include "App/KeSetting.h"
#include "Platform/QuitSignals.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <csignal>

#include <string>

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
    CountingApp(int quitInFrame, Counts* counts) : m_quitInFrame(quitInFrame), m_counts(counts) {}
    void Create() override { ++m_counts->creates; }
    void Frame() override
    {
        // The increment comes first, so frames are counted from one: with quitInFrame 3 the
        // request falls in the third call. No frame matches a value of 0 or less, and the loop
        // would run on.
        if (++m_counts->frames == m_quitInFrame) {
            RequestQuit();
        }
    }
    void Shutdown() override
    {
        ++m_counts->shutdowns;
        // The override replaces the engine's shutdown, so it has to pass the call on.
        KeApp::Shutdown();
    }

private:
    int m_quitInFrame;
    // Not owned; it must outlive the run, because the test reads it after the application is
    // deleted.
    Counts* m_counts;
};

// Does not override Shutdown: the run loop and the destructor both reach it.
class PlainApp : public KeApp {
public:
    void Create() override {}
    void Frame() override { RequestQuit(); }
};

// The application must come from new. Settings go in before the run so that its start-up can see
// them, and configure is a plain function pointer, so only lambdas without captures fit.
std::string RunAndCapture(KeApp* app, void (*configure)(KeRegistry&))
{
    configure(*app->Registry());
    KeApp::SetInstance(app);
    testing::internal::CaptureStdout();
    RunApplication();
    return testing::internal::GetCapturedStdout();
}

void AllServicesWithDebugInfo(KeRegistry& s)
{
    s.SetInt(KeSetting::DebugInfo, 1);
    s.SetInt(KeSetting::UseTimer, 1);
    s.SetInt(KeSetting::UseConsole, 1);
}

} // namespace

TEST(RunApplication, QuitInsideAFrameEndsTheLoopAfterThatFrame)
{
    Counts counts;
    RunAndCapture(new CountingApp(3, &counts), [](KeRegistry&) {});
    EXPECT_EQ(counts.creates, 1);
    EXPECT_EQ(counts.frames, 3);
    EXPECT_EQ(counts.shutdowns, 1);
    // The application is gone by now, so the instance pointer must be null rather than dangle.
    EXPECT_EQ(KeApp::Instance(), nullptr);
}

TEST(RunApplication, LogsEachStepUnderDebugInfo)
{
    Counts counts;
    const std::string out = RunAndCapture(new CountingApp(1, &counts), AllServicesWithDebugInfo);
    // Comparing the whole text checks the order of the steps and also that nothing else is
    // printed.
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
        // The later value replaces the 1 set just above, so the services stay on and only their
        // log lines go away.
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
    // This application is never run; its quit test must still answer while the input setting is 2,
    // first false and then true once the flag is set.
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
    ASSERT_NE(first, std::string::npos);
    // Searching from first + 1 steps past the line already found, so a hit would mean a second
    // shutdown.
    EXPECT_EQ(out.find(line, first + 1), std::string::npos);
}

TEST(KeApp, QuitSignalEndsTheRunLoop)
{
    // The handler must be in place before raise, or SIGTERM's default action would end the test
    // program.
    platform::InstallQuitSignalHandlers();
    PlainApp app;
    EXPECT_FALSE(app.IsQuitRequested());
    raise(SIGTERM);
    EXPECT_TRUE(app.IsQuitRequested());
    // The signal reached the application without RequestQuit, so it is kept outside the object and
    // would otherwise carry over into later tests.
    platform::ClearQuitSignal();
}

TEST(RunApplication, CreatesTheAudioManagerLastAndDeletesItFirst)
{
    class AudioApp : public KeApp {
    public:
        void Create() override {}
        void Frame() override
        {
            // Read during a frame, because the application is deleted before the test can ask it.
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
    testenv::ManualClock clock(500000);
    PlainApp app;
    app.Registry()->SetInt(KeSetting::UseTimer, 1);
    testing::internal::CaptureStdout();
    app.Init();
    testing::internal::GetCapturedStdout();
    // 17 ms after Init must read as 0.017 s; counted from the clock's zero it would be about 500
    // s.
    clock.Advance(17);
    app.UpdateFrameTime();
    EXPECT_FLOAT_EQ(app.FrameTime(), 0.017f);
}
