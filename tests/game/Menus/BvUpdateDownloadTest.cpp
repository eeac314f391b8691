/*
 * Runs the update download without a network: a fetch function looks the URL up in a map and
 * writes the bytes found there to the requested path. The constructor installs that function
 * together with the public half of a test key, so a test only fills the map with an installer and
 * a signature under the same URL plus ".sig". Results are read from the returned error, the files
 * on disk and a marker file written by the installer script itself, which shows that it really
 * ran. The last test starts the download from the menu and follows the quit request and the popup.
 */
#include "Menus/BvUpdateDownload.h"

#include "App/KeUtilities.h"
#include "Core/BvPopup.h"
#include "MenuScreenFixture.h"
#include "Support/TestEnvironment.h"
#include "Text/KeText.h"
#include "engine/Platform/Ed25519TestKey.h"
#include "engine/Threads/BoundedWait.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// An update server in a map: URL -> the bytes served, nothing for others.
class BvUpdateDownloadTest : public MenuScreenFixture {
protected:
    BvUpdateDownloadTest()
    {
        // Lookups go by the whole URL, so a host set in the shell that runs the tests must not
        // change what is asked for.
        unsetenv("BLINKVALE_UPDATE_HOST");
        setenv("BLINKVALE_UPDATE_KEY", m_key.PublicKeyHex().c_str(), 1);
        BvUpdateDownload::SetFetch([this](const std::string& url, const std::string& path, std::string& error) {
            const auto served = m_served.find(url);
            if (served == m_served.end()) {
                error = "Other error: not found";
                return false;
            }
            testenv::WriteTextFile(path, served->second);
            return true;
        });
    }

    ~BvUpdateDownloadTest() override
    {
        // The installed function holds a pointer to this fixture, so it has to go before the
        // fixture does.
        BvUpdateDownload::SetFetch(nullptr);
        unsetenv("BLINKVALE_UPDATE_KEY");
    }

    // A shell script that leaves its mark when it runs, and its signature.
    void ServeSignedInstaller()
    {
        m_served[kUrl] = "#!/bin/sh\necho ran > '" + Marker().string() + "'\n";
        m_served[std::string(kUrl) + ".sig"] = m_key.Sign(m_served[kUrl]);
    }

    fs::path Marker() const { return m_folder.Path() / "installer-ran"; }
    static bool Exists(const std::string& path) { return fs::exists(path); }
    static std::string Installer() { return BvUpdateDownload::InstallerPath(); }

    static constexpr const char* kUrl = "http://localhost/files/blinkvale_update.exe";
    Ed25519TestKey m_key;
    std::map<std::string, std::string> m_served;
};

} // namespace

