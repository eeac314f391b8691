/*
 * Builds and frees the level editor's resources and holds the helpers its other steps share.
 * Construction loads everything through LoadResources, which reads sprites, grid size and level
 * flags from the environment, so the game must already have one. The toolbar comes from a fixed
 * table, and its paired buttons start out matching the level. Screen, input and drawing target may
 * each be missing, and the helpers then use a default or do nothing.
 */
#include "Editor/BvLevelEditor.h"

#include "App/KeUtilities.h"
#include "Core/BvGameLinks.h"
#include "Core/BvLine.h"
#include "Core/BvNameInput.h"
#include "Core/BvPopup.h"
#include "Editor/BvEditorPalette.h"
#include "Environment/CoreEnvironmentManager/BvBlockSize.h"
#include "Environment/CoreEnvironmentManager/BvLevelFile.h"
#include "Environment/OvEnvironmentManager.h"
#include "Forms/KeForm.h"
#include "Forms/KeTextInput.h"
#include "Input/KeInput.h"
#include "Screen/KeColours.h"
#include "Screen/KeScreen.h"
#include "Screen/Surface/KeImage.h"
#include "Text/KeText.h"
#include "Text/KeTextStyle.h"

namespace {
constexpr int32_t kDefaultScreenSize = 640;

// One toolbar button: the base of its picture names, its left edge and its tooltip. Base "Save"
// loads Save.png and SaveHover.png.
struct ButtonSpec {
    const char* base;
    int32_t x;
    BvLine tooltipLine;
};
// In BvLevelEditor::Button order.
constexpr ButtonSpec kButtons[BvLevelEditor::ButtonCount] = {{"Save", 104, BvLine::Save},
                                                             {"Play", 161, BvLine::PlayTitle},
                                                             {"MapSizeSmall", 559, BvLine::MapSizeTitle},
                                                             {"MapSizeLarge", 559, BvLine::MapSizeTitle},
                                                             {"Options", 48, BvLine::OptionsTooltip},
                                                             {"LockedG", 445, BvLine::LockTitle},
                                                             {"UnlockedG", 445, BvLine::LockTitle},
                                                             {"EditableG", 502, BvLine::EditableTitle},
                                                             {"NotEditableG", 502, BvLine::EditableTitle},
                                                             {"Dice", 218, BvLine::GenerateTitle},
                                                             {"Clear", 275, BvLine::ClearTitle},
                                                             {"Fill", 332, BvLine::FillTitle},
                                                             {"Copy", 388, BvLine::CopyTitle}};

std::unique_ptr<KeImage> LoadImage(const std::string& path)
{
    return std::make_unique<KeImage>(nullptr, 0, 0, nullptr, path);
}
} // namespace

// The game is kept by reference and must outlive the editor.
BvLevelEditor::BvLevelEditor(BvGameLinks& game, const BvMenuDevices& devices) : m_game(game), m_devices(devices)
{
    LoadResources();
    // The palette's open state and choice are reset here and not in LoadResources, so loading the
    // resources again leaves them as they are.
    paletteOpen = false;
    paletteToggled = false;
    paletteHeldClosed = false;
    paletteIndex = 0;
    // Gives the backup defined, empty cells before any level is copied into it.
    backupGrid.Fill(BvTile::Blank);
}

BvLevelEditor::~BvLevelEditor()
{
    ReleaseResources();
}

void BvLevelEditor::LoadResources()
{
    // From here to the options list, the editing state returns to its start values; -1 marks mouse
    // and cursor positions not yet known.
    optionsHandCursor = false;
    paletteMouseMode = false;
    lastMouseX = -1.0f;
    lastMouseY = -1.0f;
    paletteColumns = BvEditorPalette::Columns;
    paletteRows = BvEditorPalette::Rows;
    blinkStart = static_cast<int64_t>(GetMilliseconds());
    lastCursorX = -1;
    lastCursorY = -1;
    placeLatch = false;
    eraseLatch = false;
    backupTour = 0;
    backupLevel = 0;
    edited = false;

    const OvEnvironmentManager& environment = Environment();
    // The names are fixed from the sprite counts of this moment, while PaletteTileCode reads the
    // block count anew at each call.
    paletteNames = BvEditorPalette::Names(static_cast<int32_t>(environment.BlockSprites().size()),
                                          static_cast<int32_t>(environment.DecorationSprites().size()));
    if (m_devices.input != nullptr) {
        m_devices.input->SetKeyRepeat(300, 75);
    }
    statusState = StatusNone;
    statusTime = 0;
    nameEditing = false;

    m_nameLabel = std::make_unique<KeText>(kWhite, KeTextLook{.size = 2, .weight = 2, .upperCase = true},
                                           LineText(BvLine::LevelNameLabel));
    // Order matters: the input is given a raw pointer to the style, and the form one to the input,
    // so each must exist before the next is made.
    m_nameTextStyle = MakeNameInputStyle();
    m_nameInput = MakeNameInput(m_devices.input, m_nameTextStyle.get(), Width(), Height(),
                                static_cast<int32_t>(BvLevelFile::NameLength));
    m_nameForm = std::make_unique<KeForm>();
    m_nameForm->Add(m_nameInput.get());
    m_nameForm->SetEnabled(true);
    m_nameForm->ApplyFocus();
    optionsOpen = false;

    m_editedIcon = LoadImage("Assets/EditorGUI/Edited.png");
    m_lockedIcon = LoadImage("Assets/EditorGUI/Locked.png");
    m_unlockedIcon = LoadImage("Assets/EditorGUI/Unlocked.png");
    m_editableIcon = LoadImage("Assets/EditorGUI/Editable.png");
    m_notEditableIcon = LoadImage("Assets/EditorGUI/NotEditable.png");
    // Large means the level uses the grid's full size. It must be set before LoadGuiButtons, which
    // chooses the map size button by it.
    largeMap = environment.GridSize() == BvTileGrid::Size;
    LoadGuiButtons();

    statusVisible = false;
    statusRed = false;
    statusLine = BvLine::None;
    paletteCellSize = kSmallBlockSize;
    paletteClosedWidth = static_cast<float>(kSmallBlockSize);
    paletteShownWidth = static_cast<float>(kSmallBlockSize);
    // The open panel's width is columns times cell size: 5 columns of 32-pixel cells would give
    // 160. The shown width starts at one cell, the closed width.
    paletteWidth = static_cast<float>(paletteColumns * paletteCellSize);
    BuildDisplayControls();
}

