/*
 * Lets the player tick map sizes and start a Marathon with them. Two checkboxes and a button list
 * share one focus number, which keys and pointer both move. Run draws and then reads input, which
 * goes to the popup alone while one is active. Start copies the ticks into the two flags behind
 * IsSizeEnabled, so later ticks count only from the next start. The constructor builds nothing:
 * Init must run before Run, which uses the texts, boxes and buttons made there.
 */
#include "Menus/BvPartyMapSizeScreen.h"

#include "Core/BvAppState.h"
#include "Core/BvGameLinks.h"
#include "Core/BvInputActions.h"
#include "Core/BvLine.h"
#include "Core/BvMenuStyles.h"
#include "Core/BvPopup.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeButtonStyle.h"
#include "Forms/KeCheckbox.h"
#include "Forms/KeCheckboxStyle.h"
#include "Forms/KeForm.h"
#include "Input/KeInput.h"
#include "Input/KeKey.h"
#include "Menus/BvLevelBrowser.h"
#include "Menus/BvMenuLookups.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvPartyMenu.h"
#include "Screen/KeColours.h"
#include "Text/KeText.h"
#include "Text/KeTextStyle.h"

#include <string>

namespace {
// Edges included.
bool Inside(const KeCheckbox& box, float x, float y)
{
    return x >= box.X() && x <= box.X() + static_cast<float>(box.Width()) && y >= box.Y() &&
           y <= box.Y() + static_cast<float>(box.Height());
}
} // namespace

BvPartyMapSizeScreen::BvPartyMapSizeScreen(BvPartyMenu* party, const BvMenuDevices& devices)
    : m_menu(devices.input, devices.audio), m_party(party), m_devices(devices)
{
}

BvPartyMapSizeScreen::~BvPartyMapSizeScreen() = default;

void BvPartyMapSizeScreen::Init()
{
    // The flags begin with the same values as the ticks, so IsSizeEnabled has an answer even
    // before the first start.
    m_smallAllowed = true;
    m_largeAllowed = false;
    m_focus = SmallBox;
    m_title = std::make_unique<KeText>(
        kWhite, KeTextLook{.size = 6, .weight = 4, .letterSpacing = 0, .mixedCase = true}, LineText(BvLine::Marathon));
    m_subtitle =
        std::make_unique<KeText>(kWhite, KeTextLook{.size = 4, .weight = 2, .letterSpacing = 0, .mixedCase = true},
                                 LineText(BvLine::ChooseMapSizes));
    m_sizeHeading = std::make_unique<KeText>(kWhite, KeTextLook{.size = 2, .weight = 2, .upperCase = true},
                                             LineText(BvLine::MapSizes));
    m_smallLabel =
        std::make_unique<KeText>(kWhite, KeTextLook{.size = 2, .upperCase = true}, LineText(BvLine::SmallMaps));
    m_largeLabel =
        std::make_unique<KeText>(kWhite, KeTextLook{.size = 2, .upperCase = true}, LineText(BvLine::LargeMaps));
    m_markStyle = std::make_unique<KeTextStyle>();
    m_markStyle->Size(3);
    m_markStyle->Weight(2);
    m_checkboxStyle = std::make_unique<KeCheckboxStyle>();
    m_checkboxStyle->SetMarkTextStyle(m_markStyle.get());
    m_small = std::make_unique<KeCheckbox>(m_checkboxStyle.get(), 100.0f, 150.0f);
    m_large = std::make_unique<KeCheckbox>(m_checkboxStyle.get(), 100.0f, 180.0f);
    // The box's focus and the form's index are set by hand to agree with m_focus, which starts on
    // the small box.
    m_small->SetFocused(true);
    m_small->SetChecked(m_smallAllowed);
    m_large->SetChecked(m_largeAllowed);
    m_form = std::make_unique<KeForm>();
    // The form is used here for committing the ticks; this screen draws the boxes and toggles them
    // itself. It is declared after the boxes it points to, so it is destroyed before them.
    m_form->Add(m_small.get());
    m_form->Add(m_large.get());
    m_form->SetFocusIndex(0);
    m_buttonStyle = MakeMenuButtonStyle(200, 60, -10.0f);
    m_buttonTextStyle = MakeWhiteTextStyle(3, 2, 1);
    m_menu.SetList(MakeAccountMenu(m_devices.target, m_buttonStyle.get(), m_buttonTextStyle.get(),
                                   {LineText(BvLine::Back), LineText(BvLine::StartMarathon)}));
    m_pointer.Reset(*m_menu.List());
}