TEST_F(BvUpdateDownloadTest, AVerifiedInstallerIsStartedOnItsOwnAndOnlyItStays)
{
    ServeSignedInstaller();
    std::string error = "left over";
    ASSERT_TRUE(BvUpdateDownload::DownloadAndStart(error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(Installer(), GetUserDataPath() + "LatestUpdate.exe");
    // The script runs in a process of its own and may still be busy when DownloadAndStart has
    // returned, so its marker is waited for.
    EXPECT_TRUE(boundedwait::BecomesTrue(std::chrono::seconds(10), [this] { return fs::exists(Marker()); }));
    struct stat info {};
    ASSERT_EQ(stat(Installer().c_str(), &info), 0);
    // The mask drops the file type bits; 0700 lets the owner alone read, write and run the file.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_FALSE(Exists(Installer() + ".sig"));
}

TEST_F(BvUpdateDownloadTest, NothingUncheckedIsStartedAndNothingIsLeftBehind)
{
    struct Case {
        const char* what;
        const char* key; // nullptr: the test key
        bool installer;
        const char* signature; // "good", "other" (of other bytes), "short" or nullptr (none served)
        const char* error;
    };
    const Case cases[] = {
        {"signature of other bytes", nullptr, true, "other", BvUpdateDownload::kNotVerified},
        {"cut signature", nullptr, true, "short", BvUpdateDownload::kNotVerified},
        {"no signature", nullptr, true, nullptr, "Other error: not found"},
        {"no key", "", true, "good", BvUpdateDownload::kNotVerified},
        {"malformed key", "12ab", true, "good", BvUpdateDownload::kNotVerified},
        {"another publisher's key", "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff", true, "good",
         BvUpdateDownload::kNotVerified},
        {"failed download", nullptr, false, nullptr, "Other error: not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each pass starts from a matching pair and then spoils what its case names, so one case
        // does not carry over into the next.
        m_served.clear();
        ServeSignedInstaller();
        if (!c.installer) {
            m_served.erase(kUrl);
        }
        const std::string sigUrl = std::string(kUrl) + ".sig";
        if (c.signature == nullptr) {
            m_served.erase(sigUrl);
        } else if (std::string(c.signature) == "other") {
            m_served[sigUrl] = m_key.Sign("something else");
        } else if (std::string(c.signature) == "short") {
            // An Ed25519 signature has 64 bytes, so 63 is one short.
            m_served[sigUrl] = m_served[sigUrl].substr(0, 63);
        }
        // The variable outlives a pass: after the case with another publisher's key, the last case
        // needs the test key back.
        setenv("BLINKVALE_UPDATE_KEY", c.key != nullptr ? c.key : m_key.PublicKeyHex().c_str(), 1);
        // A file left from an earlier attempt goes as well.
        testenv::WriteTextFile(Installer(), "old");
        std::string error;
        EXPECT_FALSE(BvUpdateDownload::DownloadAndStart(error));
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(Exists(Installer()));
        EXPECT_FALSE(Exists(Installer() + ".sig"));
    }
    EXPECT_FALSE(fs::exists(Marker()));
}

TEST_F(BvUpdateDownloadTest, AnInstallerThatCannotRunIsReportedAndTheGameGoesOn)
{
    // The literal is split because a hex escape takes in each hex digit that follows, and the E of
    // ELF is one.
    m_served[kUrl] = "\x7f"
                     "ELF but not a program";
    // The signature is good, so the failure comes from starting the file and not from checking it.
    m_served[std::string(kUrl) + ".sig"] = m_key.Sign(m_served[kUrl]);
    std::string error;
    EXPECT_FALSE(BvUpdateDownload::DownloadAndStart(error));
    EXPECT_EQ(error, BvUpdateDownload::kNotStarted);
    EXPECT_FALSE(Exists(Installer()));
}

TEST_F(BvUpdateDownloadTest, TheMenuQuitsAfterAStartedUpdateAndShowsAFailureOnceInTheNextFrame)
{
    ServeSignedInstaller();
    Menus().SetUpdateAvailable(true);
    MenuFrame();
    PressAndRun({SDL_SCANCODE_RETURN});
    EXPECT_TRUE(App().IsQuitRequested());
    EXPECT_TRUE(boundedwait::BecomesTrue(std::chrono::seconds(10), [this] { return fs::exists(Marker()); }));

    m_served[std::string(kUrl) + ".sig"] = m_key.Sign("tampered");
    Menus().SetUpdateAvailable(true);
    MenuFrame();
    PressAndRun({SDL_SCANCODE_RETURN});
    // The download failed in the frame of the key press, but its message waits for the next frame.
    EXPECT_FALSE(Popup().IsActive());
    MenuFrame();
    ASSERT_TRUE(Popup().IsActive());
    EXPECT_EQ(Popup().MessageText()->Text(), "UPDATE COULD NOT BE VERIFIED");
    PressAndRun({SDL_SCANCODE_RETURN});
    EXPECT_FALSE(Popup().IsActive());
    // One more frame shows that the closed message does not come back.
    MenuFrame();
    EXPECT_FALSE(Popup().IsActive());
}
