#pragma once

#include "Core/BvActionMenu.h"
#include "Core/BvMenuDevices.h"
#include "Core/BvMenuScreen.h"
#include "Core/BvScreenId.h"
#include "Menus/BvBrowseArrows.h"
#include "Menus/BvOnlineViewLinks.h"
#include "Menus/BvScreenMakers.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class BvCharacterSelectScreen;
class BvGameLinks;
class BvLevelBrowser;
class BvPartyResultsManager;
class BvTextScreen;
class BvTourEditor;
class BvMenuBackground;
class BvNetworkManager;
class BvPartyMenu;
class BvOptionsScreen;
class KeButtonList;
class KeButtonStyle;
class KeImage;
class KeTextStyle;

// The front end's state machine. Once a frame (in the menus and under the
// results) it draws the background and runs the one screen its current id
// names; screens leave by writing another id, never by calling each other.
// It keeps one slot per screen id, made and kept as that screen's row of its
// table says; the menus' rows take their makers from MenuScreenMakers, the
// rows of the screens above the menus (the online floor's) the makers handed
// to it. The main menu is its own: the logo over the
// background and a column of eight buttons. It also holds the update flags
// that the web-service client sets and the error text of a failed update
// download, shown in the next frame.
class BvMenuManager {
public:
    static constexpr const char* kUpdateDialog = "UPDATE_AVAILABLE";

    // On the running game that it and its screens call, which the top hands
    // it; without makers, without the screens above the menus.
    BvMenuManager(BvGameLinks& game, const BvMenuDevices& devices, const BvScreenMakers& makers = {});
    BvMenuManager(const BvMenuManager&) = delete;
    BvMenuManager& operator=(const BvMenuManager&) = delete;
    ~BvMenuManager();

    // The main menu, the screens made up front and an empty background; BvScreenMainMenu.
    void Init();
    // The frame: a pending download error, the background, then the screen.
    void Run();
    // The main menu's answer to the update popup, its buttons, keys and mouse.
    void HandleMainMenuInput();
    // Forgets the main menu's mouse, for screens that return to it.
    void ResetMouse();
    // Brings the party standings up to date after a party level.
    void ShowPartyResults();
    // The level browser for tour play.
    void StartTourPlay();
    // The first race of a run of random levels.
    void StartRandomLevels() const;
    void ClearBackground();

    // The browse arrows and tour banner of the level browser and the tour editor.
    void DrawTourBanner(int32_t tour) const { m_arrows.DrawTourBanner(tour); }
    static bool HitTourBanner(float x, float y, bool onlyInMouseMode, bool mouseMode)
    {
        return BvBrowseArrows::HitTourBanner(x, y, onlyInMouseMode, mouseMode);
    }
    bool RunTourArrows(int32_t tour, bool tourRowFocused, KeButtonList& list, bool mouseMode, bool& hover) const
    {
        return m_arrows.RunTourArrows(tour, tourRowFocused, list, mouseMode, hover);
    }
    bool RunLevelArrows(int32_t level, bool tourRowFocused, KeButtonList& list, bool mouseMode, bool& hover,
                        bool sharedView) const
    {
        return m_arrows.RunLevelArrows(level, tourRowFocused, list, mouseMode, hover, sharedView);
    }
    static bool HitLeftArrow(bool onlyInMouseMode, bool tourRow, bool mouseMode, float x, float y)
    {
        return BvBrowseArrows::HitLeftArrow(onlyInMouseMode, tourRow, mouseMode, x, y);
    }
    static bool HitRightArrow(bool onlyInMouseMode, bool tourRow, bool mouseMode, float x, float y)
    {
        return BvBrowseArrows::HitRightArrow(onlyInMouseMode, tourRow, mouseMode, x, y);
    }

    // The running game as its screens call it.
    BvGameLinks& RunningGame() const { return m_game; }

    BvScreenId CurrentScreen() const { return m_currentScreen; }
    void SetCurrentScreen(BvScreenId screen) { m_currentScreen = screen; }
    bool UpdateAvailable() const { return m_updateAvailable; }
    void SetUpdateAvailable(bool available) { m_updateAvailable = available; }
    bool UpdateRequired() const { return m_updateRequired; }
    void SetUpdateRequired(bool required) { m_updateRequired = required; }
    const std::string& DownloadError() const { return m_downloadError; }
    // The web-service client of the screens that send requests, which the
    // top hands over whenever it makes or replaces the client or this
    // manager's container; none without one.
    BvNetworkManager* WebClient() const { return m_webClient; }
    void SetWebClient(BvNetworkManager* client) { m_webClient = client; }

