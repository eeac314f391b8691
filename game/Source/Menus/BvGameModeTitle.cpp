#include "Menus/BvGameModeTitle.h"

#include "Core/BvCoordinator.h"
#include "Core/BvGameMode.h"
#include "Core/BvLine.h"
#include "Core/BvPartyMode.h"
#include "Core/KaAppCommander.h"

std::string GameModeTitle()
{
    const BvCoordinator* coordinator = KaAppCommander::C();
    switch (coordinator->GameMode()) {
    case BvGameModeNormal: return LineText(BvLine::Play);
    case BvGameModeParty:
        return LineText(coordinator->PartyKind() == BvPartyVersus ? BvLine::Versus : BvLine::Marathon);
    case BvGameModeNetwork: return LineText(BvLine::NetworkRace);
    case BvGameModeRandomLevels: return LineText(BvLine::RandomLevels);
    default: return "";
    }
}
