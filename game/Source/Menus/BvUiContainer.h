#pragma once

#include "Menus/BvMenuDevices.h"

class BvHighscoresManager;
class BvMenuManager;
class BvPopup;
class BvSplashScreen;

// The front end's holder, kept by the coordinator: the splash screen, the
// menu manager, the highscores screen and the game's one popup, made in that
// order. Deleting the holder leaves its members alone: a container is
// replaced while its screens are still running (the options screen's save),
// so the owner deletes them with DeleteMembers once that frame is over.
class BvUiContainer {
public:
    // On the application's screen, input and audio.
    BvUiContainer();
    explicit BvUiContainer(const BvMenuDevices& devices);
    BvUiContainer(const BvUiContainer&) = delete;
    BvUiContainer& operator=(const BvUiContainer&) = delete;
    ~BvUiContainer() = default;

    BvSplashScreen* Splash() const { return m_splash; }
    BvMenuManager* MenuManager() const { return m_menuManager; }
    BvHighscoresManager* Highscores() const { return m_highscores; }
    BvPopup* Popup() const { return m_popup; }

    void DeleteMembers();

private:
    BvSplashScreen* m_splash = nullptr;
    BvMenuManager* m_menuManager = nullptr;
    BvHighscoresManager* m_highscores = nullptr;
    BvPopup* m_popup = nullptr;
};
