/*
 * Starts the whole game on a display and checks what start-up sets up, what shut-down leaves
 * behind, and how replaced menus are freed. The fixture points XDG_DATA_HOME into a scratch
 * folder, so options.dat and the cache are the test's own. The order matters: options are written
 * first, then StartEngine configures and initialises the app, then StartCoordinator runs its
 * create hook and hands back the coordinator and the printed text. The tests delete only the app,
 * not the coordinator. The run without OpenGL 3.3 happens in a child process, which reports
 * through its exit status.
 */
#include "Top/BvCoordinator.h"

#include "Audio/KeAudioManager.h"
#include "Audio/KeSound.h"
#include "Core/BvCharacterTables.h"
#include "Core/BvLanguageList.h"
#include "Core/BvOptions.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenSize.h"
#include "Core/KaAppCommander.h"
#include "Environment/BvSceneResources.h"
#include "Environment/OvEnvironmentManager.h"
#include "Menus/BvUiContainer.h"
#include "Online/BvOnlineScreens.h"
#include "Screen/KeScreen.h"
#include "Screen/KeTexture.h"
#include "Screen/Surface/KeImage.h"
#include "Support/TestEnvironment.h"
#include "Text/KeText.h"
#include "Top/GameEntry.h"
#include "Top/KaApp.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Checks inside a child process: prints what failed and ends with status 2.
void Require(bool condition, const std::string& what)
{
    if (!condition) {
        std::fprintf(stderr, "FAILED: %s\n", what.c_str());
        // Flushed by hand because std::_Exit runs no exit handlers or static destructors and need
        // not flush streams. Leaving that way also spares a half-started engine its teardown.
        std::fflush(stderr);
        std::_Exit(2);
    }
}

// Line n (from 1) of a text with LF or CR LF line ends.
std::string LineOf(const std::string& text, int n)
{
    // Start moves to just after each LF. For "a\r\nb\r\n" and n = 2 it goes from 0 to 3, the cut
    // gives "b\r", and the CR is then dropped to leave "b".
    size_t start = 0;
    for (int i = 1; i < n && start != std::string::npos; ++i) {
        start = text.find('\n', start);
        start = start == std::string::npos ? start : start + 1;
    }
    // Too few lines gives the same empty result as a line that is there but empty.
    if (start == std::string::npos) {
        return "";
    }
    // On a last line without LF, find gives npos. The count is then far too large, and substr cuts
    // it to the rest of the text.
    std::string line = text.substr(start, text.find('\n', start) - start);
    return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

bool InOrder(const std::string& text, const std::string& first, const std::string& second, const std::string& third)
{
    // Each search begins behind the end of the match before it, so the three texts may not
    // overlap. A missing one passes npos on, and the result is false whichever of them was
    // missing.
    const size_t a = text.find(first);
    const size_t b = a == std::string::npos ? a : text.find(second, a + first.size());
    const size_t c = b == std::string::npos ? b : text.find(third, b + second.size());
    return c != std::string::npos;
}

// The sounds the game plays by name, with their default volumes.
const std::map<std::string, float> kSounds = {
    {"Countdown", 0.32f},   {"Finish", 1.0f},       {"Hit", 0.64f},       {"Fire", 1.0f},      {"EnemyHit", 0.32f},
    {"Jump", 1.0f},         {"RoofHit", 0.64f},     {"Select", 1.0f},     {"Start", 0.32f},    {"SuperJump", 1.0f},
    {"SpeedUp", 1.0f},      {"FlipScreen", 0.32f},  {"OpenGates", 0.32f}, {"Disabled", 0.32f}, {"Unlocked", 1.0f},
    {"UnlockedTour", 1.0f}, {"Hurry", 0.32f},       {"HurryMore", 0.32f}, {"Cow", 0.64f},      {"CowHitPlayer", 0.32f},
    {"Click", 0.32f},       {"DoubleClick", 0.32f}, {"Swap", 0.64f},      {"LongSwap", 0.64f}, {"Hover", 0.64f},
    {"Confusion", 1.0f},    {"MusicInGame", 0.64f}, {"Music", 0.32f},
};

// A user data base of its own for each test, below folders that do not exist
// yet, as on a fresh account.
class BvCoordinatorOnScreen : public testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "needs a display";
        }
        m_oldBase = std::getenv("XDG_DATA_HOME");
        setenv("XDG_DATA_HOME", (m_folder.Path() / "fresh" / "share").c_str(), 1);
    }

    void TearDown() override { setenv("XDG_DATA_HOME", m_oldBase.c_str(), 1); }

    // The engine started from the game's own settings table.
    static KaApp* StartEngine()
    {
        // ConfigureApplication takes no argument, so the new app is the instance just for that
        // call. What Init prints is caught and dropped. The caller owns the app returned.
        auto* app = new KaApp;
        KeApp::SetInstance(app);
        ConfigureApplication();
        KeApp::SetInstance(nullptr);
        testing::internal::CaptureStdout();
        app->Init();
        testing::internal::GetCapturedStdout();
        return app;
    }

    // The game's create hook.
    static BvCoordinator* StartCoordinator(KaApp* app, std::string& printed)
    {
        // Googletest allows one stdout capture at a time, so this can begin only because
        // StartEngine has already ended its own.
        testing::internal::CaptureStdout();
        app->Create();
        printed = testing::internal::GetCapturedStdout();
        return app->Coordinator();
    }

    // options.dat as the options screen leaves it.
    static void WriteOptions(const std::map<std::string, std::string>& values)
    {
        // Made here because the fixture's folders do not exist yet and the save comes before any
        // start of the game.
        fs::create_directories(testenv::UserDataFolder());
        BvOptions options;
        // Loaded first so that Save writes the keys missing from the map with the values Load
        // left, not just the given ones.
        options.Load();
        for (const auto& [key, value] : values) {
            options.Set(key, value);
        }
        options.Save();
    }

