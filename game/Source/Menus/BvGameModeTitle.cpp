#include "Menus/BvGameModeTitle.h"

#include "Core/BvGameLinks.h"
#include "Core/BvGameMode.h"
#include "Core/BvLine.h"
#include "Core/BvPartyMode.h"
#include "Core/KaAppCommander.h"

std::string GameModeTitle()
{
    const BvGameLinks* game = KaAppCommander::Game();
    switch (game->GameMode()) {
    case BvGameModeNormal: return LineText(BvLine::Play);
    case BvGameModeParty: return LineText(game->PartyKind() == BvPartyVersus ? BvLine::Versus : BvLine::Marathon);
    case BvGameModeNetwork: return LineText(BvLine::NetworkRace);
    case BvGameModeRandomLevels: return LineText(BvLine::RandomLevels);
    default: return "";
    }
}
