/*
 * Drives a menu screen whose chosen row number ties a strip of flags, a form of checkboxes and a
 * button list together. Each frame draws first and reads input afterwards, so a change shows one
 * frame later. Pad and keys act before the pointer, and FinishFrame then turns the resulting row
 * back into the form's focus. Edits live in the checkboxes and the language index until Save
 * copies them into the options. Save ends with the front end replaced, so its callers must not
 * touch the screen's members afterwards.
 */
#include "Menus/BvOptionsScreen.h"

#include "App/KeAssert.h"
#include "Core/BvAppState.h"
#include "Core/BvGameLinks.h"
#include "Core/BvInputActions.h"
#include "Core/BvLanguageList.h"
#include "Core/BvLine.h"
#include "Core/BvMenuStyles.h"
#include "Core/BvOptions.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenId.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeButtonStyle.h"
#include "Forms/KeCheckbox.h"
#include "Forms/KeCheckboxStyle.h"
#include "Forms/KeForm.h"
#include "Input/KeInput.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvUiContainer.h"
#include "Screen/KeColours.h"
#include "Screen/KeScreen.h"
#include "Screen/Surface/KeImage.h"
#include "Text/KeText.h"
#include "Text/KeTextStyle.h"

#include <map>

namespace {
// Flags start 86 pixels apart but are hit over only 80, so a narrow strip between two neighbours
// belongs to neither.
constexpr int32_t kFlagStep = 86;
constexpr int32_t kFlagY = 130;
constexpr int32_t kFlagWidth = 80;
constexpr int32_t kFlagHeight = 40;
constexpr float kOptionBoxX = 100.0f;
// Asks AddOutlined to work out x from the text's width, so -1 cannot be used as a real position.
constexpr int32_t kCentred = -1;

// The form name is also the key under which Save finds the box's value, so each row needs its own.
struct BoxRow {
    const char* formName;
    BvOptions::Flag flag;
    BvLine line;
    float y;
};

// Rows 1 to 5, top to bottom.
constexpr BoxRow kBoxRows[BvOptionsScreen::kBoxCount] = {
    {"ipt_fullscreen", BvOptions::Flag::Fullscreen, BvLine::FullScreen, 250.0f},
    {"ipt_music", BvOptions::Flag::Music, BvLine::Music, 300.0f},
    {"ipt_3d_graphics", BvOptions::Flag::ThreeD, BvLine::ThreeDGraphics, 350.0f},
    {"ipt_animated_menu_background", BvOptions::Flag::AnimatedBackground, BvLine::AnimatedBackground, 400.0f},
    {"ipt_auto_updates", BvOptions::Flag::AutoUpdates, BvLine::AutoUpdates, 450.0f},
};
// An index into kBoxRows, not a row number: index 2 is row 3. It has to follow the ThreeD entry if
// the table is reordered.
constexpr int32_t kThreeDBox = 2;

// Not a window whose screen runs on the software path; a test without a
// screen is taken to have OpenGL.
bool HasOpenGL(const KeScreen* screen)
{
    return screen == nullptr || screen->IsOpenGLEnabled();
}

// The result is cut toward zero: an 800 wide target and a 301 wide text give 400 - 150.5 = 249.5,
// so 249. A text wider than the target gives a negative x.
int32_t CentredX(const KeSurface& target, const KeText& text)
{
    return static_cast<int32_t>(static_cast<float>(target.Width()) * 0.5f - static_cast<float>(text.Width()) * 0.5f);
}
} // namespace

// The owner must already have its game, because m_game is bound from it here and Init reads the
// languages and options at once.
BvOptionsScreen::BvOptionsScreen(BvMenuManager* owner, const BvMenuDevices& devices)
    : m_menu(devices.input, devices.audio), m_owner(owner), m_game(owner->RunningGame()), m_devices(devices)
{
    Init();
}

BvOptionsScreen::~BvOptionsScreen() = default;

void BvOptionsScreen::Init()
{
    m_pointer.ClearOver();
    const BvLanguageList& languages = *m_game.Languages();
    m_languageNames = languages.Names();
    m_flags = languages.Flags();
    // The first flag's width stands for all of them, and an empty list counts as width 0. With
    // three names and flags 80 wide the row counts as 240, so on an 800 wide target it starts at
    // 400 - 120 = 280.
    const int32_t flagWidth = m_flags.empty() ? 0 : m_flags.front()->Width();
    const auto rowWidth = static_cast<float>(flagWidth * static_cast<int32_t>(m_languageNames.size()));
    m_flagRowX = static_cast<int32_t>(static_cast<float>(m_devices.target->Width()) * 0.5f - rowWidth * 0.5f);
    BuildTexts();
    BuildBoxes();
    BuildMenu();
    m_row = kFlagRow;
    // Reset comes last because it works on the button list that BuildMenu has just made.
    Reset();
}

