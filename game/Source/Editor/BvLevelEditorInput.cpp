#include "Audio/KeAudioManager.h"
#include "Core/BvActionMenu.h"
#include "Core/BvGameLinks.h"
#include "Core/BvInputActions.h"
#include "Core/BvLine.h"
#include "Core/BvOptions.h"
#include "Core/BvPopup.h"
#include "Editor/BvEditorPalette.h"
#include "Editor/BvLevelEditor.h"
#include "Environment/CoreEnvironmentManager/BvFileNames.h"
#include "Environment/OvEnvironmentManager.h"
#include "Forms/KeForm.h"
#include "Input/KeInput.h"
#include "Screen/KeScreen.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr uint32_t kNoCell = 0xFFFFFFFF;

// What a reset of the best times could not write: the level's score file.
std::string ScoreFileName(const OvEnvironmentManager& environment)
{
    const std::string level = environment.CurrentLevelPath();
    const std::string file = level.substr(level.rfind('/') + 1);
    return file.empty() ? std::string() : ": " + ScoreFileOf(file);
}

int32_t Clamp(int32_t value, int32_t last)
{
    return std::clamp(value, 0, last);
}
} // namespace

// One frame of the editor's input. Exactly one of popup, name entry, options
// list, palette and map takes the frame, in that priority; the toolbar comes
// first in every frame and the shortcuts after the palette or the map.
void BvLevelEditor::Update()
{
    m_placedX = -1;
    m_placedY = -1;
    bool moved = false;
    HandleGuiButtons();
    BvPopup* popup = ThePopup();
    if (popup != nullptr && popup->IsActive()) {
        AnswerPopup(*popup);
    } else if (nameEditing) {
        UpdateNameEntry();
    } else if (optionsOpen) {
        const KeInput& input = *m_devices.input;
        if (Actions().Back() || input.WasPressed(KeKey::F1) || input.WasPressed(KeKey::Space)) {
            optionsOpen = false;
        }
    } else {
        if (paletteOpen || (paletteHeldClosed && paletteColumn == 0.0f)) {
            UpdatePaletteCursor(moved);
        } else {
            MapStep(moved);
        }
        if (!RunShortcut() && moved) {
            paletteMouseMode = false;
        }
    }
    lastCursorX = m_placedX;
    lastCursorY = m_placedY;
}

void BvLevelEditor::AnswerPopup(BvPopup& popup)
{
    if (popup.Buttons().WasItemChosen(LineText(BvLine::Confirm))) {
        const std::string id = popup.DialogId();
        if (id == "CLEAR_MAP") {
            ClearWholeMap();
        } else if (id == "RESET_SCORE") {
            if (m_race->ResetScores()) {
                SetStatus(StatusScoresReset);
            } else {
                SetNotSaved(LineText(BvLine::NotSaved) + ScoreFileName(Environment()));
            }
        } else if (id == "SAVE") {
            Save();
        } else if (id == "SAVE_AND_PLAY") {
            SaveAndPlay();
        } else if (id == "LEAVE_WITHOUT_SAVING") {
            Leave();
        } else if (id == "LOCK") {
            SetLocked(true);
        } else if (id == "NOT_EDITABLE") {
            SetEditable(false);
        } else if (id == "GENERATE") {
            GenerateMap();
        }
    }
    popup.HandleInput();
}

// Also the cells outside a 10 x 10 level, which a save would keep otherwise.
void BvLevelEditor::ClearWholeMap()
{
    Environment().ClearGrid();
    Environment().SetMapChanged(true);
    edited = true;
}

// The frame's keys are typed before its Return names the level.
void BvLevelEditor::UpdateNameEntry()
{
    m_nameForm->UpdateKeys(*m_devices.input, m_devices.screen);
    m_nameForm->UpdateMouse(*m_devices.input, false);
    if (Actions().Confirm()) {
        m_nameForm->CommitValues();
        OvEnvironmentManager& environment = Environment();
        environment.AssignLevelName(m_nameForm->GetValues()["ipt_name"]);
        const bool written = environment.SetLevelName();
        Links().RefreshBrowserCaption();
        m_race->UpdateResultsTitle();
        nameNotSaved = !written;
        if (written) {
            SetStatus(StatusRenamed);
        } else {
            SetNotSavedByStore();
        }
        nameEditing = false;
    } else if (Actions().Back()) {
        nameEditing = false;
    }
}

// ---- The map step

bool BvLevelEditor::TakeConfirm(bool& moved)
{
    const bool confirm = Actions().Confirm();
    if (confirm) {
        moved = true;
        paletteMouseMode = false;
    } else if (moved) {
        paletteMouseMode = false;
    } else if (LeftClicked()) {
        paletteMouseMode = true;
    }
    return confirm;
}

