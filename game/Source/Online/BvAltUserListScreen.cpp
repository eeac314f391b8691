#include "Online/BvAltUserListScreen.h"

BvAltUserListScreen::BvAltUserListScreen(const BvMenuDevices& devices)
    : BvUserListScreen(devices, {.view = 5,
                                 .uploadButton = false,
                                 .mixedCase = false,
                                 .frameRise = 5,
                                 .frameHeight = 19,
                                 .clearsCache = false})
{
}
