#include "Gameplay/BvResultsLinks.h"

#include "Menus/BvLevelBrowser.h"
#include "Menus/BvMenuManager.h"
#include "Online/BvOnlineMenu.h"

void BvResultsLinks::SetScreen(int32_t screen)
{
    if (m_menus != nullptr) {
        m_menus->SetCurrentScreen(screen);
    }
}

void BvResultsLinks::ResetBrowserMouse()
{
    if (m_menus != nullptr && m_menus->LevelBrowser() != nullptr) {
        m_menus->LevelBrowser()->ResetMouse();
    }
}

void BvResultsLinks::NextLevel()
{
    if (m_menus != nullptr && m_menus->LevelBrowser() != nullptr) {
        m_menus->LevelBrowser()->NextLevel();
    }
}

bool BvResultsLinks::IsSharedMode() const
{
    return BvLevelBrowser::IsSharedMode();
}

void BvResultsLinks::SetOnlineView(int32_t view)
{
    if (m_menus != nullptr && m_menus->OnlineMenu() != nullptr) {
        m_menus->OnlineMenu()->SetView(view);
    }
}