// The title and subtitle centred, each label right of its box.
void BvOptionsScreen::BuildTexts()
{
    m_texts.clear();
    // The two headings must be added first: Run draws entries 0 and 1 before the boxes and the
    // rest after them.
    AddOutlined(LineText(BvLine::Options), 6, true, kCentred, 30);
    AddOutlined(LineText(BvLine::LanguageAndSettings), 4, true, kCentred, 70);
    for (const BoxRow& row : kBoxRows) {
        // The label sits 30 right of its box's x and 3 below its y, so the box at 100, 250 has its
        // label at 130, 253.
        AddOutlined(LineText(row.line), 3, false, static_cast<int32_t>(kOptionBoxX) + 30,
                    static_cast<int32_t>(row.y) + 3);
    }
}

// The title's white copy has weight 3, the others 2; all have spacing 2. The
// black copies share the case mode, which places capitals lower in mixed case.
void BvOptionsScreen::AddOutlined(const std::string& text, int32_t size, bool mixedCase, int32_t x, int32_t y)
{
    const int32_t weight = size == 6 ? 3 : 2;
    OutlinedText outlined;
    outlined.shadow =
        std::make_unique<KeText>(kBlack, KeTextLook{.size = size, .weight = weight + 1, .mixedCase = mixedCase}, text);
    outlined.text = std::make_unique<KeText>(
        kWhite, KeTextLook{.size = size, .weight = weight, .letterSpacing = 2, .mixedCase = mixedCase}, text);
    // The x is measured on the white copy and used for the black one too, so both start at the
    // same point.
    outlined.x = x == kCentred ? CentredX(*m_devices.target, *outlined.text) : x;
    outlined.y = y;
    m_texts.push_back(std::move(outlined));
}

void BvOptionsScreen::BuildBoxes()
{
    m_markStyle = std::make_unique<KeTextStyle>();
    m_markStyle->Size(3);
    m_markStyle->Weight(2);
    m_boxStyle = std::make_unique<KeCheckboxStyle>();
    m_boxStyle->SetMarkTextStyle(m_markStyle.get());
    m_form = std::make_unique<KeForm>();
    const BvOptions& options = *m_game.Options();
    const bool openGL = HasOpenGL(m_game.Devices().screen);
    // Boxes are added in table order, so form index i is row i + 1. FinishFrame and FocusRow
    // convert between the two on that basis.
    for (int32_t i = 0; i < kBoxCount; ++i) {
        auto box = std::make_unique<KeCheckbox>(m_boxStyle.get(), kOptionBoxX, kBoxRows[i].y);
        box->SetName(kBoxRows[i].formName);
        // Without OpenGL the 3D view stays off, and its box cannot be ticked.
        box->SetChecked(i == kThreeDBox ? options.ThreeDView(openGL) : options.IsOn(kBoxRows[i].flag));
        // The form gets a plain pointer while m_boxes keeps ownership. m_form is declared after
        // m_boxes and is therefore destroyed before the boxes.
        m_form->Add(box.get());
        m_boxes[static_cast<size_t>(i)] = std::move(box);
    }
    m_form->SetFocusIndex(0);
    m_form->SetEnabled(true);
    m_form->ApplyFocus();
    // The form's start focuses its first box; no box shows focus until a row is chosen.
    m_boxes[0]->SetFocused(false);
    m_boxes[0]->SetHovered(false);
    // The pad respects this as well, since ToggleByPad asks IsEnabled before it changes a box.
    m_boxes[kThreeDBox]->SetEnabled(openGL);
}

void BvOptionsScreen::BuildMenu()
{
    m_buttonStyle = MakeMenuButtonStyle(200, 60, -10.0f);
    m_buttonLabelStyle = MakeWhiteTextStyle(3, 2, 1);
    // HandleInput recognises the chosen button by its text, so these two lines must be the same
    // ones it asks for.
    m_menu.SetList(MakeAccountMenu(m_devices.target, m_buttonStyle.get(), m_buttonLabelStyle.get(),
                                   {LineText(BvLine::Back), LineText(BvLine::Save)}));
}

void BvOptionsScreen::Reset()
{
    m_pointer.Reset(*m_menu.List());
    // While the list is inactive, left and right go to the flags instead of the buttons.
    m_menu.List()->SetActive(false);
    m_languageIndex = m_game.Languages()->CurrentIndex();
}

