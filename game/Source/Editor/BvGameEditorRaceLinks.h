#pragma once

#include "Editor/BvEditorRaceLinks.h"

// The running game's answer to the level editor's calls into the race: the
// coordinator's gameplay manager and highscores screen, and its
// environment's pick picture.
class BvGameEditorRaceLinks : public BvEditorRaceLinks {
public:
    bool ScoreTableEmpty() const override;
    bool ResetScores() override;
    void CreateEmptyScoreFile() override;
    void ApplyPlayerSkin() override;
    void StartRace() override;
    void MarkRaceStartedFromEditor() override;
    void UpdateResultsTitle() override;
    const KeSurface* PickPicture() const override;
};
