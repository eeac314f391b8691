#pragma once

#include <string>

struct BvSession;

// The heading of the screens that serve every game mode (the level browser,
// the tour editor): the translated name of the session's game mode, the
// party's kind included; empty for a mode that has none.
std::string GameModeTitle(const BvSession& session);