// Row 1 is index 0 of m_boxes. The flag row and the button row have no box, so callers check the
// row first.
KeCheckbox& BvOptionsScreen::Box(int32_t row) const
{
    KE_ASSERT(row >= 1 && row <= kBoxCount);
    return *m_boxes[static_cast<size_t>(row - 1)];
}

// With the strip starting at 280, flag 1 covers x 366 to 446 and y 130 to 170. The index itself is
// not checked against the number of flags.
bool BvOptionsScreen::HitLanguageFlag(float x, float y, int32_t index) const
{
    const auto left = static_cast<float>(m_flagRowX + kFlagStep * index);
    return m_pointer.MouseMode() && x >= left && x <= left + kFlagWidth && y >= kFlagY && y <= kFlagY + kFlagHeight;
}

// ---- The frame of BvScreenOptions

void BvOptionsScreen::Run()
{
    KeSurface& target = *m_devices.target;
    // Done before any drawing, so it acts on what the target already holds and not on this
    // screen's own texts and boxes.
    target.MultiplyAll(0.15f);
    // The labels over the boxes come later, in the same two layers.
    for (size_t i = 0; i < 2; ++i) {
        DrawOutlined(m_texts[i]);
    }
    const uint32_t frame = m_row == kFlagRow ? kRed : kWhite;
    // The frame begins 2 pixels outside the flag and measures 84 x 44, which leaves 2 pixels on
    // each side of an 80 x 40 flag. It is drawn before the flags so that they lie on top of it.
    target.Rect(m_flagRowX + kFlagStep * m_languageIndex - 2, kFlagY - 2, 84, 44, frame, true, false, 1.0f);
    for (size_t i = 0; i < m_flags.size(); ++i) {
        target.BlitKeyed(*m_flags[i], m_flagRowX + kFlagStep * static_cast<int32_t>(i), kFlagY, false,
                         KeSurface::KeyColor);
    }
    m_form->Draw(target);
    for (size_t i = 2; i < m_texts.size(); ++i) {
        DrawOutlined(m_texts[i]);
    }
    m_menu.List()->UpdateAndDraw(m_devices.screen, m_devices.audio, false);
    // Nothing may follow this call, because it can end in Save.
    HandleInput();
}

void BvOptionsScreen::DrawOutlined(const OutlinedText& outlined) const
{
    KeSurface& target = *m_devices.target;
    // The black copy goes first, or it would cover the white one.
    target.BlitKeyed(*outlined.shadow, outlined.x, outlined.y, false, KeSurface::KeyColor);
    target.BlitKeyed(*outlined.text, outlined.x, outlined.y, false, KeSurface::KeyColor);
}

// ---- Input

void BvOptionsScreen::HandleInput()
{
    m_pointer.ClearOver();
    ToggleByPad();
    // Keys come before the pointer. Once mouse mode has ended, a pointer resting on a flag cannot
    // pull the row back, because HitLanguageFlag then answers false.
    if (Navigate()) {
        m_pointer.EndMouseMode();
    }
    m_pointer.Track(*m_menu.List(), m_devices.input);
    if (BvScreenPointer::ChosenOrBack(m_menu, m_devices.input, LineText(BvLine::Back))) {
        Leave();
    } else if (BvScreenPointer::Chosen(m_menu, m_devices.input, LineText(BvLine::Save))) {
        // The front end that holds this screen has been replaced: nothing of it may be touched.
        Save();
        return;
    } else {
        HoverFlags(m_pointer.X(), m_pointer.Y());
    }
    FinishFrame();
}

// This runs before Navigate, so it toggles the box of the row the last frame ended on, even if the
// same frame also moves the row.
void BvOptionsScreen::ToggleByPad() const
{
    const BvInputActions* actions = m_game.InputActions();
    if (actions == nullptr || !actions->PadANewlyPressed() || m_row < 1 || m_row > kBoxCount) {
        return;
    }
    KeCheckbox& box = Box(m_row);
    if (box.IsEnabled()) {
        box.SetChecked(!box.IsChecked());
    }
}

