#pragma once

#include "Core/BvMenuDevices.h"
#include "Menus/BvScreenMakers.h"

#include <memory>

class BvGameLinks;
class BvHighscoresManager;
class BvMenuManager;
class BvPopup;
class BvSplashScreen;

// The front end's holder, kept by the coordinator: the splash screen, the
// menu manager, the highscores screen and the game's one popup, made in that
// order and owned by it. Its screens go in the order they were made, the popup
// last, since a screen may still reach it while it goes. A container is
// replaced while its screens are still running (the options screen's save), so
// the coordinator keeps the old one until that frame is over.
class BvUiContainer {
public:
    // On the running game that its screens call, which the top hands it; the
    // makers of the screens above the menus go to its menu manager.
    BvUiContainer(BvGameLinks& game, const BvMenuDevices& devices, const BvScreenMakers& makers = {});
    BvUiContainer(const BvUiContainer&) = delete;
    BvUiContainer& operator=(const BvUiContainer&) = delete;
    ~BvUiContainer();

    BvSplashScreen* Splash() const { return m_splash.get(); }
    BvMenuManager* MenuManager() const { return m_menuManager.get(); }
    BvHighscoresManager* Highscores() const { return m_highscores.get(); }
    BvPopup* Popup() const { return m_popup.get(); }

    // What the player was doing in the container this one replaces, kept: the
    // browser's tour and level and its clipboard, and the name last typed
    // for a best time.
    void KeepRunOf(const BvUiContainer& old);

private:
    std::unique_ptr<BvSplashScreen> m_splash;
    std::unique_ptr<BvMenuManager> m_menuManager;
    std::unique_ptr<BvHighscoresManager> m_highscores;
    std::unique_ptr<BvPopup> m_popup;
};
