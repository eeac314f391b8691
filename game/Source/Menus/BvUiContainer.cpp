/*
 * Builds the front end in dependency order, lends two of its screens to the menu manager, and
 * hands the player's state from a replaced container to its successor.
 */
#include "Menus/BvUiContainer.h"

#include "Core/BvGameLinks.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenId.h"
#include "Forms/KeTextInput.h"
#include "Gameplay/BvHighscoresManager.h"
#include "Menus/BvLevelBrowser.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvMenuResultsLinks.h"
#include "Menus/BvSplashScreen.h"

BvUiContainer::BvUiContainer(BvGameLinks& game, const BvMenuDevices& devices, const BvScreenMakers& makers)
{
    m_splash = std::make_unique<BvSplashScreen>(&game, devices);
    m_splash->Init();
    m_menuManager = std::make_unique<BvMenuManager>(game, devices, makers);
    // The results links take a reference to the menu manager, so it has to exist by now.
    m_highscores =
        std::make_unique<BvHighscoresManager>(game, std::make_unique<BvMenuResultsLinks>(*m_menuManager), devices);
    m_popup = std::make_unique<BvPopup>(devices.target, devices.input, devices.audio);
    m_menuManager->Lend(BvScreenSplash, *m_splash);
    m_menuManager->Lend(BvScreenHighscores, *m_highscores);
}

BvUiContainer::~BvUiContainer()
{
    // Reset by hand because members are otherwise destroyed in reverse order of declaration, which
    // would take the popup first.
    m_splash.reset();
    m_menuManager.reset();
    m_highscores.reset();
    m_popup.reset();
}

// Both containers must be alive here, so the call comes before the old one is let go.
void BvUiContainer::KeepRunOf(const BvUiContainer& old)
{
    m_menuManager->LevelBrowser()->KeepRunOf(*old.m_menuManager->LevelBrowser());
    m_highscores->NameInput().SetText(old.m_highscores->NameInput().Text());
}
