/*
 * Sets up the user list screen purely by the options given to the base constructor; no method is
 * overridden, so every difference lies in these values.
 */
#include "Online/BvAltUserListScreen.h"

#include "Core/BvOnlineView.h"

BvAltUserListScreen::BvAltUserListScreen(BvMenuManager& menus, const BvMenuDevices& devices)
    : BvUserListScreen(menus, devices,
                       {.view = BvOnlineViewAltUserList,
                        .uploadButton = false,
                        .mixedCase = false,
                        .frameRise = 5,
                        .frameHeight = 19,
                        .clearsCache = false})
{
}