private:
    testenv::ScopedFolder m_folder{"coordinator"};
    std::string m_oldBase;
};

using BvCoordinatorOnScreenDeathTest = BvCoordinatorOnScreen;

// The ASSERTs in here leave only this function: the calling test goes on after a failure. They
// stand before the lines that index a table or follow a picture's pointer.
void ExpectCharacterTables()
{
    for (const int32_t size : {16, 32, 64}) {
        ASSERT_EQ(PlayerImageTable[size].size(), 1u) << size;
        ASSERT_EQ(PlayerTextureTable[size].size(), 1u) << size;
        ASSERT_EQ(EnemyImageTable[size].size(), 1u) << size;
        ASSERT_EQ(EnemyTextureTable[size].size(), 1u) << size;
        EXPECT_EQ(PlayerImageTable[size][0]->Width(), size);
        EXPECT_EQ(EnemyImageTable[size][0]->Width(), size);
        const KeTexture* player = PlayerTextureTable[size][0];
        EXPECT_EQ(player->FrameSurface(0), PlayerImageTable[size][0]);
        ASSERT_NE(player->FrameSurface(1), nullptr) << "no side picture for " << size;
        EXPECT_EQ(player->FrameSurface(1)->Width(), size);
        const KeTexture* enemy = EnemyTextureTable[size][0];
        EXPECT_EQ(enemy->FrameSurface(0), EnemyImageTable[size][0]);
        for (int32_t face = 0; face < KeTexture::FrameCount; ++face) {
            // The player has two pictures: face 0 shows the first and the other faces share the
            // second. The enemy has a picture for each face.
            EXPECT_EQ(player->FrameForFace(face), face == 0 ? 0 : 1) << size << " face " << face;
            EXPECT_EQ(enemy->FrameForFace(face), face) << size << " face " << face;
            // Each frame of the enemy is the next tile of the sheet's first row.
            ASSERT_NE(enemy->FrameSurface(face), nullptr) << size << " frame " << face;
            // Compares addresses, not colours, so a frame holding a copy of its tile would fail.
            // At size 32, face 2 must begin 64 elements after the start of the sheet's pixels.
            EXPECT_EQ(enemy->FrameSurface(face)->Pixels(), EnemyImageTable[size][0]->Pixels() + face * size);
            EXPECT_NE(enemy->TextureName(face), 0u) << size << " frame " << face << " was not uploaded";
        }
        // OpenGL never gives out 0 as a texture name, so 0 means that no upload took place.
        EXPECT_NE(player->TextureName(1), 0u) << size;
    }
}

// One start of the game: the options written beforehand, then the language file and the music
// state expected after it.
struct StartCase {
    const char* label;
    std::map<std::string, std::string> optionsFile; // empty: no file at all
    const char* language;
    bool music;
};

} // namespace

