#pragma once

#include "Core/BvMenuDevices.h"

#include <memory>

class BvMenuManager;
class BvMenuScreen;

// The game's heading, version and contributors over the dimmed background,
// with one back button to the main menu that is always the focused one.
std::unique_ptr<BvMenuScreen> MakeCreditsScreen(BvMenuManager& owner, const BvMenuDevices& devices);
