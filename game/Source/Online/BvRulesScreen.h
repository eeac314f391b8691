#pragma once

#include "Core/BvMenuDevices.h"

#include <memory>

class BvMenuManager;
class BvMenuScreen;

// The community rules, the same in every language, under a translated
// heading, with one back button to the registration screen that is always
// the focused one.
std::unique_ptr<BvMenuScreen> MakeRulesScreen(BvMenuManager& owner, const BvMenuDevices& devices);
