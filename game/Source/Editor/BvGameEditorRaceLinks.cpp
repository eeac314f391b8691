/*
 * Forwards the editor's race calls to the gameplay manager, the highscores screen and the
 * environment. Only the highscores screen may be null; the other two are used unchecked and must
 * outlive their use here.
 */
#include "Editor/BvGameEditorRaceLinks.h"

#include "Environment/OvEnvironmentManager.h"
#include "Gameplay/BvHighscoresManager.h"
#include "Gameplay/Entities/OvPlayer.h"
#include "Gameplay/OvGameplayManager.h"

bool BvGameEditorRaceLinks::ScoreTableEmpty() const
{
    return m_gameplay->GetScoreTable().empty();
}

bool BvGameEditorRaceLinks::ResetScores()
{
    return m_gameplay->ResetScore();
}

void BvGameEditorRaceLinks::CreateEmptyScoreFile()
{
    // The old best time is cleared before the new score file is created.
    m_gameplay->SetBestTime("");
    m_gameplay->CreateScoreFile();
}

void BvGameEditorRaceLinks::ApplyPlayerSkin()
{
    // Without a live player, skin 0 is applied.
    const OvPlayer* player = m_gameplay->LivePlayer();
    m_gameplay->ApplySkin(false, player != nullptr ? player->Skin() : 0);
}

void BvGameEditorRaceLinks::StartRace()
{
    m_gameplay->StartRace(true, true);
}

void BvGameEditorRaceLinks::MarkRaceStartedFromEditor()
{
    m_gameplay->SetStartedFromEditor(true);
}

void BvGameEditorRaceLinks::UpdateResultsTitle()
{
    if (m_highscores != nullptr) {
        m_highscores->UpdateTitle();
    }
}

const KeSurface* BvGameEditorRaceLinks::PickPicture() const
{
    return m_environment->PickPicture();
}
