#pragma once

#include "Environment/BvClientEnvironmentManager.h"

// The environment manager the coordinator holds: the map store with the block
// renderer, as it is.
class OvEnvironmentManager : public BvClientEnvironmentManager {
public:
    explicit OvEnvironmentManager(BvGameLinks& game);
    OvEnvironmentManager(BvGameLinks& game, const BvRenderTarget& target);
};
