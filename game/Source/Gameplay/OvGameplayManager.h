#pragma once

#include "Gameplay/BvClientGameplayManager.h"

// The gameplay manager the coordinator creates, holds and deletes, as it is.
class OvGameplayManager final : public BvClientGameplayManager {
public:
    OvGameplayManager();
};