    // A screen made elsewhere (the container's splash and highscores) is run in its slot.
    void Lend(BvScreenId screen, BvMenuScreen& object);
    // A test's stand-in run and reached in the slot of any screen in place of
    // the slot's own object, which the slot keeps and takes back when given none.
    void LendForTests(BvScreenId screen, BvMenuScreen* object);
    // Comes to a screen: makes, opens again or makes anew its object as its
    // row says, and makes it the current screen.
    void OpenScreen(BvScreenId screen);
    // Before the login form's frame: the update popup that the login asks
    // for, and the online menu in its place once logged in, in this same
    // frame; true when the online menu took over.
    bool HandOverLogin();

    BvActionMenu& Menu() { return m_menu; }
    // The screens' objects, none before their rows make them.
    BvLevelBrowser* LevelBrowser() const;
    // The browser this manager made, also while a test's stand-in is lent in its slot.
    BvLevelBrowser* OwnLevelBrowser() const;
    BvTourEditor* TourEditor() const;
    BvTextScreen* Credits() const;
    BvCharacterSelectScreen* CharacterSelect() const;
    BvOptionsScreen* OptionsScreen() const;
    BvPartyResultsManager* PartyResults() const;
    BvTextScreen* RulesScreen() const;
    // Any screen's object, for the typed reach of the floors above (Online/BvOnlineScreens.h).
    BvMenuScreen* Screen(BvScreenId screen) const { return Object(screen); }
    // The menus' links into the online menu, which the level browser borrows.
    BvOnlineViewLinks& OnlineLinks() const { return *m_onlineLinks; }
    // The party's menu and state, made on first use.
    BvPartyMenu& PartyMenu();
    BvMenuBackground& Background() const { return *m_background; }
    bool MouseMode() const { return m_mouseMode; }
    const KeImage& Logo() const { return *m_logo; }

private:
    static constexpr size_t kScreenCount = BvScreenCredits + 1;

    // How long a slot's object lives: the screens' rows of the table.
    enum class Lifetime {
        // Made by someone else and lent (the container's screens, the main menu).
        Lent,
        // Made by Init and kept.
        MadeAtStart,
        // Made by the first opening or the first frame shown, and kept.
        MadeOnFirstVisit,
        // Made on the first visit; every later opening opens it again.
        OpenedAgainLater,
        // Made anew at every opening; the old one goes first.
        MadeAtEachOpening,
    };
    // A row's maker is the menus' own (Menus/BvMenuScreenMakers.h) or one
    // handed in; a lent row has none.
    struct Row {
        BvScreenId screen;
        Lifetime lifetime;
        // Shown and answering input while ShowUi is off.
        bool shownWithoutUi;
    };
    // One row per screen id, in the ids' order.
    static const Row kTable[kScreenCount];

    // The main menu as a row of the table: the manager's own frame.
    class MainMenuScreen : public BvMenuScreen {
    public:
        explicit MainMenuScreen(BvMenuManager& menus) : m_menus(menus) {}
        void Run() override { m_menus.RunMainMenu(); }

    private:
        BvMenuManager& m_menus;
    };

    struct Slot {
        std::unique_ptr<BvMenuScreen> owned;
        BvMenuScreen* object = nullptr;
    };

    // Screen ids outside the table have no row and no slot.
    static bool HasRow(BvScreenId screen) { return screen >= 0 && static_cast<size_t>(screen) < kScreenCount; }
    BvMenuScreen* Object(BvScreenId screen) const;
    // The slot's object, made now if its row makes it and it is not made yet.
    BvMenuScreen* Made(BvScreenId screen);
    // Nothing for a row without a maker.
    void Make(BvScreenId screen);
    void TakeMakers(const BvScreenMakers& makers);
    void BuildMainMenu();
    void RunMainMenu();
    void RunScreen(BvScreenId screen);
    void ChooseButton();
    void Navigate();
    void TrackMouse();
    void DownloadUpdate();
    void OpenOnline();
    void OpenParty();
    void Quit() const;

    // The coordinator; not owned.
    BvGameLinks& m_game;
    BvActionMenu m_menu;
    std::unique_ptr<KeImage> m_logo;
    std::unique_ptr<KeTextStyle> m_textStyle;
    std::unique_ptr<KeButtonStyle> m_buttonStyle;
    BvScreenId m_currentScreen = BvScreenMainMenu;
    MainMenuScreen m_mainMenu{*this};
    // The menus' own makers, then those handed in.
    std::array<BvScreenMaker, kScreenCount> m_makers{};
    // Before the slots: the level browser borrows them.
    std::unique_ptr<BvOnlineViewLinks> m_onlineLinks;
    std::array<Slot, kScreenCount> m_slots;
    bool m_mouseMode = false;
    float m_lastMouseX = -1.0f;
    float m_lastMouseY = -1.0f;
    std::unique_ptr<BvMenuBackground> m_background;
    std::string m_downloadError;
    bool m_updateAvailable = false;
    bool m_updateRequired = false;
    // The application's; not owned.
    BvNetworkManager* m_webClient = nullptr;
    BvMenuDevices m_devices;
    BvBrowseArrows m_arrows;
};
