/*
 * Gives a menu manager the functions that build the online screens, and finds the built screens
 * again by their ids. The table holds only function pointers, so asking for it creates no screen.
 */
#include "Online/BvOnlineScreens.h"

#include "Menus/BvMenuManager.h"
#include "Online/BvLoginScreen.h"
#include "Online/BvOnlineMenu.h"
#include "Online/BvOnlineMenuLinks.h"
#include "Online/BvRegisterScreen.h"
#include "Online/BvRulesScreen.h"

namespace {
std::unique_ptr<BvOnlineViewLinks> MakeLinks(const BvMenuManager& menus)
{
    return std::make_unique<BvOnlineMenuLinks>(menus);
}
} // namespace

BvScreenMakers OnlineScreenMakers()
{
    return {.rows = {{BvScreenLogin, &MakeScreen<BvLoginScreen>},
                     {BvScreenRegister, &MakeScreen<BvRegisterScreen>},
                     {BvScreenRules, &MakeRulesScreen},
                     {BvScreenOnlineMenu, &MakeScreen<BvOnlineMenu>}},
            .onlineLinks = &MakeLinks};
}

BvLoginScreen* LoginScreenOf(const BvMenuManager& menus)
{
    // dynamic_cast gives null for a missing screen and for one of another class alike, so one null
    // test covers both.
    return dynamic_cast<BvLoginScreen*>(menus.Screen(BvScreenLogin));
}

BvRegisterScreen* RegisterScreenOf(const BvMenuManager& menus)
{
    return dynamic_cast<BvRegisterScreen*>(menus.Screen(BvScreenRegister));
}

BvOnlineMenu* OnlineMenuOf(const BvMenuManager& menus)
{
    return dynamic_cast<BvOnlineMenu*>(menus.Screen(BvScreenOnlineMenu));
}
