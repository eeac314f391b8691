#include "Environment/OvEnvironmentManager.h"

OvEnvironmentManager::OvEnvironmentManager() = default;

OvEnvironmentManager::OvEnvironmentManager(const BvRenderTarget& target) : BvClientEnvironmentManager(target) {}
