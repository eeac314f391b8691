#include "Menus/BvMenuLookups.h"

#include "Core/BvCoordinator.h"
#include "Core/BvInputActions.h"
#include "Core/BvTranslationTable.h"
#include "Core/KaAppCommander.h"

std::string MenuLine(int32_t n)
{
    return KaAppCommander::C()->Translations()->GetTranslation(n);
}

bool MenuAction(bool (BvInputActions::*action)() const)
{
    const BvInputActions* actions = KaAppCommander::C()->InputActions();
    return actions != nullptr && (actions->*action)();
}
