/*
 * Downloads from a local test server into a file and checks the return value, the error text, the
 * printed status and the target's contents against each other. The table test gives each case its
 * own server and a target that already holds "old", so a failure that touches the target shows up.
 * The two tests after it call DownloadUrlToFile without limits of their own: one reuses an error
 * string across calls, the other aims at a folder that does not exist.
 */
#include "Online/UrlDownload.h"

#include "Support/TestEnvironment.h"
#include "engine/Network/TestPeers.h"
#include "game/Online/TestWebServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

// The last value is the size cap in bytes: the 4096-byte bodies below exceed it, and the other
// bodies are far shorter.
constexpr platform::HttpDownloadLimits kTestLimits{1000, 1000, 1024};

struct DownloadCase {
    const char* label;
    // Called once with the case's own server, whose port is known only then; it also registers the
    // answers the case needs.
    std::function<std::string(testweb::TestWebServer&)> url;
    const char* errorText;        // "" for success
    // The default matches what the loop writes first, so a failure case that leaves this out
    // checks that the target was not touched.
    const char* contents = "old"; // of the target afterwards
};

// Registers the answer before handing out the URL, so the server knows the path by the time the
// download asks for it.
std::string Served(testweb::TestWebServer& server, const std::string& path, const testweb::Response& response)
{
    server.AnswerPath(path, response);
    return server.Url(path);
}

} // namespace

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
             // With no length announced there is no expected count to compare the body with, and
             // the download must still count as complete.
             return Served(s, "/uploads/7/b.map", {200, "level", "", false});
         },
         "", "level"},
        {"after a redirect",
         [](auto& s) {
             // Only the registration matters here, so the returned URL is dropped; the download
             // starts at /old and reaches this path through a Location without a host.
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
             // A redirect has to obey the same scheme rule as the first URL: this ends with the
             // error that the file URL gets when given directly.
             return Served(s, "/trap", {301, "", "Location: file:///etc/hostname\r\n", true});
         },
         "URL is invalid"},
        {"endless redirects",
         [](auto& s) {
             // The path redirects to itself, so nothing but the redirect limit can end this case.
             return Served(s, "/loop", {302, "", "Location: /loop\r\n", true});
         },
         "Other error: Number of redirects hit maximum amount"},
        {"over the cap, announced",
         [](auto& s) {
             // The announced 4096 bytes already show that the body exceeds the 1024 allowed.
             return Served(s, "/big", {200, std::string(4096, 'x'), "", true});
         },
         "Buffer length invalid, or insufficient memory"},
        {"over the cap, unannounced",
         [](auto& s) {
             // Without a length the excess shows only while the body arrives, so the cap must hold
             // during the transfer too.
             return Served(s, "/big2", {200, std::string(4096, 'x'), "", false});
         },
         "Buffer length invalid, or insufficient memory"},
        {"stalled server",
         [](auto& s) {
             s.SetFault(testweb::Fault::Stall);
             return s.Url("/uploads/7/slow.map");
         },
         "Website offline"},
    };
    testenv::ScopedFolder folder("download");
    for (const DownloadCase& c : cases) {
        SCOPED_TRACE(c.label);
        // New for each case, so a stall fault or a registered path cannot leak into the next one.
        testweb::TestWebServer server;
        const fs::path target = folder.Path() / "level.map";
        testenv::WriteTextFile(target, "old");
        // Stands for the message of an earlier call: a success has to empty it and a failure has
        // to replace it.
        std::string error = "stale";
        testpeer::CapturedOutput output;
        output.Begin();
        const bool done = DownloadUrlToFileWithin(c.url(server), target.c_str(), error, kTestLimits);
        const std::string printed = output.Take();

        EXPECT_EQ(error, c.errorText);
        EXPECT_EQ(done, error.empty());
        // The partial file beside the target must be gone after a failure as well as after a
        // success.
        EXPECT_FALSE(fs::exists(target.string() + ".part"));
        // The printed line repeats the error text on failure, so the 404 case prints "Update
        // Download Status: Website offline".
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
    std::string error;
    testpeer::CapturedOutput output;
    output.Begin();

    // No answer is registered for this path, so it fails as the 404 case does and fills the string
    // that the next download must empty.
    EXPECT_FALSE(DownloadUrlToFile(server.Url("/uploads/3/none.map"), target.c_str(), error));
    EXPECT_EQ(error, "Website offline");
    EXPECT_TRUE(DownloadUrlToFile(server.Url("/uploads/3/x.map"), target.c_str(), error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(testenv::ReadTextFile(target), "the level");
}

TEST(DownloadUrlToFile, AnUnwritableTargetIsAnOtherError)
{
    testweb::TestWebServer server;
    server.AnswerPath("/a", {200, "bytes", "", true});
    std::string error;
    testpeer::CapturedOutput output;
    output.Begin();
    // The server would answer with 200, so the error can only come from opening the file; the
    // system's own text follows the prefix.
    EXPECT_FALSE(DownloadUrlToFile(server.Url("/a"), "/nonexistent-folder/a.map", error));
    EXPECT_EQ(error, "Other error: No such file or directory");
}
