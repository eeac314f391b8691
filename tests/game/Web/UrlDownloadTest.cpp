/*
 * Checks downloads to a file against loopback servers, looking at the return value, the error
 * text, the printed status line and what is left on disk. A table of cases covers good answers,
 * HTTP errors, redirects, unusable URLs, the size cap and the time limits. The other tests cover
 * reuse of the error string, a target that can't be written, ending a transfer from another thread
 * and the progress reports. Servers run on threads of their own because the download call blocks
 * the test's thread until it ends.
 */
#include "Web/UrlDownload.h"

#include "Platform/QuitSignals.h"
#include "Support/LoadProbe.h"
#include "Support/TestEnvironment.h"
#include "engine/Network/TestPeers.h"
#include "game/Web/TestWebServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Tight limits keep the failing cases short: the dripping body of 100 bytes at 250 ms a byte would
// need about 25 seconds, and the 4096-byte bodies are larger than any number here.
const platform::HttpDownloadLimits kTestLimits{1000, 1000, 1024, 1500, ""};
using Clock = std::chrono::steady_clock;

struct DownloadCase {
    const char* label;
    // A function rather than a string, because the port is known only once the case's server
    // exists; it also sets up the answers or the fault that the case needs.
    std::function<std::string(testweb::TestWebServer&)> url;
    const char* errorText;        // "" for success
    // The default matches the text written to the target before each download, so a failing case
    // that leaves it out claims the old file survived.
    const char* contents = "old"; // of the target afterwards
};

std::string Served(testweb::TestWebServer& server, const std::string& path, const testweb::Response& response)
{
    server.AnswerPath(path, response);
    return server.Url(path);
}

} // namespace

// Each case runs with a server of its own, so an answer or a fault set by one can't reach the
// next.
TEST(DownloadUrlToFile, WritesTheWholeFileOrLeavesTheTargetAsItWas)
{
    const DownloadCase cases[] = {
        {"200",
         [](auto& s) {
             return Served(s, "/uploads/7/a.map", {200, "level bytes", "", true});
         },
         "", "level bytes"},
        {"200 without a length",
         [](auto& s) {
             return Served(s, "/uploads/7/b.map", {200, "level", "", false});
         },
         "", "level"},
        {"after a redirect",
         [](auto& s) {
             // Only the address of "/old" is handed to the download; this file is reached through
             // the Location header alone.
             Served(s, "/uploads/7/c.map", {200, "moved level", "", true});
             return Served(s, "/old", {302, "", "Location: /uploads/7/c.map\r\n", true});
         },
         "", "moved level"},
        {"404", [](auto& s) { return s.Url("/uploads/7/missing.map"); }, "Website offline"},
        {"410",
         [](auto& s) {
             return Served(s, "/gone", {410, "gone", "", true});
         },
         "Website offline"},
        {"500",
         [](auto& s) {
             return Served(s, "/broken", {500, "oops", "", true});
         },
         "Other error: HTTP status 500"},
        {"refused", [](auto&) { return "http://127.0.0.1:" + std::to_string(testpeer::ClosedTcpPort()) + "/a"; },
         "Website offline"},
        {"bad URL", [](auto&) { return std::string("http://[::1/"); }, "URL is invalid"},
        {"no scheme", [](auto&) { return std::string("127.0.0.1/a.map"); }, "URL is invalid"},
        {"file scheme", [](auto&) { return std::string("file:///etc/hostname"); }, "URL is invalid"},
        {"redirect to a file",
         [](auto& s) {
             return Served(s, "/trap", {301, "", "Location: file:///etc/hostname\r\n", true});
         },
         "URL is invalid"},
        {"endless redirects",
         [](auto& s) {
             // The path redirects to itself, so only the client's cap on redirects can end the
             // transfer.
             return Served(s, "/loop", {302, "", "Location: /loop\r\n", true});
         },
         "Other error: Number of redirects hit maximum amount"},
        {"over the cap, announced",
         [](auto& s) {
             // The Content-Length gives the size away before the body; in the next case the excess
             // shows only as the bytes arrive.
             return Served(s, "/big", {200, std::string(4096, 'x'), "", true});
         },
         "Buffer length invalid, or insufficient memory"},
        {"over the cap, unannounced",
         [](auto& s) {
             return Served(s, "/big2", {200, std::string(4096, 'x'), "", false});
         },
         "Buffer length invalid, or insufficient memory"},
        {"stalled server",
         [](auto& s) {
             // No answer is registered, since this fault reads the request and never replies.
             s.SetFault(testweb::Fault::Stall);
             return s.Url("/uploads/7/slow.map");
         },
         kNoAnswerInTime},
        // A byte every quarter second keeps the idle time-out away: only the
        // limit of the whole transfer ends it.
        {"dripping server",
         [](auto& s) {
             s.SetFault(testweb::Fault::Drip);
             return Served(s, "/uploads/7/drip.map", {200, std::string(100, 'd'), "", true});
         },
         kNoAnswerInTime},
    };
    testenv::ScopedFolder folder("download");
    for (const DownloadCase& c : cases) {
        SCOPED_TRACE(c.label);
        testweb::TestWebServer server;
        const fs::path target = folder.Path() / "level.map";
        testenv::WriteTextFile(target, "old");
        // Starts non-empty so that the success cases prove the text is cleared, not merely left
        // alone.
        std::string error = "stale";
        testpeer::CapturedOutput output;
        output.Begin();
        const testenv::LoadProbe probe;
        const auto start = Clock::now();
        // The case's url function runs while the arguments are evaluated, so the server is fully
        // set up before the transfer begins.
        const bool done = DownloadUrlToFileWithin(c.url(server), target.c_str(), error, kTestLimits);
        const auto took = Clock::now() - start;
        const std::string printed = output.Take();
        // The transfer's own limit ends it, not a wait of the test's.
        EXPECT_LT(took, probe.Stretched(std::chrono::milliseconds(kTestLimits.totalTimeoutMs + 500)));

        EXPECT_EQ(error, c.errorText);
        EXPECT_EQ(done, error.empty());
        // Neither success nor failure may leave the partial file beside the target.
        EXPECT_FALSE(fs::exists(target.string() + ".part"));
        // The printed line carries the same text as the error: a 404 prints "Update Download
        // Status: Website offline".
        const std::string expectedStatus = done ? "Download OK" : c.errorText;
        EXPECT_EQ(printed, "Update Download Status: " + expectedStatus + "\n");
        EXPECT_EQ(testenv::ReadTextFile(target), c.contents);
    }
}

