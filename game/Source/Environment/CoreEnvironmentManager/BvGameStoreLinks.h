#pragma once

#include "Environment/CoreEnvironmentManager/BvStoreLinks.h"

// The running game's answer to the map store's calls: a notice goes to the
// game's popup (printed until there is one, as in a tool), a sound plays
// through the application's audio manager, and neither does anything else
// without a game.
class BvGameStoreLinks : public BvStoreLinks {
public:
    void ShowNotice(const std::string& message, const std::string& title) override;
    void PlaySound(const std::string& name, float volume) override;
};