// Makes the buttons in enum order, so a table row and its Button value must stay at the same
// index.
void BvLevelEditor::LoadGuiButtons()
{
    for (int32_t i = 0; i < ButtonCount; ++i) {
        const ButtonSpec& spec = kButtons[i];
        const std::string base = std::string("Assets/EditorGUI/") + spec.base;
        std::unique_ptr<KeImage> hover = LoadImage(base + "Hover.png");
        std::unique_ptr<KeImage> image = LoadImage(base + ".png");
        BvGuiButton& button = guiButtons[static_cast<size_t>(i)];
        // Assigning a new button frees the pictures of the one before it and resets its flags, so
        // a repeated load does not keep old pictures.
        button = BvGuiButton(std::move(image), std::move(hover), spec.x, spec.tooltipLine);
        button.visible = true;
    }
    // The pairs follow the level from the first frame on; until then one of each shows.
    guiButtons[ButtonMapSizeSmall].visible = !largeMap;
    // The two buttons of a pair share one x, 559 for the map size, so they get opposite
    // conditions; with both visible, one click would be over both.
    guiButtons[ButtonMapSizeLarge].visible = largeMap;
    guiButtons[ButtonLocked].visible = Environment().IsLocked();
    guiButtons[ButtonUnlocked].visible = !Environment().IsLocked();
    guiButtons[ButtonEditable].visible = Environment().IsEditable();
    guiButtons[ButtonNotEditable].visible = !Environment().IsEditable();
}

// Leaves the pointers empty, so the destructor can follow an earlier call without freeing anything
// twice. Button places and flags stay; only the pictures go.
void BvLevelEditor::ReleaseResources()
{
    // The reverse of the making order: the form goes before the input it points to, and the style
    // last.
    m_nameForm.reset();
    m_nameInput.reset();
    m_nameLabel.reset();
    m_nameTextStyle.reset();
    // Loops over addresses because a unique_ptr cannot be copied into the list.
    for (auto* icon : {&m_editedIcon, &m_lockedIcon, &m_unlockedIcon, &m_editableIcon, &m_notEditableIcon}) {
        icon->reset();
    }
    for (BvGuiButton& button : guiButtons) {
        button.Release();
    }
    for (BvDisplayControl& control : displayControls) {
        control.ReleaseIcon();
    }
}

std::string BvLevelEditor::PaletteName(int32_t index) const
{
    return BvEditorPalette::Name(paletteNames, index);
}

BvTileCode BvLevelEditor::PaletteTileCode(int32_t index) const
{
    // The block count decides where decorations begin, so it is read from the environment and not
    // stored.
    return BvEditorPalette::TileCode(index, static_cast<int32_t>(Environment().BlockSprites().size()));
}

// ---- Helpers

OvEnvironmentManager& BvLevelEditor::Environment() const
{
    // Asked of the game at each call, so an environment that was replaced is picked up. It is
    // dereferenced unchecked and must exist.
    return *m_game.Environment();
}

const BvInputActions& BvLevelEditor::Actions() const
{
    return *m_game.InputActions();
}

int32_t BvLevelEditor::Width() const
{
    // Without a drawing target, width and height both count as 640, so the layout still has
    // numbers to work with.
    return m_devices.target != nullptr ? m_devices.target->Width() : kDefaultScreenSize;
}

int32_t BvLevelEditor::Height() const
{
    return m_devices.target != nullptr ? m_devices.target->Height() : kDefaultScreenSize;
}

void BvLevelEditor::SetStatus(int32_t state)
{
    statusState = state;
    // Setting the same status again restarts its time.
    statusTime = static_cast<int64_t>(GetMilliseconds());
}

void BvLevelEditor::SetNotSaved(std::string line)
{
    // Only this status brings its own text; SetStatus leaves statusText alone, so it can hold an
    // older line under another status.
    statusText = std::move(line);
    SetStatus(StatusNotSaved);
}

void BvLevelEditor::SetNotSavedByStore()
{
    SetNotSaved(Environment().WriteErrorLine());
}

// Every question of the editor: two buttons, neither preferred, half the
// screen wide, the default title.
void BvLevelEditor::ShowQuestion(const std::string& dialogId, const std::string& message) const
{
    ThePopup()->Show(BvPopup::Question, false, 0, dialogId, message, "");
}

bool BvLevelEditor::LeftClicked() const
{
    // A click taken by the toolbar reads as no click, so m_clickTaken has to be settled before the
    // palette or the map asks.
    return m_devices.input != nullptr && m_devices.input->WasClicked(KeInput::MouseLeft) && !m_clickTaken;
}

void BvLevelEditor::SetHandCursor() const
{
    SetCursor(KeCursorHand);
}

// Tests without a screen leave the program's cursor alone.
void BvLevelEditor::SetCursor(KeCursorKind mode) const
{
    if (m_devices.screen != nullptr) {
        KeScreen::SetCursorMode(mode);
    }
}
