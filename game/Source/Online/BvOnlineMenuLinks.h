#pragma once

#include "Menus/BvOnlineViewLinks.h"

class BvMenuManager;

// The online menu's answer to the menus' calls into it, for the online menu
// of one menu manager; each does nothing (or answers none) while that menu
// manager has not made its online menu.
class BvOnlineMenuLinks : public BvOnlineViewLinks {
public:
    explicit BvOnlineMenuLinks(const BvMenuManager& menus) : m_menus(menus) {}

    BvOnlineView View() const override;
    void SetView(BvOnlineView view) override;
    int32_t ChosenUserId() const override;
    void SelectMyUser() override;
    void RefreshUserList() override;

private:
    // The menu manager's that holds these links; not owned.
    const BvMenuManager& m_menus;
};
