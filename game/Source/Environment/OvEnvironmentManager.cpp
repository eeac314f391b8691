/*
 * Both constructors only pass their arguments on; the class adds no state or behaviour.
 */
#include "Environment/OvEnvironmentManager.h"

OvEnvironmentManager::OvEnvironmentManager(BvGameLinks& game) : BvClientEnvironmentManager(game) {}

OvEnvironmentManager::OvEnvironmentManager(BvGameLinks& game, const BvRenderTarget& target)
    : BvClientEnvironmentManager(game, target)
{
}
