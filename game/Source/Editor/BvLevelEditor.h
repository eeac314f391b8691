#pragma once

#include "Core/BvLine.h"
#include "Core/BvMenuDevices.h"
#include "Editor/BvDisplayControl.h"
#include "Editor/BvEditorLinks.h"
#include "Editor/BvEditorRaceLinks.h"
#include "Editor/BvGuiButton.h"
#include "Environment/CoreEnvironmentManager/BvBlockSize.h"
#include "Environment/CoreEnvironmentManager/BvTileCode.h"
#include "Environment/CoreEnvironmentManager/BvTileGrid.h"
#include "Screen/KeCursorKind.h"
#include "Text/KeText.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class BvBlockSprite;
class BvPopup;
class KeForm;
class KeImage;
class KeSurface;
class KeTextInput;
class KeTextStyle;
class BvGameLinks;
class BvInputActions;
class OvEnvironmentManager;

// The in-game editor of levels. The level lives in the environment's grid;
// the editor holds the editing state around it: the palette, the cursors, the
// toolbar, the options list, the status message, the name input and a backup
// grid for copying another level's cells. The coordinator owns one, replaces
// it on every game reset and runs its frame in BvAppStateLevelEditor.
//
// Its calls into the race and the results screen go through its
// BvEditorRaceLinks, those into the level browser through its BvEditorLinks:
// the running game's answers, which the coordinator hands every editor it
// makes (again whenever what they call is replaced), or a test's.
class BvLevelEditor {
public:
    enum Button : int32_t {
        ButtonSave,
        ButtonPlay,
        ButtonMapSizeSmall,
        ButtonMapSizeLarge,
        ButtonOptions,
        ButtonLocked,
        ButtonUnlocked,
        ButtonEditable,
        ButtonNotEditable,
        ButtonDice,
        ButtonClear,
        ButtonFill,
        ButtonCopy,
        ButtonCount
    };
    enum Status : int32_t {
        StatusSaved,
        StatusRenamed,
        StatusScoresReset,
        StatusLocked,
        StatusUnlocked,
        StatusEditable,
        StatusNotEditable,
        StatusNone,
        // A write failed: statusText says which file was not saved, in red.
        StatusNotSaved
    };
    static constexpr int32_t kDisplayControlCount = 15;
    static constexpr int64_t kStatusShownMs = 2000;

    // On the running game that it calls (the top hands it the coordinator)
    // and the application's screen, input and audio in the game.
    BvLevelEditor(BvGameLinks& game, const BvMenuDevices& devices);
    BvLevelEditor(const BvLevelEditor&) = delete;
    BvLevelEditor& operator=(const BvLevelEditor&) = delete;
    virtual ~BvLevelEditor();

    // The editor's frame in BvAppStateLevelEditor, after the map view is drawn:
    // toolbar, caption, palette, popup or name box and icons, then the input
    // and the options list.
    void Frame();
    // The toolbar (whose hover flags it writes) and the information box.
    void DrawGui();
    // Slides and draws the palette panel; writes paletteOpen.
    void DrawPalette();
    // Draws the options list, moves its highlight and runs a chosen entry.
    void DrawDisplayControls();
    // The map cursor's mark and the chosen entry's preview in its cell, in
    // the map pass (a 2D picture, or 3D cubes queued for the pass).
    void DrawMapOverlay() const;
    // The per-frame input: toolbar, popup answers, name entry, options list,
    // palette or map, shortcuts.
    void Update();

    void LoadResources();
    void ReleaseResources();
    void BuildDisplayControls();
    // Runs one options entry; outside 0..14 nothing.
    void RunDisplayControl(int32_t entry);
    void HandleGuiButtons();
    void UpdatePaletteCursor(bool& moved);

    std::string PaletteName(int32_t index) const;
    BvTileCode PaletteTileCode(int32_t index) const;

    // ---- Commands (whoever asks first asks before calling).
    void FillMap();
    void GenerateMap();
    void SetEditable(bool editable);
    void SetLocked(bool locked);
    // Saves only an edited level; shows the saved message in any case.
    void Save();
    void SaveAndPlay();
    void CopyMap();
    // The two endings of a copy, called by the level browser.
    void PasteCopiedMap();
    void RestoreBackupMap();
    void Leave();
    // The status state to its text line and colour; StatusNone changes nothing.
    void StatusMessage();
    // The text the information box shows for the status.
    std::string StatusText() const;

