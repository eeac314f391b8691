#pragma once

#include <string>

// The heading of the screens that serve every game mode (the level browser,
// the tour editor): the translated name of the coordinator's game mode, the
// party's kind included; empty for a mode that has none.
std::string GameModeTitle();
