#include "Editor/BvGameEditorRaceLinks.h"

#include "Core/BvGameLinks.h"
#include "Core/KaAppCommander.h"
#include "Environment/OvEnvironmentManager.h"
#include "Gameplay/BvHighscoresManager.h"
#include "Gameplay/Entities/OvPlayer.h"
#include "Gameplay/OvGameplayManager.h"

bool BvGameEditorRaceLinks::ScoreTableEmpty() const
{
    return KaAppCommander::Game()->Gameplay()->GetScoreTable().empty();
}

bool BvGameEditorRaceLinks::ResetScores()
{
    return KaAppCommander::Game()->Gameplay()->ResetScore();
}

void BvGameEditorRaceLinks::CreateEmptyScoreFile()
{
    OvGameplayManager* gameplay = KaAppCommander::Game()->Gameplay();
    gameplay->SetBestTime("");
    gameplay->CreateScoreFile();
}

void BvGameEditorRaceLinks::ApplyPlayerSkin()
{
    OvGameplayManager* gameplay = KaAppCommander::Game()->Gameplay();
    const OvPlayer* player = gameplay->LivePlayer();
    gameplay->ApplySkin(false, player != nullptr ? player->Skin() : 0);
}

void BvGameEditorRaceLinks::StartRace()
{
    KaAppCommander::Game()->Gameplay()->StartRace(true, true);
}

void BvGameEditorRaceLinks::MarkRaceStartedFromEditor()
{
    KaAppCommander::Game()->Gameplay()->SetStartedFromEditor(true);
}

void BvGameEditorRaceLinks::UpdateResultsTitle()
{
    if (BvHighscoresManager* scores = KaAppCommander::Game()->Highscores()) {
        scores->UpdateTitle();
    }
}

const KeSurface* BvGameEditorRaceLinks::PickPicture() const
{
    return KaAppCommander::Game()->Environment()->PickPicture();
}
