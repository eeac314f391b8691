// The menu manager's online screens: their rows' makers and its typed
// reach to them, on the Online floor, which knows their classes.
#include "Menus/BvMenuManager.h"

#include "Online/BvLoginScreen.h"
#include "Online/BvOnlineMenu.h"
#include "Online/BvRegisterScreen.h"
#include "Online/BvRulesScreen.h"

// The screen keeps the owner's address as a plain pointer, so the manager must outlive the screen
// it makes.
std::unique_ptr<BvMenuScreen> BvMenuManager::MakeLogin(BvMenuManager& owner, const BvMenuDevices& devices)
{
    return std::make_unique<BvLoginScreen>(&owner, devices);
}

std::unique_ptr<BvMenuScreen> BvMenuManager::MakeRegister(BvMenuManager& owner, const BvMenuDevices& devices)
{
    return std::make_unique<BvRegisterScreen>(&owner, devices);
}

// Leaves the making to a free function, so only that function settles which class the rules screen
// has.
std::unique_ptr<BvMenuScreen> BvMenuManager::MakeRules(BvMenuManager& owner, const BvMenuDevices& devices)
{
    return MakeRulesScreen(owner, devices);
}

std::unique_ptr<BvMenuScreen> BvMenuManager::MakeOnlineMenu(BvMenuManager& owner, const BvMenuDevices& devices)
{
    return std::make_unique<BvOnlineMenu>(&owner, devices);
}

// The cast is unchecked: it relies on the object under BvScreenLogin being the one MakeLogin
// builds. Null passes through as null, so callers must test for it.
BvLoginScreen* BvMenuManager::LoginScreen() const
{
    return static_cast<BvLoginScreen*>(Object(BvScreenLogin));
}

BvRegisterScreen* BvMenuManager::RegisterScreen() const
{
    return static_cast<BvRegisterScreen*>(Object(BvScreenRegister));
}

BvOnlineMenu* BvMenuManager::OnlineMenu() const
{
    return static_cast<BvOnlineMenu*>(Object(BvScreenOnlineMenu));
}

// Const because the view belongs to the online menu, not the manager; without that menu the
// request is dropped.
void BvMenuManager::SetOnlineView(BvOnlineView view) const
{
    if (BvOnlineMenu* menu = OnlineMenu()) {
        menu->SetView(view);
    }
}
