#pragma once

class KeSurface;

// The level editor's calls into the race and what the race stands on: the
// current level's score table and score file, the player's skin, the race
// itself, the results screen's title and the 3D view's cell-identification
// picture, one line each. The running game's answer is
// BvGameEditorRaceLinks, which the top hands to every editor it makes; tests put a
// recording holder in its place. As it stands, each does what it does
// without a race: nothing, or none.
class BvEditorRaceLinks {
public:
    BvEditorRaceLinks() = default;
    BvEditorRaceLinks(const BvEditorRaceLinks&) = delete;
    BvEditorRaceLinks& operator=(const BvEditorRaceLinks&) = delete;
    virtual ~BvEditorRaceLinks() = default;

    // The table of best times for the current level is empty.
    virtual bool ScoreTableEmpty() const { return true; }
    // Rewrites the current level's score file without times or recording;
    // false when it was not written.
    virtual bool ResetScores() { return false; }
    // No best time, and a new empty score file for the current level.
    virtual void CreateEmptyScoreFile() {}
    // The first player's skin on the race (enemy textures off).
    virtual void ApplyPlayerSkin() {}
    // The countdown of a race on the current level, with intro and countdown.
    virtual void StartRace() {}
    virtual void MarkRaceStartedFromEditor() {}
    virtual void UpdateResultsTitle() {}
    // None before the first.
    virtual const KeSurface* PickPicture() const { return nullptr; }
};
