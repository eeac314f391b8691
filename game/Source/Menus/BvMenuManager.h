#pragma once

#include "Menus/BvActionMenu.h"
#include "Menus/BvBrowseArrows.h"
#include "Menus/BvMenuDevices.h"
#include "Menus/BvScreenId.h"

#include <cstdint>
#include <memory>
#include <string>

class BvCharacterSelectScreen;
class BvCreditsScreen;
class BvLevelBrowser;
class BvLoginScreen;
class BvOnlineMenu;
class BvPartyResultsManager;
class BvRegisterScreen;
class BvRulesScreen;
class BvTourEditor;
class BvMenuBackground;
class BvPartyMenu;
class BvOptionsScreen;
class BvPopup;
class KeButtonList;
class KeButtonStyle;
class KeImage;
class KeTextStyle;

// The front end's state machine. Once a frame (in the menus and under the
// results) it draws the background and runs the one screen its current id
// names; screens leave by writing another id, never by calling each other.
// The main menu is its own: the logo over the background and a column of
// eight buttons. It also holds the update flags that the web-service client
// sets and the error text of a failed update download, shown in the next frame.
class BvMenuManager {
public:
    static constexpr const char* kUpdateDialog = "UPDATE_AVAILABLE";

    // On the application's screen, input and audio.
    BvMenuManager();
    explicit BvMenuManager(const BvMenuDevices& devices);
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
    void StartRandomLevels();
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

    BvScreenId CurrentScreen() const { return m_currentScreen; }
    void SetCurrentScreen(BvScreenId screen) { m_currentScreen = screen; }
    bool UpdateAvailable() const { return m_updateAvailable; }
    void SetUpdateAvailable(bool available) { m_updateAvailable = available; }
    bool UpdateRequired() const { return m_updateRequired; }
    void SetUpdateRequired(bool required) { m_updateRequired = required; }
    const std::string& DownloadError() const { return m_downloadError; }
    void SetDownloadError(std::string text) { m_downloadError = std::move(text); }

    BvActionMenu& Menu() { return m_menu; }
    BvLevelBrowser* LevelBrowser() const { return m_levelBrowser.get(); }
    BvTourEditor* TourEditor() const { return m_tourEditor.get(); }
    BvCreditsScreen* Credits() const { return m_credits.get(); }
    // Made on the first visit, reset on later ones.
    BvCharacterSelectScreen* CharacterSelect() const { return m_characterSelect.get(); }
    // Made anew at every opening.
    BvOptionsScreen* OptionsScreen() const { return m_options.get(); }
    // Made by the first ShowPartyResults; none before.
    BvPartyResultsManager* PartyResults() const { return m_partyResults.get(); }
    // Made together by the first press of the online button; none before.
    BvLoginScreen* LoginScreen() const { return m_login.get(); }
    BvRegisterScreen* RegisterScreen() const { return m_register.get(); }
    BvOnlineMenu* OnlineMenu() const { return m_onlineMenu.get(); }
    // Made on the first visit of the rules screen.
    BvRulesScreen* RulesScreen() const { return m_rules.get(); }
    // The party's menu and state, made on first use.
    BvPartyMenu& PartyMenu();
    BvMenuBackground& Background() const { return *m_background; }
    bool MouseMode() const { return m_mouseMode; }
    const KeImage& Logo() const { return *m_logo; }

private:
    void BuildMainMenu();
    void RunMainMenu();
    void RunScreen(BvScreenId screen);
    void RunLogin();
    void RunRules();
    void ChooseButton();
    void Navigate();
    void TrackMouse();
    void DownloadUpdate();
    void OpenOnline();
    void OpenParty();
    void OpenCharacterSelect();
    void OpenOptions();
    void OpenCredits();
    void Quit() const;
    static BvPopup& Popup();

    BvActionMenu m_menu;
    std::unique_ptr<KeImage> m_logo;
    std::unique_ptr<KeTextStyle> m_textStyle;
    std::unique_ptr<KeButtonStyle> m_buttonStyle;
    BvScreenId m_currentScreen = BvScreenMainMenu;
    std::unique_ptr<BvCreditsScreen> m_credits;
    std::unique_ptr<BvCharacterSelectScreen> m_characterSelect;
    std::unique_ptr<BvOptionsScreen> m_options;
    std::unique_ptr<BvPartyResultsManager> m_partyResults;
    std::unique_ptr<BvLevelBrowser> m_levelBrowser;
    std::unique_ptr<BvTourEditor> m_tourEditor;
    std::unique_ptr<BvLoginScreen> m_login;
    std::unique_ptr<BvRegisterScreen> m_register;
    std::unique_ptr<BvRulesScreen> m_rules;
    std::unique_ptr<BvPartyMenu> m_partyMenu;
    std::unique_ptr<BvOnlineMenu> m_onlineMenu;
    bool m_mouseMode = false;
    float m_lastMouseX = -1.0f;
    float m_lastMouseY = -1.0f;
    std::unique_ptr<BvMenuBackground> m_background;
    std::string m_downloadError;
    bool m_updateAvailable = false;
    bool m_updateRequired = false;
    BvMenuDevices m_devices;
    BvBrowseArrows m_arrows;
};
