/*
 * Forwards each call to the online menu, or to its first user list, after looking the menu up
 * again through the manager, so no pointer to it is held between calls.
 */
#include "Online/BvOnlineMenuLinks.h"

#include "Core/BvScreenId.h"
#include "Menus/BvMenuManager.h"
#include "Online/BvOnlineMenu.h"
#include "Online/BvOnlineScreens.h"
#include "Online/BvUserListScreen.h"

BvOnlineView BvOnlineMenuLinks::View() const
{
    const BvOnlineMenu* menu = OnlineMenuOf(m_menus);
    // The menu's view outlasts a visit, so it is reported only while its screen is current.
    if (menu == nullptr || m_menus.CurrentScreen() != BvScreenOnlineMenu) {
        return BvOnlineViewNone;
    }
    return menu->View();
}

void BvOnlineMenuLinks::SetView(BvOnlineView view)
{
    if (BvOnlineMenu* menu = OnlineMenuOf(m_menus)) {
        menu->SetView(view);
    }
}

int32_t BvOnlineMenuLinks::ChosenUserId() const
{
    const BvOnlineMenu* menu = OnlineMenuOf(m_menus);
    return menu != nullptr ? menu->UserList()->SelectedUserId() : -1;
}

void BvOnlineMenuLinks::SelectMyUser()
{
    if (const BvOnlineMenu* menu = OnlineMenuOf(m_menus)) {
        menu->UserList()->SelectUser(true);
    }
}

void BvOnlineMenuLinks::RefreshUserList()
{
    if (const BvOnlineMenu* menu = OnlineMenuOf(m_menus)) {
        menu->UserList()->Refresh();
    }
}
