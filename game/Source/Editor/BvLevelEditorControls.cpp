/*
 * Turns toolbar clicks, palette choices and entries of the options list into editor commands. The
 * toolbar and the list call the same helpers, so a command behaves alike from both. Commands that
 * would lose something put up a question first and leave the work undone; the others run at once.
 * Toolbar clicks rely on hover flags that DrawGui has already set in the same frame, and a click
 * that hits a button is marked as taken so that the map does not use it too. BuildDisplayControls
 * must have filled the list's rows before they are drawn.
 */
#include "Core/BvGameLinks.h"
#include "Core/BvInputActions.h"
#include "Core/BvLine.h"
#include "Core/BvPopup.h"
#include "Editor/BvEditorPalette.h"
#include "Editor/BvLevelEditor.h"
#include "Environment/OvEnvironmentManager.h"
#include "Forms/KeTextInput.h"
#include "Input/KeInput.h"
#include "Screen/KeColours.h"
#include "Screen/Surface/KeImage.h"
#include "Text/KeText.h"

#include <algorithm>
#include <cmath>

namespace {
// One row of the options list; the icon is a bare file name, to which BuildDisplayControls adds
// the folder and the .png ending.
struct ControlSpec {
    const char* icon;
    BvLine titleLine;
    BvLine descriptionLine;
};
// Entry 9's title is built from two lines (see BuildDisplayControls).
constexpr ControlSpec kControls[BvLevelEditor::kDisplayControlCount] = {
    {"Select", BvLine::PaletteTitle, BvLine::PaletteDescription},
    {"Place", BvLine::PlaceTitle, BvLine::PlaceDescription},
    {"EditName", BvLine::NameTitle, BvLine::NameDescription},
    {"MapSizeLarge", BvLine::MapSizeTitle, BvLine::MapSizeDescription},
    {"Locked", BvLine::LockTitle, BvLine::LockDescription},
    {"Editable", BvLine::EditableTitle, BvLine::EditableDescription},
    {"ResetScore", BvLine::ResetScoresTitle, BvLine::ResetScoresDescription},
    {"Clear", BvLine::ClearTitle, BvLine::ClearDescription},
    {"Save", BvLine::SaveTitle, BvLine::SaveDescription},
    {"Play", BvLine::None, BvLine::PlayDescription},
    {"Fill", BvLine::FillTitle, BvLine::FillDescription},
    {"Dice", BvLine::GenerateTitle, BvLine::GenerateDescription},
    {"Dice", BvLine::GenerateNowTitle, BvLine::GenerateNowDescription},
    {"Copy", BvLine::CopyTitle, BvLine::CopyDescription},
    {"Back", BvLine::LeaveTitle, BvLine::LeaveDescription}};
// Index into kControls, and also the case in RunDisplayControl that saves and plays; moving that
// row means changing all three.
constexpr int32_t kSaveAndPlayEntry = 9;
constexpr int32_t kFirstOptionRowY = 70;

} // namespace

// ---- The toolbar

void BvLevelEditor::HandleGuiButtons()
{
    // Cleared before the early return below, so that a click taken in one frame does not block the
    // map in the next.
    m_clickTaken = false;
    const OvEnvironmentManager& environment = Environment();
    largeMap = environment.GridSize() == BvTileGrid::Size;
    // Each pair shows the level's present state, and exactly one of the two is visible. This runs
    // whether or not there was a click, so the pictures also follow changes made through the
    // options list.
    guiButtons[ButtonMapSizeSmall].visible = !largeMap;
    guiButtons[ButtonMapSizeLarge].visible = largeMap;
    guiButtons[ButtonLocked].visible = environment.IsLocked();
    guiButtons[ButtonUnlocked].visible = !environment.IsLocked();
    guiButtons[ButtonEditable].visible = environment.IsEditable();
    guiButtons[ButtonNotEditable].visible = !environment.IsEditable();
    // The hover flags are this frame's toolbar drawing's.
    const KeInput& input = *m_devices.input;
    if (!input.WasClicked(KeInput::MouseLeft)) {
        return;
    }
    // DrawGui skips hidden buttons and leaves their old hover flag standing, so visibility has to
    // be tested together with it.
    for (int32_t i = 0; i < ButtonCount; ++i) {
        const BvGuiButton& button = guiButtons[static_cast<size_t>(i)];
        if (!button.visible || !button.hovered) {
            continue;
        }
        // The click is the button's alone: the palette and the map must not
        // also write a tile with it (into a level just saved or raced).
        m_clickTaken = true;
        switch (i) {
        case ButtonSave: AskOrSave(false); break;
        case ButtonPlay: AskOrSave(true); break;
        case ButtonMapSizeSmall:
        case ButtonMapSizeLarge: ToggleMapSize(); break;
        case ButtonOptions: optionsOpen = !optionsOpen; break;
        case ButtonLocked:
        case ButtonUnlocked: ToggleLock(); break;
        case ButtonEditable:
        case ButtonNotEditable: ToggleEditable(); break;
        case ButtonDice: AskOrGenerate(); break;
        case ButtonClear: ShowQuestion("CLEAR_MAP", LineText(BvLine::ClearQuestion)); break;
        case ButtonFill: FillMap(); break;
        // Takes whatever button has no case of its own, so a new button without one would copy the
        // map.
        default: CopyMap(); break;
        }
        // One click runs one button at most, the first match in index order.
        return;
    }
}

