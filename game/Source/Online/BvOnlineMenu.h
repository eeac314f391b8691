#pragma once

#include "Core/BvActionMenu.h"
#include "Core/BvMenuDevices.h"
#include "Core/BvMenuScreen.h"
#include "Core/BvOnlineView.h"
#include "Core/BvScreenPointer.h"

#include <cstdint>
#include <memory>

class BvAltUserListScreen;
class BvMenuManager;
class BvUserListScreen;
class KeButtonStyle;
class KeText;
class KeTextStyle;

// BvScreenOnlineMenu, the hub of a logged-in player: the shared-level user list, two
// items shown disabled, log-out and the way back to the main menu. It owns
// the user lists and runs whatever its view names (its own menu, a user
// list, or the menu manager's level browser on shared or own levels); the
// screens shown in the other views take their own input and write the view
// back. Made once by the menu manager and kept, so the view survives visits.
class BvOnlineMenu : public BvMenuScreen {
public:
    BvOnlineMenu(BvMenuManager* owner, const BvMenuDevices& devices);
    BvOnlineMenu(const BvOnlineMenu&) = delete;
    BvOnlineMenu& operator=(const BvOnlineMenu&) = delete;
    ~BvOnlineMenu();

    // The texts, the menu with its first item selected, BvOnlineViewMenu.
    void Init();
    // Once a frame while BvScreenOnlineMenu is current: the current view's screen.
    // Nothing under the results, nor while ShowUi is off.
    void Run() override;
    // The menu view's input: popup, items, up and down, the pointer.
    void Update();

    BvOnlineView View() const { return m_view; }
    void SetView(BvOnlineView view) { m_view = view; }
    BvActionMenu& Menu() { return m_menu; }
    BvUserListScreen* UserList() const { return m_userList.get(); }
    BvAltUserListScreen* AltUserList() const { return m_altUserList.get(); }

private:
    void Draw();
    bool ChooseItem();
    void LogOut();

    BvActionMenu m_menu;
    BvMenuManager* m_owner;
    BvMenuDevices m_devices;
    std::unique_ptr<KeTextStyle> m_buttonLabelStyle;
    std::unique_ptr<KeButtonStyle> m_buttonStyle;
    std::unique_ptr<KeText> m_heading;
    std::unique_ptr<KeText> m_subheading;
    BvOnlineView m_view = BvOnlineViewMenu;
    std::unique_ptr<BvUserListScreen> m_userList;
    std::unique_ptr<BvAltUserListScreen> m_altUserList;
    BvScreenPointer m_pointer;
};