TEST_F(BvCoordinatorOnScreen, StartsFromTheOptionsAndLeavesAnEmptyCacheBehind)
{
    const StartCase cases[] = {
        {"first start", {}, "English.lang", true},
        {"French without music", {{"Language", "French"}, {"Music", "0"}, {"3DGraphics", "0"}}, "French.lang", false},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Without this the second case would find the first one's folder, with its emptied cache
        // and any options it saved.
        fs::remove_all(testenv::UserDataFolder());
        if (!c.optionsFile.empty()) {
            WriteOptions(c.optionsFile);
        }
        KaApp* app = StartEngine();
        std::string printed;
        BvCoordinator* coordinator = StartCoordinator(app, printed);

        EXPECT_TRUE(InOrder(printed, "Initializing Coordinator.\n", "Loading WAV file \"Audio/Countdown.wav\"",
                            "Coordinator initialized.\n"))
            << printed;
        EXPECT_EQ(KaAppCommander::C(), coordinator);
        // Checked only when the game made the folder itself. In the other case WriteOptions made
        // it, with the default permissions.
        if (c.optionsFile.empty()) {
            EXPECT_EQ(fs::status(testenv::UserDataFolder()).permissions() & fs::perms::all, fs::perms::owner_all);
        }
        EXPECT_STREQ(SDL_GetWindowTitle(app->Screen()->Window()), "Blinkvale");
        EXPECT_EQ(app->AppState(), BvAppStateMenus);
        EXPECT_EQ(ScreenWidth, 640);
        EXPECT_EQ(ScreenHeight, 640);
        EXPECT_EQ(coordinator->Languages()->FileName(), c.language);
        BvOptions& options = *coordinator->Options();
        EXPECT_TRUE(options.Shadows()); // whatever "3DGraphics" says
        EXPECT_EQ(options.Music(), c.music);
        EXPECT_EQ(app->AudioManager()->IsPlaying(coordinator->Session().musicVoice), c.music);
        // Voice 0 stands for no music, so the session's voice must be non-zero exactly when music
        // is on.
        EXPECT_EQ(coordinator->Session().musicVoice != 0, c.music);
        for (const auto& [name, volume] : kSounds) {
            const KeSound* sound = app->AudioManager()->FindSound(name);
            ASSERT_NE(sound, nullptr) << name;
            EXPECT_EQ(sound->defaultVolume, volume) << name;
            EXPECT_GT(sound->FrameCount(), 0u) << name;
        }
        EXPECT_NE(coordinator->InputActions(), nullptr);
        ASSERT_NE(coordinator->HudText(), nullptr);
        ASSERT_NE(coordinator->HudShadowText(), nullptr);
        ExpectCharacterTables();

        // Shared levels downloaded during the run.
        const fs::path cache = testenv::UserDataFolder() / "Cache";
        testenv::WriteTextFile(cache / "Level.map", "downloaded");
        // A file in a subfolder shows that the clearing goes below the top level.
        testenv::WriteTextFile(cache / "Nested" / "Other.map", "downloaded");
        // Shut down apart from the delete, so that the app can still be asked for its coordinator
        // afterwards.
        app->Shutdown();
        EXPECT_EQ(app->Coordinator(), nullptr);
        EXPECT_TRUE(fs::is_directory(cache));
        EXPECT_TRUE(fs::is_empty(cache));
        // These tables are globals and outlive the app. An entry left over would also break the
        // next case, which expects exactly one per size.
        EXPECT_TRUE(PlayerImageTable.empty() && PlayerTextureTable.empty());
        EXPECT_TRUE(EnemyImageTable.empty() && EnemyTextureTable.empty());
        delete app;
    }
}