// ---- The palette cursor

void BvLevelEditor::UpdatePaletteCursor(bool& moved)
{
    // Keys move the cursor by single cells, and in mouse mode the pointer's cell then replaces
    // that position. The caller's moved flag is set by a direction key even when the cursor is
    // already at the edge.
    const BvInputActions& actions = Actions();
    const KeInput& input = *m_devices.input;
    const auto cell = static_cast<float>(paletteCellSize);
    // Counted from the right edge and left unclamped: with 40-pixel cells, a pointer 90 pixels
    // from that edge is in column 2. Values of paletteColumns or more mean the pointer is left of
    // the palette, which the click test below needs to know.
    const auto column = static_cast<int32_t>(std::floor(static_cast<float>(Width() - input.MouseX()) / cell));
    // The palette starts two cells down: with 40-pixel cells, a pointer at height 100 gives 2 - 2
    // = row 0, and one at height 30 gives -2, which is clamped to 0 later.
    const auto row = static_cast<int32_t>(std::floor(static_cast<float>(input.MouseY()) / cell)) - 2;
    const auto lastColumn = static_cast<float>(paletteColumns - 1);
    const auto lastRow = static_cast<float>(paletteRows - 1);
    // Columns count from the right edge: Left goes to higher columns.
    if (actions.Left()) {
        paletteColumn += paletteColumn < lastColumn ? 1.0f : 0.0f;
        moved = true;
    }
    if (actions.Right()) {
        paletteColumn -= paletteColumn > 0.0f ? 1.0f : 0.0f;
        moved = true;
    }
    if (actions.Up()) {
        paletteRow -= paletteRow > 0.0f ? 1.0f : 0.0f;
        moved = true;
    }
    if (actions.Down()) {
        paletteRow += paletteRow < lastRow ? 1.0f : 0.0f;
        moved = true;
    }
    // Comes after the direction keys, because it is passed the moved flag they may have set.
    const bool confirm = TakeConfirm(moved);
    if (paletteMouseMode) {
        paletteColumn = static_cast<float>(std::clamp(column, 0, paletteColumns - 1));
        paletteRow = static_cast<float>(std::clamp(row, 0, paletteRows - 1));
        if (column < paletteColumns && row < paletteRows) {
            SetHandCursor();
        }
    }
    FollowPointer();
    const bool click = paletteMouseMode && LeftClicked();
    // Only the column is tested, so a click below the last row still chooses from that row,
    // through the clamped cursor.
    if (click && column >= paletteColumns) {
        // Left of the palette: it closes, and the chosen entry stays.
        paletteToggled = false;
        paletteHeldClosed = true;
        return;
    }
    if (confirm || click) {
        paletteIndex = BvEditorPalette::EntryAt(static_cast<int32_t>(paletteColumn), static_cast<int32_t>(paletteRow));
        paletteToggled = false;
        paletteHeldClosed = true;
    }
}

// ---- The options list

void BvLevelEditor::BuildDisplayControls()
{
    // The table's order is the order on the screen, and the row index is what RunDisplayControl
    // later receives.
    for (int32_t i = 0; i < kDisplayControlCount; ++i) {
        const ControlSpec& spec = kControls[i];
        auto icon = std::make_unique<KeImage>(nullptr, 0, 0, nullptr,
                                              std::string("Assets/EditorGUI/DisplayControls/") + spec.icon + ".png");
        const std::string title = i == kSaveAndPlayEntry
                                      ? LineText(BvLine::SaveTitle) + " & " + LineText(BvLine::PlayTitle)
                                      : LineText(spec.titleLine);
        BvDisplayControl control;
        control.Set(std::move(icon), kFirstOptionRowY + BvDisplayControl::kRowHeight * i,
                    LineText(spec.descriptionLine), title);
        displayControls[static_cast<size_t>(i)] = std::move(control);
    }
    // The look must stay the same as Plain gives at size 3 in the drawing code: DrawControlRow
    // subtracts this width from a fixed right edge, so a different look here would put the
    // descriptions out of line.
    for (BvDisplayControl& control : displayControls) {
        const KeText measured(kWhite, {.size = 3, .weight = 2, .letterSpacing = 2, .mixedCase = true},
                              control.description);
        control.descriptionWidth = measured.Width();
    }
}

