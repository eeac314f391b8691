#pragma once

#include "Core/BvOnlineView.h"
#include "MenuScreenFixture.h"
#include "Menus/BvBrowserLinks.h"
#include "Menus/BvLevelBrowser.h"
#include "Menus/BvOnlineViewLinks.h"
#include "game/Environment/RendererTestSupport.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace browsertest {

// One tour of the test's user "Maps": its levels are named "Level 1" and so
// on, each with the same cells unless cellsOf gives a level's own.
struct TourSpec {
    std::string name;
    int32_t levels = 1;
    bool locked = false;
    bool autoAdd = true;
    int32_t blockSize = 64;
    std::vector<rendertest::Cell> cells{};
    bool fixed = false;
    bool editable = true;
    // The tour's folder when it is not named as the tour.
    std::string folder{};
};

// The tours with a Start and a Finish on a floor in each level that has no
// cells of its own, so that a random draw of levels can take them.
std::vector<TourSpec> Raceable(std::vector<TourSpec> tours);

struct StubNeighbours;

// The online menu and its user list, as the stub's neighbours write them down.
class StubOnlineLinks : public BvOnlineViewLinks {
public:
    explicit StubOnlineLinks(StubNeighbours& stub) : m_stub(stub) {}

    BvOnlineView View() const override;
    void SetView(BvOnlineView view) override;
    int32_t ChosenUserId() const override;
    void SelectMyUser() override;
    void RefreshUserList() override;

private:
    StubNeighbours& m_stub;
};

// The level editor, the tour editor, the highscores screen and the web
// service, as the stub's neighbours write them down.
class StubBrowserLinks : public BvBrowserLinks {
public:
    explicit StubBrowserLinks(StubNeighbours& stub) : m_stub(stub) {}

    void PasteCopiedMap() override;
    void RestoreBackupMap() override;
    bool EditorExists() const override;
    void OpenTourEditor() override;
    void OpenHighscores(bool sharedMode, BvOnlineView view) override;
    void RequestMaps(int32_t userId) override;
    void DeleteSharedMap(int32_t map) override;
    void SwapSharedMap(int32_t map, bool forward, bool far) override;
    std::string Username() const override { return "tester"; }

private:
    StubNeighbours& m_stub;
};

// What the stub's neighbours answer and the calls they were asked; it stands
// before the browser, which borrows its online links.
struct StubNeighbours {
    StubNeighbours() = default;
    StubNeighbours(const StubNeighbours&) = delete;
    StubNeighbours& operator=(const StubNeighbours&) = delete;

    BvOnlineView view = BvOnlineViewNone;
    int32_t chosenUser = -1;
    bool editor = true;
    // Saving a shared level does what the browser's own does.
    bool realSave = false;
    std::vector<std::string> calls;
    StubOnlineLinks online{*this};
};

// A level browser whose later neighbours (the online menu and its user
// list, the level editor, the tour editor, the highscores screen and the web
// service) are stand-ins that write down what they are asked.
class StubBrowser : public StubNeighbours, public BvLevelBrowser {
public:
    StubBrowser(const BvMenuDevices& devices, BvMenuManager& menus) : BvLevelBrowser(devices, menus, online)
    {
        SetLinks(std::make_unique<StubBrowserLinks>(*this));
    }

protected:
    bool SaveSharedMapToDownloads() override
    {
        calls.emplace_back("save shared");
        return realSave ? BvLevelBrowser::SaveSharedMapToDownloads() : true;
    }
    void UploadSelectedLevel() override { calls.emplace_back("upload"); }
};

// The front end of MenuScreenFixture on the test's own tours, with a
// gameplay manager, the browser's sounds and a stub browser drawing on the
// same screen.
class LevelBrowserFixture : public MenuScreenFixture {
protected:
    LevelBrowserFixture();
    ~LevelBrowserFixture() override;

    // The user "Maps" made of these tours, each in a folder of its name (tours.dat in this order) and the
    // environment made again on them.
    void WriteTours(const std::vector<TourSpec>& tours);
    // A tour of shared levels in the cache, listed as the downloads.
    void WriteSharedMaps(const std::vector<std::string>& paths);
    // The stub as the main menu's play button opens the browser, on that tour.
    StubBrowser& Open(int32_t tour = 0, BvOnlineView view = BvOnlineViewNone);
    StubBrowser& Stub() { return *m_stub; }

    // One frame of the stub's screen as the coordinator's menu step runs it
    // (MenuFrame): the stub stands in the level browser's slot of the menu
    // manager, and the online menu shows it in the online views.
    void BrowserFrame();
    // A frame with the keys up, then one with them pressed, modifiers held in both.
    void Press(const std::vector<KeKey>& modifiers, KeKey key);
    void Press(KeKey key) { Press({}, key); }
    // Sounds started since the last ask, as "name" per voice, in a fixed order.
    std::vector<std::string> Sounds();

    // The level files of a tour as its tour.dat lists them, and the tours.dat folders.
    static std::vector<std::string> TourLevels(const std::string& folder);
    static std::vector<std::string> ToursDat();
    // The plain lines of a level's score file ("" for none).
    static std::vector<std::string> ScoreLines(const std::string& levelPath);

    std::vector<TourSpec> m_tours;
    std::unique_ptr<StubBrowser> m_stub;

private:
    // The menu manager's own level browser in its slot again, before the stub goes.
    void GiveTheSlotBack();
};

// Every pixel of the picture but its key colour stands at (x, y) of the surface.
bool Shows(const KeSurface& surface, int32_t x, int32_t y, const KeSurface& picture);

} // namespace browsertest
