#pragma once

#include "Editor/BvEditorRaceLinks.h"
#include "Editor/BvLevelEditor.h"
#include "Environment/CoreEnvironmentManager/BvTileCode.h"
#include "Menus/BvMenuEditorLinks.h"
#include "game/Menus/MenuScreenFixture.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class KeSurface;

namespace editortest {

// The menus' links to the level browser, writing each call down first in
// calls; the browser's caption is only written down.
class RecordingEditorLinks : public BvMenuEditorLinks {
public:
    RecordingEditorLinks(std::vector<std::string>& calls, BvLevelBrowser& browser)
        : BvMenuEditorLinks(browser), m_calls(calls)
    {
    }

    void SetBrowserBusy(bool busy) override;
    void BrowserSelectTour(int32_t tour) override;
    void BrowserRefreshPreviews(int32_t level) override;
    void RefreshBrowserCaption() override { m_calls.emplace_back("RefreshCaption"); }

private:
    std::vector<std::string>& m_calls;
};

class RecordingEditor;

// The race, the results screen and the pick picture of a recording editor,
// writing each call down in its calls and answering with its score table and
// pick picture.
class RecordingRaceLinks : public BvEditorRaceLinks {
public:
    explicit RecordingRaceLinks(RecordingEditor& editor) : m_editor(editor) {}

    bool ScoreTableEmpty() const override;
    bool ResetScores() override;
    void CreateEmptyScoreFile() override;
    void ApplyPlayerSkin() override;
    void StartRace() override;
    void MarkRaceStartedFromEditor() override;
    void UpdateResultsTitle() override;
    const KeSurface* PickPicture() const override;

private:
    RecordingEditor& m_editor;
};

// An editor that writes down its calls into the race, the level browser and
// the results screen (the browser's copy mode and level loads still reach it), with a score table and a pick picture
// the test sets.
class RecordingEditor : public BvLevelEditor {
public:
    RecordingEditor(BvGameLinks& game, const BvMenuDevices& devices, BvLevelBrowser& browser)
        : BvLevelEditor(game, devices)
    {
        SetLinks(std::make_unique<RecordingEditorLinks>(calls, browser));
        SetRaceLinks(std::make_unique<RecordingRaceLinks>(*this));
    }

    std::vector<std::string> calls;
    bool scoresEmpty = true;
    const KeSurface* pickPicture = nullptr;
};

struct Cell {
    int32_t x;
    int32_t y;
    BvTileCode code;
};

// The front end on a bare coordinator (MenuScreenFixture) over a tour
// "Editing" of two levels: "Small" (10 x 10, with a Start at (1, 8) and a
// block at (15, 15), outside its area) and "Large" (20 x 20, with blocks at
// (12, 14) and (19, 19)); the application in BvAppStateLevelEditor and a recording editor
// on the test's input, audio and 640 x 640 surface, published as the
// coordinator's.
class EditorFixture : public MenuScreenFixture {
protected:
    EditorFixture();
    ~EditorFixture() override;

    RecordingEditor& Editor() { return *m_editor; }
    // One frame of the editor as the game runs it: the coordinator's level
    // step (BvCoordinator::DrawLevel in BvAppStateLevelEditor: the 2D map
    // with the editor's overlay, the animations, then BvLevelEditor::Frame),
    // between the input update and the pad history.
    void EditorFrame();
    // A frame with the keys up, then one in which they go down (with those held).
    void Press(std::initializer_list<KeKey> keys);
    void PressWith(KeKey modifier, KeKey key);
    // A frame that carries a left click at (x, y).
    void ClickAt(int x, int y);
    // The popup's confirmation: Right onto it, then Return.
    void ConfirmPopup();
    BvTileCode CellAt(int32_t x, int32_t y) { return Environment().GetCell(x, y); }
    // More than the small level's two cells fill its 10 x 10 area.
    bool LevelWasGenerated();
    // Loads a level of the tour and makes a fresh editor on it.
    void OpenLevel(int32_t level);
    void NewEditor();

    static constexpr int32_t kSmall = 0;
    static constexpr int32_t kLarge = 1;

private:
    std::unique_ptr<RecordingEditor> m_editor;
};

// The tour above, written to the user "Maps" in place of anything there.
void WriteEditingTour();

} // namespace editortest