    // ---- State read by the drawing and by tests.
    bool paletteOpen = false;
    bool paletteToggled = false;
    bool paletteHeldClosed = false;
    bool nameEditing = false;
    bool optionsHandCursor = false;
    int32_t paletteIndex = 0;
    float cursorX = 0.0f;
    float cursorY = 0.0f;
    float paletteRow = 0.0f;
    float paletteColumn = 0.0f;
    std::vector<std::string> paletteNames;
    int32_t statusState = StatusNone;
    int64_t statusTime = 0;
    // The map store's error line of the write that StatusNotSaved reports.
    std::string statusText;
    // The level on screen is not the one on disk: set by every change, cleared
    // by a load or a save. The leave question, the edited icon and the saved
    // status all follow it.
    bool edited = false;
    // A name typed for the level that its file does not hold: leaving asks
    // first, as after an edit.
    bool nameNotSaved = false;
    bool paletteMouseMode = false;
    float lastMouseX = -1.0f;
    float lastMouseY = -1.0f;
    int32_t paletteColumns = 5;
    int32_t paletteRows = 18;
    int64_t blinkStart = 0;
    bool optionsOpen = false;
    int32_t lastCursorX = -1;
    int32_t lastCursorY = -1;
    bool placeLatch = false;
    bool eraseLatch = false;
    bool statusVisible = false;
    bool statusRed = false;
    BvLine statusLine = BvLine::None;
    std::array<BvGuiButton, ButtonCount> guiButtons;
    std::array<BvDisplayControl, kDisplayControlCount> displayControls;
    bool largeMap = false;
    BvTileGrid backupGrid;
    int32_t backupTour = 0;
    int32_t backupLevel = 0;
    float paletteWidth = 160.0f;
    float paletteClosedWidth = static_cast<float>(kSmallBlockSize);
    float paletteShownWidth = static_cast<float>(kSmallBlockSize);
    int32_t paletteCellSize = kSmallBlockSize;
    int32_t optionsSelection = -1;
    bool optionsKeyMode = false;
    float optionsMouseY = 0.0f;

    KeTextInput* NameInput() const { return m_nameInput.get(); }
    KeImage* EditedIcon() const { return m_editedIcon.get(); }
    KeImage* UnlockedIcon() const { return m_unlockedIcon.get(); }
    const BvMenuDevices& Devices() const { return m_devices; }
    void SetLinks(std::unique_ptr<BvEditorLinks> links) { m_links = std::move(links); }
    BvEditorLinks& Links() { return *m_links; }
    void SetRaceLinks(std::unique_ptr<BvEditorRaceLinks> links) { m_race = std::move(links); }

private:
    // The cell the pointer picks, or (-1, -1).
    struct Cell {
        int32_t x = -1;
        int32_t y = -1;
    };

    void LoadGuiButtons();
    int32_t Width() const;
    int32_t Height() const;
    void SetStatus(int32_t state);
    // StatusNotSaved with the line that names what was not written.
    void SetNotSaved(std::string line);
    void SetNotSavedByStore();
    void ShowQuestion(const std::string& dialogId, const std::string& message) const;
    std::string SaveQuestion(bool andPlay) const;
    bool LeftClicked() const;
    void SetHandCursor() const;
    void SetCursor(KeCursorKind mode) const;
    // The palette selection and the map cursor are filled for the last 199 ms
    // of every second of their blink, framed for the rest.
    bool BlinkFilled() const;
    // The first picture or texture of a character table for a block size, or none.
    template <typename T>
    static T* FirstOf(const std::map<int32_t, std::vector<T*>>& table, int32_t size)
    {
        const auto found = table.find(size);
        return found == table.end() || found->second.empty() ? nullptr : found->second.front();
    }
    // The 2D picture of a palette entry at a block size; fireFrame is the
    // Fire entry's frame. None for the blank entries.
    KeImage* EntryPicture(int32_t entry, int32_t size, int32_t fireFrame) const;
    // The tile record a palette entry shows (none for Start, Enemy and the blanks).
    const BvBlockSprite* EntrySprite(int32_t entry, int32_t fireFrame) const;
    // Past the blocks: a decoration entry, whether its decoration exists or not.
    bool IsDecorationEntry(int32_t entry) const;

