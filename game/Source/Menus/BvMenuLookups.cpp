#include "Menus/BvMenuLookups.h"

#include "Core/BvCoordinator.h"
#include "Core/BvInputActions.h"
#include "Core/KaAppCommander.h"

bool MenuAction(bool (BvInputActions::*action)() const)
{
    const BvInputActions* actions = KaAppCommander::C()->InputActions();
    return actions != nullptr && (actions->*action)();
}