void BvLevelEditor::MapStep(bool& moved)
{
    const BvInputActions& actions = Actions();
    const int32_t last = Environment().GridSize() - 1;
    if (actions.Left()) {
        cursorX -= cursorX > 0.0f ? 1.0f : 0.0f;
        moved = true;
    }
    if (actions.Right()) {
        cursorX += cursorX < static_cast<float>(last) ? 1.0f : 0.0f;
        moved = true;
    }
    if (actions.Up()) {
        cursorY -= cursorY > 0.0f ? 1.0f : 0.0f;
        moved = true;
    }
    if (actions.Down()) {
        cursorY += cursorY < static_cast<float>(last) ? 1.0f : 0.0f;
        moved = true;
    }
    const bool confirm = TakeConfirm(moved);
    // A mouse write needs a cell under the pointer in this frame: in 3D a
    // click where the pick picture shows no cell must not hit the old one.
    bool cellFound = true;
    if (paletteMouseMode) {
        const bool threeD = m_game.Options()->ThreeDChosen();
        const Cell cell = threeD ? PickedCell() : PointerCell();
        if (cell.y != -1) {
            cursorY = static_cast<float>(Clamp(cell.y, last));
        }
        if (cell.x != -1) {
            cursorX = static_cast<float>(Clamp(cell.x, last));
        }
        cellFound = cell.x != -1 && cell.y != -1;
        if (cell.x >= 0 && cell.x <= last && cell.y >= 0 && cell.y <= last) {
            SetHandCursor();
        }
    }
    FollowPointer();

    const KeInput& input = *m_devices.input;
    const bool leftClick = paletteMouseMode && LeftClicked();
    const bool leftHeld = paletteMouseMode && input.IsMouseHeld(KeInput::MouseLeft) && !m_clickTaken;
    const bool rightClick = paletteMouseMode && input.WasClicked(KeInput::MouseRight);
    const bool rightHeld = paletteMouseMode && input.IsMouseHeld(KeInput::MouseRight);
    // Ctrl + F is the game's full-screen key: it neither fills nor places.
    const bool fill = input.WasPressed(KeKey::F) && !input.IsCtrlHeld();
    const bool erase = input.IsDeletePressed() || actions.PadXNewlyPressed() || rightHeld || rightClick;
    const bool keyWrite = fill || confirm || input.IsDeletePressed() || actions.PadXNewlyPressed();
    const bool mouseWrite = leftClick || (leftHeld && placeLatch) || rightClick || (rightHeld && eraseLatch);
    if (keyWrite || (mouseWrite && cellFound)) {
        WriteTile(fill, erase ? BvTile::Blank : PaletteTileCode(paletteIndex));
        const bool dragging = leftHeld || rightHeld;
        if (!(dragging && m_placedX == lastCursorX && m_placedY == lastCursorY) && m_devices.audio != nullptr) {
            m_devices.audio->PlaySingle("Select", {});
        }
    }
    placeLatch = leftClick || (placeLatch && leftHeld);
    eraseLatch = rightClick || (eraseLatch && rightHeld);
}

BvLevelEditor::Cell BvLevelEditor::PointerCell() const
{
    const auto size = static_cast<float>(Environment().BlockSize());
    const KeInput& input = *m_devices.input;
    return {static_cast<int32_t>(std::floor(static_cast<float>(input.MouseX()) / size)),
            static_cast<int32_t>(std::floor(static_cast<float>(input.MouseY()) / size))};
}

// The pick picture holds each cell's x and y, times ten, in red and green.
BvLevelEditor::Cell BvLevelEditor::PickedCell() const
{
    const KeSurface* picture = m_race->PickPicture();
    const KeInput& input = *m_devices.input;
    const int32_t x = input.MouseX();
    const int32_t y = input.MouseY();
    if (picture == nullptr || x < 0 || y < 0 || x >= picture->Width() || y >= picture->Height()) {
        return {};
    }
    const uint32_t pixel =
        picture->Pixels()[static_cast<size_t>(y) * static_cast<size_t>(picture->Pitch()) + static_cast<size_t>(x)];
    if (pixel == kNoCell) {
        return {};
    }
    return {static_cast<int32_t>((pixel >> 16) & 0xFF) / 10, static_cast<int32_t>((pixel >> 8) & 0xFF) / 10};
}