void BvPartyMapSizeScreen::Run()
{
    // Cleared before drawing, because the button list can already report the pointer over it while
    // it is drawn.
    m_pointer.ClearOver();
    KeSurface& target = *m_devices.target;
    BlitCentred(target, *m_title, 30, false);
    BlitCentred(target, *m_subtitle, 70, false);
    target.BlitKeyed(*m_sizeHeading, 100, 130, false, KeSurface::KeyColor);
    target.BlitKeyed(*m_smallLabel, 130, 156, false, KeSurface::KeyColor);
    target.BlitKeyed(*m_largeLabel, 130, 186, false, KeSurface::KeyColor);
    m_small->Draw(target, false, m_devices.screen);
    m_large->Draw(target, false, m_devices.screen);
    if (m_menu.List()->UpdateAndDraw(m_devices.screen, m_devices.audio, false)) {
        m_pointer.SetOver();
    }
    // Drawn last so that the popup lies over the boxes and buttons.
    if (ThePopup()->IsActive()) {
        ThePopup()->Draw();
    }
    HandleInput();
}

void BvPartyMapSizeScreen::HandleInput()
{
    if (ThePopup()->IsActive()) {
        ThePopup()->HandleInput();
    } else {
        const KeInput* input = m_devices.input;
        // Without an input the point is -1, -1, which lies outside both boxes.
        const float x = input != nullptr ? static_cast<float>(input->MouseX()) : -1.0f;
        const float y = input != nullptr ? static_cast<float>(input->MouseY()) : -1.0f;
        if (HandleKeys()) {
            m_pointer.EndMouseMode();
        }
        // Space acts on the box focused after this frame's key step: down and space together
        // toggle the box just reached.
        if (input != nullptr && input->WasPressed(KeKey::Space)) {
            if (KeCheckbox* box = FocusedBox(); box != nullptr && box->IsEnabled()) {
                box->SetChecked(!box->IsChecked());
            }
        }
        HandleMouse(x, y);
        // Comes after keys and mouse, so the boxes take whichever focus was set last.
        ApplyFocus();
        // Track runs after HandleMouse, so any change it makes to mouse mode counts for the boxes
        // from the next frame.
        m_pointer.Track(*m_menu.List(), input);
        HandleButtons();
    }
    m_pointer.UpdateCursor();
}

// The first key or pad action that applies; true when one acted.
bool BvPartyMapSizeScreen::HandleKeys()
{
    KeButtonList& buttons = *m_menu.List();
    if (MenuAction(&BvInputActions::Up)) {
        buttons.SetActive(false);
        // Up from the buttons goes from 2 to 1, the large box. At 0 it stays but still counts as a
        // key action.
        m_focus = std::max(0, m_focus - 1);
    } else if (MenuAction(&BvInputActions::Down)) {
        ++m_focus;
        // Down from the large box gives 2, the buttons. Down on the buttons gives 3, which is
        // brought back to 2.
        if (m_focus > LargeBox) {
            m_focus = Buttons;
            buttons.SetActive(true);
        }
    } else if (MenuAction(&BvInputActions::PadANewlyPressed) && FocusedBox() != nullptr) {
        // On the buttons FocusedBox is null, so the pad's press is not used up by this branch and
        // the left and right checks still follow.
        FocusedBox()->SetChecked(!FocusedBox()->IsChecked());
    } else if (buttons.IsActive() && MenuAction(&BvInputActions::Left)) {
        buttons.SelectPrevious();
    } else if (buttons.IsActive() && MenuAction(&BvInputActions::Right)) {
        buttons.SelectNext();
    } else {
        return false;
    }
    return true;
}

