#pragma once

class BvInputActions;

// What a menu screen looks up through the coordinator.

// Whether the coordinator's input actions report that action in this frame (never without them).
bool MenuAction(bool (BvInputActions::*action)() const);
