#include "Gameplay/OvGameplayManager.h"

OvGameplayManager::OvGameplayManager() = default;