void BvLevelEditor::WriteTile(bool fill, BvTileCode tile)
{
    OvEnvironmentManager& environment = Environment();
    const auto x = static_cast<int32_t>(cursorX);
    const auto y = static_cast<int32_t>(cursorY);
    const bool start = tile == BvTile::Start;
    if (fill && !start) {
        if (!environment.AllCellsEqual(tile)) {
            edited = true;
            environment.FillGrid(tile);
        }
    } else {
        const BvTileCode before = environment.GetCell(x, y);
        if (start) {
            // A level keeps one Start: the others go, which is a change too.
            edited = edited || before != tile || StartCount() > 1;
            environment.ClearStartCells();
        } else if (before != tile) {
            edited = true;
        }
        environment.SetCell(x, y, tile);
    }
    m_placedX = x;
    m_placedY = y;
    if (!m_game.Options()->ThreeDChosen()) {
        environment.SetMapChanged(true);
    }
}

int32_t BvLevelEditor::StartCount() const
{
    int32_t count = 0;
    for (int32_t x = 0; x < BvTileGrid::Size; ++x) {
        for (int32_t y = 0; y < BvTileGrid::Size; ++y) {
            count += Environment().GetCell(x, y) == BvTile::Start ? 1 : 0;
        }
    }
    return count;
}

// A pointer that starts moving drives the cursors from the next frame on.
void BvLevelEditor::FollowPointer()
{
    const auto x = static_cast<float>(m_devices.input->MouseX());
    const auto y = static_cast<float>(m_devices.input->MouseY());
    if (lastMouseX == -1.0f && lastMouseY == -1.0f) {
        lastMouseX = x;
        lastMouseY = y;
    }
    if (x != lastMouseX || y != lastMouseY) {
        paletteMouseMode = true;
    }
    lastMouseX = x;
    lastMouseY = y;
}

// ---- Shortcuts

// The first row that matches acts; true when one did. Every row but the
// options key leaves mouse mode.
bool BvLevelEditor::RunShortcut()
{
    const KeInput& input = *m_devices.input;
    const BvInputActions& actions = Actions();
    const bool ctrl = input.IsCtrlHeld();
    if (input.WasPressed(KeKey::C)) {
        ShowQuestion("CLEAR_MAP", LineText(BvLine::ClearQuestion));
    } else if (input.WasPressed(KeKey::N)) {
        StartNameEntry();
    } else if (input.WasPressed(KeKey::P)) {
        AskOrSave(true);
    } else if (ctrl && input.WasPressed(KeKey::S)) {
        SaveAsNewLevel();
    } else if (input.WasPressed(KeKey::S)) {
        AskOrSave(false);
    } else if (input.WasPressed(KeKey::L)) {
        ToggleLock();
    } else if (input.WasPressed(KeKey::E)) {
        ToggleEditable();
    } else if (input.IsShiftHeld() && input.WasPressed(KeKey::G)) {
        GenerateMap();
    } else if (input.WasPressed(KeKey::G)) {
        AskOrGenerate();
    } else if (ctrl && input.WasPressed(KeKey::R)) {
        ShowQuestion("RESET_SCORE", LineText(BvLine::ResetScoresQuestion));
    } else if (input.WasPressed(KeKey::K)) {
        CopyMap();
    } else if (input.WasPressed(KeKey::Space) || actions.PadYNewlyPressed()) {
        TogglePalette();
    } else if (input.WasPressed(KeKey::Tab)) {
        ToggleMapSize();
    } else if (actions.Back()) {
        if (paletteToggled) {
            paletteToggled = false;
        } else if (edited || nameNotSaved) {
            ShowQuestion("LEAVE_WITHOUT_SAVING", LineText(BvLine::LeaveEditorQuestion));
        } else {
            Leave();
        }
    } else if (input.WasPressed(KeKey::F1) || actions.PadStartNewlyPressed()) {
        optionsOpen = !optionsOpen;
        return false;
    } else {
        return false;
    }
    paletteMouseMode = false;
    return true;
}

// The new level gets the grid, its own file and an empty score file, and the
// editing goes on in it as read back from that file, unchanged since.
void BvLevelEditor::SaveAsNewLevel()
{
    OvEnvironmentManager& environment = Environment();
    // Not written: the level that was open stays open, with its edits.
    if (!environment.SaveMap(true)) {
        SetNotSavedByStore();
        return;
    }
    const int32_t tour = environment.CurrentTour();
    const int32_t level = environment.CurrentLevel();
    environment.Initialize();
    Links().BrowserSelectTour(tour);
    Links().BrowserRefreshPreviews(level);
    m_race->CreateEmptyScoreFile();
    Links().RefreshBrowserCaption();
    // What is on screen is the new level as its file holds it.
    edited = false;
}
