#include "Gameplay/BvResultsLinks.h"

#include "Menus/BvLevelBrowser.h"
#include "Menus/BvMenuManager.h"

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