// The case numbers are positions in kControls, so a row inserted or moved there needs the same
// change here. A number outside the table does nothing.
void BvLevelEditor::RunDisplayControl(int32_t entry)
{
    switch (entry) {
    case 0: TogglePalette(); break;
    // The press that chose the entry is still this frame's press for the map.
    case 1: Update(); break;
    case 2: StartNameEntry(); break;
    case 3: ToggleMapSize(); break;
    case 4: ToggleLock(); break;
    case 5: ToggleEditable(); break;
    case 6: ShowQuestion("RESET_SCORE", LineText(BvLine::ResetScoresQuestion)); break;
    case 7: ShowQuestion("CLEAR_MAP", LineText(BvLine::ClearQuestion)); break;
    case 8: AskOrSave(false); break;
    case 9: AskOrSave(true); break;
    case 10: FillMap(); break;
    case 11: AskOrGenerate(); break;
    // Unlike the entry before it, this one replaces the map without asking, even when there are
    // unsaved edits.
    case 12: GenerateMap(); break;
    case 13: CopyMap(); break;
    case 14: Leave(); break;
    default: break;
    }
}

// ---- The commands shared by the keys, the toolbar and the options list

// Saving an edited level deletes its best times, so that is asked first.
void BvLevelEditor::AskOrSave(bool andPlay)
{
    // Without edits Save writes nothing, and with an empty score table there are no times to lose,
    // so neither case needs the question.
    if (!edited || m_race->ScoreTableEmpty()) {
        andPlay ? SaveAndPlay() : Save();
        return;
    }
    // Nothing has been saved at this point. The key tells the two questions apart, as their
    // answers lead to different commands.
    ShowQuestion(andPlay ? "SAVE_AND_PLAY" : "SAVE", SaveQuestion(andPlay));
}

std::string BvLevelEditor::SaveQuestion(bool andPlay) const
{
    std::string message = LineText(BvLine::SaveTitle);
    if (andPlay) {
        message += " & " + LineText(BvLine::PlayTitle);
    }
    return message + ": " + LineText(BvLine::ResetScoresQuestion);
}

// The cursor goes back to cell 0, 0, which exists in both grid sizes; its old cell might lie
// outside the smaller one. The change counts as an edit, so leaving without a save loses it.
void BvLevelEditor::ToggleMapSize()
{
    OvEnvironmentManager& environment = Environment();
    environment.SetMapChanged(true);
    environment.ToggleBlockSize();
    cursorX = 0.0f;
    cursorY = 0.0f;
    edited = true;
}

// Opening a level never asks; closing it always does. A tour's first level
// has no level before it whose finish would open it again (a tour's own
// unlock opens it), so it is not closed at all.
void BvLevelEditor::ToggleLock()
{
    if (Environment().IsLocked()) {
        SetLocked(false);
    } else if (Environment().CurrentLevel() == 0) {
        // Levels count from 0, so this is the one the caption numbers 1.
        ThePopup()->Show(BvPopup::Notice, false, 0, "", LineText(BvLine::FirstLevelStaysOpen),
                         LineText(BvLine::Notice));
    } else {
        ShowQuestion("LOCK", LineText(BvLine::LockQuestion));
    }
}

// Making a level editable takes effect at once; taking that away only asks here.
void BvLevelEditor::ToggleEditable()
{
    if (!Environment().IsEditable()) {
        SetEditable(true);
    } else {
        ShowQuestion("NOT_EDITABLE", LineText(BvLine::NotEditableQuestion));
    }
}

// Generating replaces the whole map, so it asks only while there are unsaved edits to lose.
void BvLevelEditor::AskOrGenerate()
{
    if (edited) {
        ShowQuestion("GENERATE", LineText(BvLine::GenerateQuestion));
    } else {
        GenerateMap();
    }
}

// The old state is copied before it is flipped: closing an open palette sets the held-closed flag,
// and opening one clears it. Swapping the two lines would reverse that.
void BvLevelEditor::TogglePalette()
{
    paletteHeldClosed = paletteToggled;
    paletteToggled = !paletteToggled;
}

void BvLevelEditor::StartNameEntry()
{
    const std::string name = Environment().GetLevelName();
    // A level still carrying the default name starts with an empty field, so the player need not
    // delete that text first. Frame draws the name box while nameEditing is set.
    m_nameInput->SetText(name == LineText(BvLine::NewLevelName) ? "" : name);
    nameEditing = true;
}
