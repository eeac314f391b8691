/*
 * Turns the session's game mode into a heading in the current language; within party mode, any
 * kind other than versus is titled as marathon.
 */
#include "Menus/BvGameModeTitle.h"

#include "Core/BvGameMode.h"
#include "Core/BvLine.h"
#include "Core/BvPartyMode.h"
#include "Core/BvSession.h"

std::string GameModeTitle(const BvSession& session)
{
    switch (session.gameMode) {
    case BvGameModeNormal: return LineText(BvLine::Play);
    case BvGameModeParty: return LineText(session.partyKind == BvPartyVersus ? BvLine::Versus : BvLine::Marathon);
    case BvGameModeNetwork: return LineText(BvLine::NetworkRace);
    case BvGameModeRandomLevels: return LineText(BvLine::RandomLevels);
    default: return "";
    }
}