TEST_F(BvCoordinatorOnScreenDeathTest, WithoutOpenGL33The3DViewIsSwitchedOffSavedAndExplained)
{
    // The player is told only when the 3D view was on.
    for (const char* wanted : {"1", "0"}) {
        SCOPED_TRACE(std::string("3DGraphics ") + wanted);
        // The child keeps the Mesa override to itself, so the other tests see the real OpenGL
        // version. A failed Require ends it with status 2 where 0 is expected.
        EXPECT_EXIT(
            {
                setenv("MESA_GL_VERSION_OVERRIDE", "3.0", 1);
                WriteOptions({{"3DGraphics", wanted}});
                KaApp* app = StartEngine();
                Require(!app->Screen()->IsOpenGLEnabled(), "the OpenGL path was taken");
                std::string printed;
                BvCoordinator* coordinator = StartCoordinator(app, printed);
                Require(
                    InOrder(printed, "Initializing Coordinator.\n", "OpenGL Disabled.\n", "Coordinator initialized.\n"),
                    "no \"OpenGL Disabled.\" line during start-up: " + printed);
                Require(!coordinator->Options()->ThreeDChosen(), "3D still on");
                const std::string saved = testenv::ReadTextFile(testenv::UserDataFolder() / "options.dat");
                Require(LineOf(saved, 6) == "0", "options.dat line 6 is '" + LineOf(saved, 6) + "'");
                const BvPopup& popup = *coordinator->UiContainer()->Popup();
                Require(popup.IsActive() == (std::string(wanted) == "1"), "popup shown or not shown wrongly");
                if (popup.IsActive()) {
                    Require(popup.DialogId().empty(), "the notice has a dialog id");
                    Require(popup.Width() == 448, "popup width " + std::to_string(popup.Width()));
                    Require(popup.TitleText().Text() == "NO 3D GRAPHICS", "title " + popup.TitleText().Text());
                    Require(popup.MessageText() != nullptr, "no message");
                }
                // Without a context nothing is uploaded, and nothing fails for it.
                Require(PlayerTextureTable[64][0]->TextureName(0) == 0, "a texture was uploaded");
                delete app;
                std::_Exit(0);
            },
            testing::ExitedWithCode(0), "");
    }
}

namespace {
// Heap bytes in use by the whole process, as glibc counts them. Anything else that allocates
// between two readings shows up too, hence the warm-up before the first one.
size_t AllocatedBytes()
{
    return mallinfo2().uordblks;
}
} // namespace

TEST_F(BvCoordinatorOnScreen, AReplacedUiContainerRunsOnUntilTheNextFrameAndIsThenFreed)
{
    KaApp* app = StartEngine();
    std::string printed;
    BvCoordinator* coordinator = StartCoordinator(app, printed);
    // Valid only until the next coordinator frame, which frees the container it belongs to. Only
    // its address may be compared after that.
    BvPopup* oldPopup = coordinator->UiContainer()->Popup();
    coordinator->ReplaceUiContainer();
    ASSERT_NE(coordinator->UiContainer()->Popup(), oldPopup);
    // The screen that asked for the replacement goes on within its frame.
    oldPopup->Show(BvPopup::Notice, false, 0, "", "Saved.", "");
    oldPopup->Draw();
    coordinator->Frame();

    // Replacing it on every options save must not pile up whole front ends.
    // The first rounds also fill what the frame's libraries keep for good.
    const auto replaceOverFrames = [coordinator] {
        for (int i = 0; i < 20; ++i) {
            coordinator->ReplaceUiContainer();
            coordinator->Frame();
        }
    };
    replaceOverFrames();
    // So do the block programs that the menus build.
    const BvSceneResources& scene = coordinator->Environment()->Scene();
    constexpr int kMostBuildFrames = 200;
    // Stops early once all programs are linked or if there is no scene. The bound keeps a program
    // that never links from hanging the test.
    for (int i = 0; i < kMostBuildFrames && scene.Exists() && !scene.AllLinked(); ++i) {
        coordinator->Frame();
    }
    const size_t before = AllocatedBytes();
    replaceOverFrames();
    const size_t after = AllocatedBytes();
    // A container built only to be weighed gives the yardstick, so the limit grows with the menus
    // and needs no fixed number of bytes.
    auto* measured = new BvUiContainer(*coordinator, coordinator->Devices(), OnlineScreenMakers());
    const size_t oneContainer = AllocatedBytes() - after;
    delete measured;
    // Twenty containers kept would far exceed the limit of two. The readings are unsigned, so they
    // are turned into doubles before subtracting: heap use that fell by 1000 bytes gives -1000 and
    // passes, not a huge number.
    EXPECT_LT(static_cast<double>(after) - static_cast<double>(before), 2.0 * static_cast<double>(oneContainer));

    // At shut-down a container replaced in the last frame goes as well.
    coordinator->ReplaceUiContainer();
    // No frame has run since the replacement, so the old container is still waiting to be freed
    // here.
    delete app;
}
