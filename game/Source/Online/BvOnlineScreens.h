#pragma once

#include "Menus/BvScreenMakers.h"

class BvLoginScreen;
class BvMenuManager;
class BvOnlineMenu;
class BvRegisterScreen;

// The online floor's screens as a menu manager runs them: the makers of
// their rows (the login, the registration, the community rules and the
// online menu) and of the menus' links into the online menu, which the top
// hands to every menu manager it makes.
BvScreenMakers OnlineScreenMakers();

// The online screens of a menu manager, none before their rows make them.
BvLoginScreen* LoginScreenOf(const BvMenuManager& menus);
BvRegisterScreen* RegisterScreenOf(const BvMenuManager& menus);
BvOnlineMenu* OnlineMenuOf(const BvMenuManager& menus);
