/*
 * Puts a level browser on tours written to disk for the test and records what it asks of its
 * neighbours as short strings in one shared list, calls. WriteTours writes the map files and then
 * makes the environment again on them; Open builds a stub browser and lends it to the level
 * browser's slot in the menu manager, where BrowserFrame and Press drive it. The slot gets a plain
 * pointer while m_stub owns the browser, so GiveTheSlotBack runs here before a stub is replaced or
 * deleted. The readers at the end fetch sounds, saved files and pixels for a test to compare.
 */
#include "LevelBrowserFixture.h"

#include "Core/BvOnlineView.h"
#include "Core/BvScreenId.h"
#include "Environment/CoreEnvironmentManager/BvLevelFile.h"
#include "Environment/CoreEnvironmentManager/BvMapFiles.h"
#include "Environment/CoreEnvironmentManager/BvTourFile.h"
#include "Gameplay/BvScoreFile.h"
#include "Support/TestEnvironment.h"
#include "engine/Audio/TestWav.h"
#include "game/Environment/CoreEnvironmentManager/MapStoreTestSupport.h"
#include "game/Gameplay/RaceScreenFixture.h"
#include "game/Gameplay/ScoreFileText.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace browsertest {

namespace {
constexpr const char* kBrowserSounds[] = {"Click", "DoubleClick", "Swap", "LongSwap"};
// Sounds reports in this order. The first four are loaded by the constructor below, the last three
// by MenuScreenFixture.
constexpr const char* kAllSounds[] = {"Click", "DoubleClick", "Swap", "LongSwap", "Hover", "Disabled", "Select"};

// A failed write marks the test as failed but ends this function alone; the caller goes on with
// its next step.
void WriteLevel(const std::string& relative, const std::string& name, const std::string& id, int32_t blockSize,
                const std::vector<rendertest::Cell>& cells)
{
    BvLevelFile level;
    level.blockSize = blockSize;
    level.hasName = true;
    level.name = name;
    level.levelId = id;
    level.hasTourId = true;
    level.tourId = "77";
    for (const rendertest::Cell& cell : cells) {
        level.grid.Set(cell.x, cell.y, cell.code);
    }
    ASSERT_TRUE(WriteDataFile(relative, level.Lines(), true));
}
} // namespace

std::vector<TourSpec> Raceable(std::vector<TourSpec> tours)
{
    for (TourSpec& tour : tours) {
        if (tour.cells.empty()) {
            tour.cells = racetest::StartAndFinish();
        }
    }
    return tours;
}

BvOnlineView StubOnlineLinks::View() const
{
    return m_stub.view;
}

// The views the browser goes back to, by name.
void StubOnlineLinks::SetView(BvOnlineView view)
{
    // Views other than these two are written down as their enum number.
    const char* name = view == BvOnlineViewMenu ? "Menu" : view == BvOnlineViewUserList ? "UserList" : nullptr;
    m_stub.calls.push_back("view " +
                           (name != nullptr ? std::string(name) : std::to_string(static_cast<int32_t>(view))));
    m_stub.view = view;
}

int32_t StubOnlineLinks::ChosenUserId() const
{
    return m_stub.chosenUser;
}

void StubOnlineLinks::SelectMyUser()
{
    m_stub.calls.emplace_back("select mine");
}

void StubOnlineLinks::RefreshUserList()
{
    m_stub.calls.emplace_back("refresh users");
}

void StubBrowserLinks::PasteCopiedMap()
{
    m_stub.calls.emplace_back("paste copied");
}

void StubBrowserLinks::RestoreBackupMap()
{
    m_stub.calls.emplace_back("restore backup");
}

bool StubBrowserLinks::EditorExists() const
{
    return m_stub.editor;
}

void StubBrowserLinks::OpenTourEditor()
{
    m_stub.calls.emplace_back("tour editor");
}

void StubBrowserLinks::OpenHighscores(bool /*sharedMode*/, BvOnlineView /*view*/)
{
    m_stub.calls.emplace_back("highscores");
}

