#include "Menus/BvGameModeTitle.h"

#include "Core/BvCoordinator.h"
#include "Core/BvGameMode.h"
#include "Core/BvPartyMode.h"
#include "Core/BvTranslationTable.h"
#include "Core/KaAppCommander.h"

std::string GameModeTitle()
{
    const BvCoordinator* coordinator = KaAppCommander::C();
    const BvTranslationTable& lines = *coordinator->Translations();
    switch (coordinator->GameMode()) {
    case BvGameModeNormal: return lines.GetTranslation(27);
    case BvGameModeParty: return lines.GetTranslation(coordinator->PartyKind() == BvPartyVersus ? 28 : 29);
    case BvGameModeNetwork: return lines.GetTranslation(30);
    case BvGameModeRandomLevels: return lines.GetTranslation(167);
    default: return "";
    }
}
