// The level browser's ways into the online menu that shows it in BvOnlineViewSharedMaps and
// BvOnlineViewUploadChoice, on the Online floor, which knows the online menu.
#include "Core/BvGameLinks.h"
#include "Core/BvOnlineView.h"
#include "Core/KaAppCommander.h"
#include "Menus/BvLevelBrowser.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvUiContainer.h"
#include "Online/BvOnlineMenu.h"
#include "Online/BvUserListScreen.h"

namespace {
// Looks the menu up afresh on each call, so no pointer is kept; null without a menu manager or
// without its online menu, which the callers below take as nothing to do.
BvOnlineMenu* OnlineMenu()
{
    const BvMenuManager* menus = TheMenuManager();
    return menus != nullptr ? menus->OnlineMenu() : nullptr;
}
} // namespace

void BvLevelBrowser::SetOnlineView(BvOnlineView view)
{
    if (BvOnlineMenu* menu = OnlineMenu()) {
        menu->SetView(view);
    }
}

// Reads the first user list whichever view is showing; -1 stands for no online menu.
int32_t BvLevelBrowser::ChosenUserId() const
{
    const BvOnlineMenu* menu = OnlineMenu();
    return menu != nullptr ? menu->UserList()->SelectedUserId() : -1;
}

void BvLevelBrowser::SelectMyUser()
{
    if (const BvOnlineMenu* menu = OnlineMenu()) {
        menu->UserList()->SelectUser(true);
    }
}

void BvLevelBrowser::RefreshUserList()
{
    if (const BvOnlineMenu* menu = OnlineMenu()) {
        menu->UserList()->Refresh();
    }
}

BvOnlineView BvLevelBrowser::OnlineView()
{
    const BvMenuManager* menus = TheMenuManager();
    // The menu keeps its view after the player leaves it, so the view counts only while that menu
    // is the current screen.
    if (menus == nullptr || menus->CurrentScreen() != BvScreenOnlineMenu || menus->OnlineMenu() == nullptr) {
        return BvOnlineViewNone;
    }
    return menus->OnlineMenu()->View();
}