// True when a key or the pad navigated.
bool BvOptionsScreen::Navigate()
{
    const BvInputActions* actions = m_game.InputActions();
    if (actions == nullptr) {
        return false;
    }
    KeButtonList& list = *m_menu.List();
    if (actions->Up()) {
        // Up in the top row stays there but still counts as navigation, so it ends mouse mode too.
        m_row = m_row > kFlagRow ? m_row - 1 : kFlagRow;
        list.SetActive(false);
        return true;
    }
    if (actions->Down()) {
        m_row = m_row < kMenuRow ? m_row + 1 : kMenuRow;
        // Going down from row 5 reaches row 6 and hands left and right to the buttons; going up
        // from there takes them away again.
        if (m_row == kMenuRow) {
            list.SetActive(true);
        }
        return true;
    }
    const bool left = actions->Left();
    // Left wins when both are held, so the index never moves both ways in one frame.
    const bool right = !left && actions->Right();
    if (list.IsActive()) {
        return list.Step(left, right);
    }
    if (m_row != kFlagRow) {
        return false;
    }
    // With three languages last is 2 and right stops there. With none it is -1, so neither
    // direction can move the index from 0.
    const auto last = static_cast<int32_t>(m_languageNames.size()) - 1;
    if (left && m_languageIndex > 0) {
        --m_languageIndex;
    } else if (right && m_languageIndex < last) {
        ++m_languageIndex;
    }
    // A press at either end of the strip changes nothing but still reports navigation.
    return left || right;
}

// Every change is forgotten: the next opening makes a new screen from the options.
void BvOptionsScreen::Leave()
{
    m_menu.List()->SetActive(false);
    m_row = kFlagRow;
    m_owner->ResetMouse();
    m_owner->SetCurrentScreen(BvScreenMainMenu);
}

void BvOptionsScreen::Save()
{
    m_form->CommitValues();
    const std::map<std::string, std::string> values = m_form->GetValues();
    // A local reference, because m_game is a member of this screen and must not be read once
    // ApplySettings has replaced the front end.
    BvGameLinks& game = m_game;
    BvOptions& options = *game.Options();
    // An empty language list fails this check even with index 0.
    KE_ASSERT(m_languageIndex >= 0 && static_cast<size_t>(m_languageIndex) < m_languageNames.size());
    options.SetLanguage(m_languageNames[static_cast<size_t>(m_languageIndex)]);
    for (const BoxRow& row : kBoxRows) {
        // A box counts as ticked only when its value is the text "1". A form name missing from the
        // values makes at() throw.
        options.SetOn(row.flag, values.at(row.formName) == "1");
    }
    const bool saved = options.Save();
    // From here on this screen belongs to the replaced front end, which
    // stays until the frame is over. A save that failed applies the options
    // as the file still holds them.
    const BvUiContainer& old = *game.UiContainer();
    game.ApplySettings();
    BvUiContainer& container = *game.UiContainer();
    container.KeepRunOf(old);
    game.SetAppState(BvAppStateMenus);
    container.MenuManager()->SetCurrentScreen(BvScreenMainMenu);
    if (!saved) {
        container.Popup()->Show(BvPopup::Notice, false, 0, "", BvOptions::NotSavedLine(), LineText(BvLine::Notice));
    }
}

// The pointer over a flag chooses its language; no click is needed.
void BvOptionsScreen::HoverFlags(float x, float y)
{
    for (int32_t i = 0; i < static_cast<int32_t>(m_flags.size()); ++i) {
        if (HitLanguageFlag(x, y, i)) {
            // An active button list would make FinishFrame move the row back to the buttons and
            // undo this choice.
            m_menu.List()->SetActive(false);
            m_form->ClearHover();
            m_form->ClearFocus();
            m_languageIndex = i;
            m_row = kFlagRow;
            m_pointer.SetOver();
            return;
        }
    }
}

// The row decides the focus anew in every frame, so the form's own Tab moves
// last no longer than the frame.
void BvOptionsScreen::FinishFrame()
{
    // An active list overrides the stored row, but a checkbox under the pointer can still take the
    // row from it below.
    if (m_menu.List()->IsActive()) {
        m_row = kMenuRow;
    }
    m_form->ClearHover();
    m_form->ClearFocus();
    KeInput* input = m_devices.input;
    if (m_pointer.MouseMode() && input != nullptr) {
        m_form->UpdateMouse(*input, true);
        const int32_t hovered = m_form->HoveredIndex();
        // A negative index means that no box is hovered; index 2 selects row 3.
        if (hovered >= 0) {
            m_row = hovered + 1;
            m_menu.List()->SetActive(false);
        }
    }
    // The focus is set after the pointer has had its say and before UpdateKeys, so the form
    // handles its keys with the right box focused.
    FocusRow();
    if (input != nullptr) {
        m_form->UpdateKeys(*input, m_devices.screen);
    }
    m_pointer.UpdateCursor();
}

void BvOptionsScreen::FocusRow()
{
    // In the flag and button rows nothing is focused, because FinishFrame has already cleared the
    // form's focus.
    if (m_row >= 1 && m_row <= kBoxCount) {
        m_form->SetFocusIndex(m_row - 1);
        m_form->ApplyFocus();
    }
}
