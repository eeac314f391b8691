#pragma once

#include "Online/BvUserListScreen.h"

// The online menu's second user list (BvOnlineViewAltUserList): the user list without its
// upload button, drawn without mixed case and with a flatter selection frame;
// choosing a user only requests that user's levels. Its refresh asks for the
// list, whose reply fills the first user list.
class BvAltUserListScreen : public BvUserListScreen {
public:
    BvAltUserListScreen(BvMenuManager& menus, const BvMenuDevices& devices);
};
