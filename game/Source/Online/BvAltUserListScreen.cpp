#include "Online/BvAltUserListScreen.h"

#include "Core/BvOnlineView.h"

BvAltUserListScreen::BvAltUserListScreen(const BvMenuDevices& devices)
    : BvUserListScreen(devices, {.view = BvOnlineViewAltUserList,
                                 .uploadButton = false,
                                 .mixedCase = false,
                                 .frameRise = 5,
                                 .frameHeight = 19,
                                 .clearsCache = false})
{
}