    // The steps of Frame.
    // The race screen's eyes on the first player's picture, when there is one.
    void DrawPlayerEyes();
    void DrawCaption() const;
    void DrawNameBox() const;
    void DrawStatusIcons() const;
    void DrawInformationBox(const std::string& text, uint32_t colour) const;
    // The status message still says what is so of the level on screen.
    bool StatusStillTrue() const;
    void DrawPaletteCells(int32_t columns) const;
    void DrawPaletteGrid(int32_t columns) const;
    void DrawPaletteSelection() const;
    // The entry the palette cursor stands on.
    int32_t PaletteCursorEntry() const;
    void DrawPreview2D(int32_t x, int32_t y) const;
    void DrawPreview3D() const;
    bool PreviewShown() const;

    // The options list's steps.
    void UpdateOptionsMode();
    void DrawControlRow(int32_t entry, bool highlighted);
    void DrawOptionsFooter();

    // The commands shared by keys, toolbar and options list.
    void AskOrSave(bool andPlay);
    void ToggleMapSize();
    void ToggleLock();
    void ToggleEditable();
    void AskOrGenerate();
    void TogglePalette();
    void StartNameEntry();
    void SaveAsNewLevel();
    void ReturnToBackedUpLevel();

    // The steps of Update.
    void AnswerPopup(BvPopup& popup);
    void ClearWholeMap();
    void UpdateNameEntry();
    void MapStep(bool& moved);
    // The confirm of this frame, for the palette's cursor and the map's:
    // it and the keys' moves end the mouse mode, a click starts it.
    bool TakeConfirm(bool& moved);
    Cell PointerCell() const;
    Cell PickedCell() const;
    void WriteTile(bool fill, BvTileCode tile);
    bool RunShortcut();
    int32_t StartCount() const;
    void FollowPointer();

    OvEnvironmentManager& Environment() const;
    const BvInputActions& Actions() const;

    // The coordinator; not owned.
    BvGameLinks& m_game;
    BvMenuDevices m_devices;
    std::unique_ptr<BvEditorLinks> m_links = std::make_unique<BvEditorLinks>();
    std::unique_ptr<BvEditorRaceLinks> m_race = std::make_unique<BvEditorRaceLinks>();
    std::unique_ptr<KeText> m_nameLabel;
    std::unique_ptr<KeTextStyle> m_nameTextStyle;
    std::unique_ptr<KeForm> m_nameForm;
    std::unique_ptr<KeTextInput> m_nameInput;
    std::unique_ptr<KeImage> m_editedIcon;
    std::unique_ptr<KeImage> m_lockedIcon;
    std::unique_ptr<KeImage> m_unlockedIcon;
    std::unique_ptr<KeImage> m_editableIcon;
    std::unique_ptr<KeImage> m_notEditableIcon;
    // This frame's left click fell on a visible toolbar button: it is the
    // button's alone, so the palette and the map do not see it.
    bool m_clickTaken = false;
    // The cell a tile was written to in this frame, or (-1, -1).
    int32_t m_placedX = -1;
    int32_t m_placedY = -1;
    // The options list's labels, each with its shadow under it, plain and
    // highlighted, made on the first frame that draws the list: the texts
    // never change.
    struct ControlLabels {
        KeSurface title;
        KeSurface titleLit;
        KeSurface description;
        KeSurface descriptionLit;
    };
    std::vector<ControlLabels> m_controlLabels;
    // The caption and the information box's text, rendered again only when
    // their text or colour changes.
    mutable std::string m_captionText;
    mutable std::unique_ptr<KeText> m_captionWhite;
    mutable std::unique_ptr<KeText> m_captionGrey;
    mutable std::string m_boxText;
    mutable uint32_t m_boxColour = 0;
    mutable std::unique_ptr<KeText> m_boxLabel;
    std::unique_ptr<KeText> m_footerShadow;
    std::unique_ptr<KeText> m_footer;
};
