#pragma once

#include "Core/BvOnlineView.h"

#include <cstdint>

// The menus' calls into the online menu and its user list, one line each:
// the online menu sits a floor above the menus, so the online floor
// implements these (BvOnlineMenuLinks), the top hands them to every menu
// manager it makes, and the manager lends them to its level browser; tests
// put a recording holder in their place. As it stands, each does what it does
// without an online menu: nothing, or none.
class BvOnlineViewLinks {
public:
    BvOnlineViewLinks() = default;
    BvOnlineViewLinks(const BvOnlineViewLinks&) = delete;
    BvOnlineViewLinks& operator=(const BvOnlineViewLinks&) = delete;
    virtual ~BvOnlineViewLinks() = default;

    // The online menu's view while it is the current screen.
    virtual BvOnlineView View() const { return BvOnlineViewNone; }
    virtual void SetView(BvOnlineView /*view*/) {}
    // The user under the user list's cursor, or -1.
    virtual int32_t ChosenUserId() const { return -1; }
    // The user list's cursor onto the logged-in player's own entry.
    virtual void SelectMyUser() {}
    // The user list asked of the web service again.
    virtual void RefreshUserList() {}
};
