#pragma once

#include "Editor/BvEditorRaceLinks.h"

class BvHighscoresManager;
class OvEnvironmentManager;
class OvGameplayManager;

// The running game's answer to the level editor's calls into the race: the
// gameplay manager, the front end's highscores screen (none before there is
// one) and the environment's pick picture. The top hands its editor a new one
// whenever one of them is made or replaced.
class BvGameEditorRaceLinks : public BvEditorRaceLinks {
public:
    BvGameEditorRaceLinks(OvGameplayManager* gameplay, BvHighscoresManager* highscores,
                          const OvEnvironmentManager* environment)
        : m_gameplay(gameplay), m_highscores(highscores), m_environment(environment)
    {
    }

    bool ScoreTableEmpty() const override;
    bool ResetScores() override;
    void CreateEmptyScoreFile() override;
    void ApplyPlayerSkin() override;
    void StartRace() override;
    void MarkRaceStartedFromEditor() override;
    void UpdateResultsTitle() override;
    const KeSurface* PickPicture() const override;

private:
    // The coordinator's and the front end's; not owned.
    OvGameplayManager* m_gameplay;
    BvHighscoresManager* m_highscores;
    const OvEnvironmentManager* m_environment;
};
