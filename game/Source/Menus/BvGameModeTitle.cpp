#include "Menus/BvGameModeTitle.h"

#include "Core/BvCoordinator.h"
#include "Core/BvGameMode.h"
#include "Core/BvTranslationTable.h"
#include "Core/KaAppCommander.h"

#include <cstdint>

namespace {
constexpr int32_t kVersus = 0;
} // namespace

std::string GameModeTitle()
{
    const BvCoordinator* coordinator = KaAppCommander::C();
    const BvTranslationTable& lines = *coordinator->Translations();
    switch (coordinator->GameMode()) {
    case BvGameModeNormal: return lines.GetTranslation(27);
    case BvGameModeParty: return lines.GetTranslation(coordinator->PartyKind() == kVersus ? 28 : 29);
    case BvGameModeNetwork: return lines.GetTranslation(30);
    case BvGameModeRandomLevels: return lines.GetTranslation(167);
    default: return "";
    }
}
