/*
 * Calls the given query on the game's input actions, and answers false when there are none.
 */
#include "Menus/BvMenuLookups.h"

#include "Core/BvGameLinks.h"
#include "Core/BvInputActions.h"
#include "Core/KaAppCommander.h"

bool MenuAction(bool (BvInputActions::*action)() const)
{
    const BvInputActions* actions = KaAppCommander::Game()->InputActions();
    return actions != nullptr && (actions->*action)();
}
