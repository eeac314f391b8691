#include "Menus/BvGameBrowserLinks.h"

#include "Core/BvGameLinks.h"
#include "Core/BvScreenId.h"
#include "Core/KaApp.h"
#include "Core/KaAppCommander.h"
#include "Editor/BvLevelEditor.h"
#include "Gameplay/BvHighscoresManager.h"
#include "Gameplay/OvGameplayManager.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvTourEditor.h"
#include "Menus/BvUiContainer.h"
#include "Web/BvNetworkManager.h"

namespace {
BvNetworkManager* WebClient()
{
    const KaApp* app = KaAppCommander::Game()->App();
    return app != nullptr ? app->WebClient() : nullptr;
}
} // namespace

// ---- The level editor

void BvGameBrowserLinks::PasteCopiedMap()
{
    if (BvLevelEditor* editor = KaAppCommander::Game()->Editor()) {
        editor->PasteCopiedMap();
    }
}

void BvGameBrowserLinks::RestoreBackupMap()
{
    if (BvLevelEditor* editor = KaAppCommander::Game()->Editor()) {
        editor->RestoreBackupMap();
    }
}

bool BvGameBrowserLinks::EditorExists() const
{
    return KaAppCommander::Game()->Editor() != nullptr;
}

// ---- The front end's screens

void BvGameBrowserLinks::OpenTourEditor()
{
    TheMenuManager()->TourEditor()->RefreshWidgets();
    TheMenuManager()->SetCurrentScreen(BvScreenTourEditor);
}

// The current level's best times, which RefreshPreviews has loaded (from the
// cache in BvOnlineViewSharedMaps); its back returns to the view it was opened from.
void BvGameBrowserLinks::OpenHighscores(bool sharedMode, BvOnlineView view)
{
    const BvUiContainer* container = KaAppCommander::Game()->UiContainer();
    BvHighscoresManager* scores = container != nullptr ? container->Highscores() : nullptr;
    if (scores == nullptr) {
        return;
    }
    scores->UpdateTitle();
    scores->SetOpenedFromSharedView(sharedMode, view);
    if (const OvGameplayManager* gameplay = KaAppCommander::Game()->Gameplay()) {
        scores->FillTable(gameplay->GetScoreTable(), gameplay->LastRank(), gameplay->FinalTime());
    }
    TheMenuManager()->SetCurrentScreen(BvScreenHighscores);
}

// ---- The web service

void BvGameBrowserLinks::RequestMaps(int32_t userId)
{
    if (BvNetworkManager* web = WebClient()) {
        web->RequestMaps(userId);
    }
}

void BvGameBrowserLinks::DeleteSharedMap(int32_t mapNumber)
{
    if (BvNetworkManager* web = WebClient()) {
        web->DeleteMap(mapNumber);
    }
}

void BvGameBrowserLinks::SwapSharedMap(int32_t mapNumber, bool forward, bool far)
{
    BvNetworkManager* web = WebClient();
    if (web == nullptr) {
        return;
    }
    if (forward) {
        web->SwapMapForward(mapNumber, far);
    } else {
        web->SwapMapBackward(mapNumber, far);
    }
}

std::string BvGameBrowserLinks::Username() const
{
    const BvNetworkManager* web = WebClient();
    return web != nullptr ? web->GetUsername() : std::string();
}