void StubBrowserLinks::RequestMaps(int32_t userId)
{
    m_stub.calls.push_back("request maps " + std::to_string(userId));
}

void StubBrowserLinks::DeleteSharedMap(int32_t map)
{
    m_stub.calls.push_back("delete map " + std::to_string(map));
}

void StubBrowserLinks::SwapSharedMap(int32_t map, bool forward, bool far)
{
    // Map 2 with both flags set gives "swap forward 2 far".
    m_stub.calls.push_back(std::string(forward ? "swap forward " : "swap backward ") + std::to_string(map) +
                           (far ? " far" : ""));
}

LevelBrowserFixture::LevelBrowserFixture()
{
    for (const char* sound : kBrowserSounds) {
        const auto path = m_folder.Path() / (std::string(sound) + ".wav");
        TestWav::Stereo(
            44100, [](int) { return int16_t{100}; }, [](int) { return int16_t{100}; })
            .Write(path);
        m_audio->LoadWav(sound, path.string(), 1.0f);
    }
    Coordinator().ReplaceGameplay();
}

LevelBrowserFixture::~LevelBrowserFixture()
{
    // The menu manager is still alive here, since the base destructor takes it down later, so it
    // must let go of the stub before the stub is deleted.
    GiveTheSlotBack();
    m_stub.reset();
}

void LevelBrowserFixture::GiveTheSlotBack()
{
    Menus().LendForTests(BvScreenLevelBrowser, nullptr);
}

void LevelBrowserFixture::WriteTours(const std::vector<TourSpec>& tours)
{
    m_tours = tours;
    maptest::RemoveUserMaps();
    std::vector<std::string> folders;
    // The ids run on from tour to tour: two tours of two levels get 100, 101 and then 102, 103,
    // while the level names begin at "Level 1" in each.
    int32_t id = 100;
    for (size_t t = 0; t < tours.size(); ++t) {
        const TourSpec& spec = tours[t];
        const std::string folder = spec.folder.empty() ? spec.name : spec.folder;
        folders.push_back(folder);
        fs::create_directories(testenv::UserDataFolder() / "Maps" / folder);
        BvTourFile tour;
        tour.entry.name = spec.name;
        tour.entry.tourId = "77";
        tour.entry.locked = spec.locked;
        tour.entry.autoAdd = spec.autoAdd;
        tour.entry.fixed = spec.fixed;
        tour.entry.editable = spec.editable;
        for (int32_t level = 1; level <= spec.levels; ++level) {
            const std::string file = "Level" + std::to_string(level) + ".map";
            tour.levels.push_back(file);
            WriteLevel("Maps/" + folder + "/" + file, "Level " + std::to_string(level), std::to_string(id++),
                       spec.blockSize, spec.cells);
        }
        ASSERT_TRUE(WriteDataFile("Maps/" + folder + "/tour.dat", tour.Lines(), false));
    }
    ASSERT_TRUE(WriteDataFile("Maps/tours.dat", folders, false));
    BvRenderTarget target;
    target.backBuffer = &m_screen;
    // The old stub goes before the environment is replaced, so Stub() has nothing to return until
    // Open is called again.
    GiveTheSlotBack();
    m_stub.reset();
    // This assignment deletes the old environment, so the coordinator gets the new pointer at
    // once, before ReplaceGameplay runs.
    m_environment = std::make_unique<OvEnvironmentManager>(Coordinator(), target);
    Coordinator().SetEnvironmentForTests(m_environment.get());
    Coordinator().ReplaceGameplay();
}

void LevelBrowserFixture::WriteSharedMaps(const std::vector<std::string>& paths)
{
    int32_t id = 900;
    for (const std::string& path : paths) {
        fs::create_directories((testenv::UserDataFolder() / "Cache" / path).parent_path());
        WriteLevel("Cache/" + path, "Shared " + std::to_string(id), std::to_string(id), 64, racetest::StartAndFinish());
        ++id;
        // The map is added to the present environment object, which WriteTours replaces, so a call
        // to WriteTours has to come before this one.
        Environment().AddDownloadedMap(path);
    }
}

