#pragma once

#include <cstdint>
#include <string>

class BvInputActions;

// What a menu screen looks up through the coordinator.

// Text line n of the current language.
std::string MenuLine(int32_t n);
// Whether the coordinator's input actions report that action in this frame (never without them).
bool MenuAction(bool (BvInputActions::*action)() const);
