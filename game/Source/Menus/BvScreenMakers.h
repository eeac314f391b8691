#pragma once

#include "Core/BvMenuDevices.h"
#include "Core/BvMenuScreen.h"
#include "Core/BvScreenId.h"

#include <memory>
#include <vector>

class BvMenuManager;
class BvOnlineViewLinks;

// Makes the object of one screen id's row for the menu manager that runs it.
using BvScreenMaker = std::unique_ptr<BvMenuScreen> (*)(BvMenuManager& owner, const BvMenuDevices& devices);

// The maker of a screen that is made on its owner and devices alone.
template <typename Screen>
std::unique_ptr<BvMenuScreen> MakeScreen(BvMenuManager& owner, const BvMenuDevices& devices)
{
    return std::make_unique<Screen>(&owner, devices);
}

// What the menu manager is handed for the screens of the floors above the
// menus, which it cannot name: the maker of each of their rows by screen id,
// and the menus' links into the online menu. The top hands the online
// floor's (OnlineScreenMakers); without them those rows make nothing and the
// links do nothing.
struct BvScreenMakers {
    struct Row {
        BvScreenId screen;
        BvScreenMaker make;
    };
    std::vector<Row> rows;
    std::unique_ptr<BvOnlineViewLinks> (*onlineLinks)(const BvMenuManager& menus) = nullptr;
};
