#include "Menus/BvUiContainer.h"

#include "Core/BvPopup.h"
#include "Core/KaAppCommander.h"
#include "Gameplay/BvHighscoresManager.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvScreenId.h"
#include "Menus/BvSplashScreen.h"

BvUiContainer::BvUiContainer() : BvUiContainer(BvMenuDevices::Application()) {}

BvUiContainer::BvUiContainer(const BvMenuDevices& devices)
{
    m_splash = new BvSplashScreen(KaAppCommander::C(), devices);
    m_splash->Init();
    m_menuManager = new BvMenuManager(devices);
    m_highscores = new BvHighscoresManager(m_menuManager, devices);
    m_popup = new BvPopup(devices.target, devices.input, devices.audio);
    m_menuManager->Lend(BvScreenSplash, *m_splash);
    m_menuManager->Lend(BvScreenHighscores, *m_highscores);
}

void BvUiContainer::DeleteMembers()
{
    delete m_splash;
    m_splash = nullptr;
    delete m_menuManager;
    m_menuManager = nullptr;
    delete m_highscores;
    m_highscores = nullptr;
    delete m_popup;
    m_popup = nullptr;
}