StubBrowser& LevelBrowserFixture::Open(int32_t tour, BvOnlineView view)
{
    GiveTheSlotBack();
    m_stub = std::make_unique<StubBrowser>(BvMenuDevices{&m_screen, &m_frames.input, m_audio.get(), nullptr}, Menus());
    StubBrowser& browser = *m_stub;
    // Set as a field and not through SetView, which would leave a "view" entry in calls before the
    // test begins.
    browser.view = view;
    Menus().LendForTests(BvScreenLevelBrowser, m_stub.get());
    Menus().SetCurrentScreen(view == BvOnlineViewNone ? BvScreenLevelBrowser : BvScreenOnlineMenu);
    // The online menu runs the level browser in these views.
    Menus().OnlineLinks().SetView(view == BvOnlineViewNone ? BvOnlineViewMenu : view);
    browser.RefreshHeading(false);
    browser.RefreshTitle();
    // SelectTour takes no argument, so the index has to be set before it; the action menu and the
    // previews follow once the tour is chosen.
    browser.SetTourIndex(tour);
    browser.SelectTour();
    browser.BuildActionMenu();
    browser.RefreshPreviews();
    // Throws away the sounds of opening, so that a test's first question is answered with its own
    // alone.
    Sounds();
    return browser;
}

void LevelBrowserFixture::BrowserFrame()
{
    // A test may have made a stub of its own in place of Open's.
    Menus().LendForTests(BvScreenLevelBrowser, m_stub.get());
    MenuFrame();
}

void LevelBrowserFixture::Press(const std::vector<KeKey>& modifiers, KeKey key)
{
    for (const KeKey modifier : modifiers) {
        m_frames.Hold({modifier});
    }
    m_frames.Press({key}, [this] { BrowserFrame(); });
    for (const KeKey modifier : modifiers) {
        // Released without a frame of its own, so the next frame is the first to see the modifiers
        // up.
        m_frames.Hold({modifier}, false);
    }
}

// Asking uses the voices up, because Started stops those it counts. Two voices of Swap started
// before one of Click come out as "Click", "Swap", "Swap".
std::vector<std::string> LevelBrowserFixture::Sounds()
{
    std::vector<std::string> sounds;
    for (const char* sound : kAllSounds) {
        for (int i = Started(sound); i > 0; --i) {
            sounds.emplace_back(sound);
        }
    }
    return sounds;
}

// Read from the disk and not from the environment, so the answer shows what has been saved.
std::vector<std::string> LevelBrowserFixture::TourLevels(const std::string& folder)
{
    std::vector<std::string> lines;
    ReadDataFile("Maps/" + folder + "/tour.dat", lines);
    return BvTourFile::Parse(lines).levels;
}

std::vector<std::string> LevelBrowserFixture::ToursDat()
{
    std::vector<std::string> lines;
    ReadDataFile("Maps/tours.dat", lines);
    return lines;
}

std::vector<std::string> LevelBrowserFixture::ScoreLines(const std::string& levelPath)
{
    const fs::path path = testenv::UserDataFolder() / BvScoreFile::PathOfLevel(levelPath);
    if (!fs::exists(path)) {
        return {};
    }
    return scoretest::PlainLines(testenv::ReadTextFile(path));
}

// The whole picture has to lie within the surface. At (10, 20), pixel (3, 2) of the picture is
// compared with (13, 22) of the surface. A picture of nothing but key colour counts as shown
// wherever it is looked for.
bool Shows(const KeSurface& surface, int32_t x, int32_t y, const KeSurface& picture)
{
    for (int32_t py = 0; py < picture.Height(); ++py) {
        for (int32_t px = 0; px < picture.Width(); ++px) {
            // The mask leaves the top byte out of the comparison, so two pixels that differ only
            // there are equal.
            const uint32_t want = picture.Pixels()[py * picture.Pitch() + px] & 0xFFFFFFu;
            const uint32_t have = surface.Pixels()[(y + py) * surface.Pitch() + x + px] & 0xFFFFFFu;
            if (want != 0xFF00FFu && want != have) {
                return false;
            }
        }
    }
    return true;
}

} // namespace browsertest