TEST(DownloadUrlToFile, ASuccessAfterAFailureEmptiesTheErrorText)
{
    testenv::ScopedFolder folder("download");
    testweb::TestWebServer server;
    server.AnswerPath("/uploads/3/x.map", {200, "the level", "", true});
    const std::string target = (folder.Path() / "x.map").string();
    // Shared by both downloads on purpose: the second must empty what the first wrote.
    std::string error;
    testpeer::CapturedOutput output;
    output.Begin();

    EXPECT_FALSE(DownloadUrlToFile(server.Url("/uploads/3/none.map"), target.c_str(), error));
    EXPECT_EQ(error, "Website offline");
    EXPECT_TRUE(DownloadUrlToFile(server.Url("/uploads/3/x.map"), target.c_str(), error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(testenv::ReadTextFile(target), "the level");
}

TEST(DownloadUrlToFile, AnUnwritableTargetIsAnOtherError)
{
    testweb::TestWebServer server;
    // The server's answer is a good one, so the error can come only from the missing folder of the
    // target.
    server.AnswerPath("/a", {200, "bytes", "", true});
    std::string error;
    testpeer::CapturedOutput output;
    output.Begin();
    EXPECT_FALSE(DownloadUrlToFile(server.Url("/a"), "/nonexistent-folder/a.map", error));
    EXPECT_EQ(error, "Other error: No such file or directory");
}

// A transfer holds the main thread: a quit signal, or the quit check it was
// handed, must end it within a moment, however long its limits would let it
// go on.
TEST(DownloadUrlToFile, AQuitSignalOrItsQuitCheckEndsATransferAtOnce)
{
    // Must come before the raise below, as the default action of SIGTERM would end the test
    // process.
    platform::InstallQuitSignalHandlers();
    testenv::ScopedFolder folder("download");
    const fs::path target = folder.Path() / "level.map";
    testenv::WriteTextFile(target, "old");
    // Atomic because the signalling thread sets it while the transfer's quit check reads it.
    std::atomic<bool> quitAsked{false};
    struct Case {
        const char* how;
        std::function<void()> quit;
        BvQuitCheck check;
    };
    const Case cases[] = {
        {"signal", [] { std::raise(SIGTERM); }, nullptr},
        {"check", [&quitAsked] { quitAsked = true; }, [&quitAsked] { return quitAsked.load(); }},
    };
    for (const Case& c : cases) {
        // Stall leaves the transfer waiting with no bytes at all, Drip keeps it busy with them;
        // both ways of quitting are tried against each, four runs in all.
        for (const testweb::Fault fault : {testweb::Fault::Stall, testweb::Fault::Drip}) {
            SCOPED_TRACE(testing::Message() << c.how << " " << static_cast<int>(fault));
            // Without this reset, the second "check" run would start with the quit already asked
            // for.
            quitAsked = false;
            testweb::TestWebServer server;
            server.SetFault(fault);
            server.AnswerPath("/slow.map", {200, std::string(100, 's'), "", true});
            // With a minute allowed and about 25 seconds needed for the drip, neither a limit nor
            // the end of the body can pass for the quit within the second allowed below.
            const platform::HttpDownloadLimits patient{60000, 60000, 1024, 60000, ""};
            std::string error;
            testpeer::CapturedOutput output;
            output.Begin();
            const testenv::LoadProbe probe;
            // Written by the signalling thread and read here only after the join, which orders the
            // two accesses without an atomic.
            Clock::time_point signalled;
            // Once the transfer has reached the server, which holds it.
            std::thread signaller([&signalled, &server, &c] {
                EXPECT_TRUE(server.WaitForConnections(1));
                signalled = Clock::now();
                c.quit();
            });
            const bool done = DownloadUrlToFileWithin(server.Url("/slow.map"), target.c_str(), error, patient,
                                                      {.quitAsked = c.check});
            // Taken before the join, so waiting for the other thread doesn't count as transfer
            // time.
            const auto ended = Clock::now();
            signaller.join();
            output.Take();
            // The signal's state outlasts a run, so it is cleared before the next transfer starts.
            platform::ClearQuitSignal();

            EXPECT_FALSE(done);
            EXPECT_EQ(error, "Other error: the game is closing");
            // A second at the most, from the signal to the end of the transfer, unless the machine is overloaded.
            EXPECT_LT(ended - signalled, probe.Promised(std::chrono::milliseconds(1000)));
            EXPECT_EQ(testenv::ReadTextFile(target), "old");
            EXPECT_FALSE(fs::exists(target.string() + platform::kHttpPartSuffix));
        }
    }
}

// While a transfer holds the main thread, the share of the file that arrived
// goes with the bytes, from 0 to the whole.
TEST(DownloadUrlToFile, TellsTheShareThatArrivedWhileItHolds)
{
    testenv::ScopedFolder folder("download");
    const fs::path target = folder.Path() / "level.map";
    constexpr int kBytes = 20;
    // A bare listener lets the test pace the body itself: 20 bytes 30 ms apart take about 600 ms,
    // long enough for many reports yet under the time limits of kTestLimits.
    testpeer::TcpListener listener;
    std::thread server([&listener] {
        const std::unique_ptr<testpeer::TcpConnection> connection = listener.Accept();
        if (connection == nullptr) {
            return;
        }
        connection->Receive(1);
        // The announced length is what a share is measured against: 5 of the 20 bytes make 0.25.
        connection->Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kBytes) +
                         "\r\nConnection: close\r\n\r\n");
        for (int i = 0; i < kBytes; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            connection->Send("b");
        }
        connection->Close();
    });
    std::vector<float> shares;
    std::string error;
    testpeer::CapturedOutput output;
    output.Begin();
    const bool done =
        DownloadUrlToFileWithin("http://127.0.0.1:" + std::to_string(listener.Port()) + "/level.map", target.c_str(),
                                error, kTestLimits, {.whileHeld = [&shares](float share) { shares.push_back(share); }});
    output.Take();
    // Joined before the assertions, because a failed ASSERT returns from the test and destroying a
    // thread still joinable would terminate the process.
    server.join();
    ASSERT_TRUE(done) << error;
    // An ASSERT, since front() and back() below need a vector that isn't empty.
    ASSERT_GE(shares.size(), 5u);
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_EQ(shares.front(), 0.0f);
    // The last report needn't be exactly 1, so the test asks only for more than half.
    EXPECT_GT(shares.back(), 0.5f);
    EXPECT_LE(shares.back(), 1.0f);
    // Between the first byte and the last there were shares of their own.
    EXPECT_GT(std::count_if(shares.begin(), shares.end(), [](float share) { return share > 0.0f && share < 1.0f; }), 3);
}
