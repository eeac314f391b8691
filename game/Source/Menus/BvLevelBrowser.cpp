#include "Menus/BvLevelBrowser.h"

#include "App/KeRandom.h"
#include "Core/BvAppState.h"
#include "Core/BvCoordinator.h"
#include "Core/BvGameMode.h"
#include "Core/KaApp.h"
#include "Core/KaAppCommander.h"
#include "Environment/OvEnvironmentManager.h"
#include "Gameplay/OvGameplayManager.h"

namespace {
constexpr float kIntroZoom = 7.0f;
} // namespace

BvLevelBrowser::BvLevelBrowser(const BvMenuDevices& devices) : m_devices(devices) {}

void BvLevelBrowser::Run()
{
    // The browser's screen (views, previews, action menus and input) joins here.
}

bool BvLevelBrowser::StartSession(bool replay)
{
    BvCoordinator* coordinator = KaAppCommander::C();
    coordinator->App()->SetAppState(BvAppStateRace);
    switch (coordinator->GameMode()) {
    case BvGameModeNormal:
        coordinator->ReplaceGameplay();
        coordinator->Gameplay()->StartRace(!replay, true);
        break;
    case BvGameModeRandomLevels: StartRandomLevel(replay); break;
    case BvGameModeParty:
        coordinator->Environment()->SetCameraZoom(kIntroZoom);
        coordinator->ReplaceGameplay();
        // The party's turn (its level list, the Marathon level, the turn prompt) joins here with the party menu.
        break;
    default:
        // A network race is started by the multiplayer client itself; should
        // anything come here, it races on a fresh manager, never a deleted one.
        coordinator->ReplaceGameplay();
        coordinator->Gameplay()->StartRace(false, true);
        break;
    }
    return true;
}

// One time in three a new level takes the other size; a replay races the
// level the environment holds, as it is.
void BvLevelBrowser::StartRandomLevel(bool replay)
{
    OvEnvironmentManager& environment = *KaAppCommander::C()->Environment();
    if (!replay) {
        if (KeRand() % 3 == 0) {
            environment.SetBlockSize(environment.BlockSize() == 32 ? 64 : 32);
        }
        environment.GenerateLevel();
    }
    KaAppCommander::C()->ReplaceGameplay();
    KaAppCommander::C()->Gameplay()->StartRace(false, true);
}

void BvLevelBrowser::OpenEditor()
{
    BvCoordinator* coordinator = KaAppCommander::C();
    // The editor's camera and its first pick picture need both.
    coordinator->Environment()->UpdateProjection();
    coordinator->Environment()->SetMapChanged(true);
    coordinator->App()->SetAppState(BvAppStateLevelEditor);
}