void BvPartyMapSizeScreen::HandleMouse(float x, float y)
{
    if (!m_pointer.MouseMode()) {
        return;
    }
    const bool click = m_devices.input != nullptr && m_devices.input->WasClicked(KeInput::MouseLeft);
    KeButtonList& buttons = *m_menu.List();
    // Counts the boxes passed over. A hit breaks out with 0 or 1, while no hit leaves 2, and only
    // then may the buttons take the focus.
    int32_t focus = 0;
    // The order must match the Focus values, because the running count is stored as the focus.
    for (KeCheckbox* box : {m_small.get(), m_large.get()}) {
        if (Inside(*box, x, y)) {
            m_focus = focus;
            if (click) {
                box->SetChecked(!box->IsChecked());
            }
            buttons.SetActive(false);
            m_pointer.SetOver();
            break;
        }
        ++focus;
    }
    if (focus > LargeBox && buttons.IsOverAny(x, y)) {
        m_focus = Buttons;
    }
    buttons.MouseMovedTo(x, y);
}

// This only ever turns the button list on. Turning it off is left to HandleKeys and HandleMouse
// when the focus moves to a box.
void BvPartyMapSizeScreen::ApplyFocus()
{
    m_small->SetFocused(m_focus == SmallBox);
    m_large->SetFocused(m_focus == LargeBox);
    if (m_focus == Buttons) {
        m_menu.List()->SetActive(true);
    }
}

void BvPartyMapSizeScreen::HandleButtons()
{
    const KeInput* input = m_devices.input;
    // Back is asked first, so choosing it with Return does not also start the Marathon. Otherwise
    // Return starts it even while a checkbox has the focus.
    if (m_menu.WasItemChosen(LineText(BvLine::Back)) || MenuAction(&BvInputActions::Back)) {
        m_party->SetView(BvPartyView::ModeChoice);
    } else if (m_menu.WasItemChosen(LineText(BvLine::StartMarathon)) ||
               (input != nullptr && (input->WasPressed(KeKey::Return) || input->WasPressed(KeKey::KeypadEnter)))) {
        Start();
    }
}

// A start that finds no Marathon puts the menus back as they were.
void BvPartyMapSizeScreen::Start()
{
    // The ticks must be committed first, since the two lines below read the committed state and
    // not the live one.
    m_form->CommitValues();
    m_smallAllowed = m_small->IsCommittedChecked();
    m_largeAllowed = m_large->IsCommittedChecked();
    // Both flags are already stored as off here, so IsSizeEnabled answers false for both sizes
    // until a later start succeeds in passing this check.
    if (!m_smallAllowed && !m_largeAllowed) {
        ThePopup()->Show(BvPopup::Notice, false, 0, "NO_MAPSIZES_USED", LineText(BvLine::NoSizeTicked), "");
        return;
    }
    BvGameLinks& game = m_party->RunningGame();
    // Read before StartSession, so that a failed start has the earlier state to put back.
    const BvAppState state = game.AppState();
    if (!m_party->Owner()->LevelBrowser()->StartSession(false)) {
        game.SetAppState(state);
        ThePopup()->Show(BvPopup::Notice, false, 0, "NO_LEVELS_FOUND", LineText(BvLine::TooFewLevels), "");
    }
}

// Null means the focus is on the buttons, so callers test the result before using it.
KeCheckbox* BvPartyMapSizeScreen::FocusedBox() const
{
    switch (m_focus) {
    case SmallBox: return m_small.get();
    case LargeBox: return m_large.get();
    default: return nullptr;
    }
}
