// The player list's input: the popups, the focus rows, the pointer, typing
// and the buttons.
#include "Core/BvInputActions.h"
#include "Core/BvLine.h"
#include "Core/BvMenuStyles.h"
#include "Core/BvPopup.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeForm.h"
#include "Forms/KeTextInput.h"
#include "Input/KeInput.h"
#include "Menus/BvMenuLookups.h"
#include "Menus/BvPartyMenu.h"
#include "Menus/BvPartyPlayersScreen.h"

#include <string>

namespace {
// HandleInput compares the popup's dialog id with this one, so only the question shown under it
// leads to the main menu on Confirm. The two notices below just close.
constexpr const char* kLeaveDialog = "MENU";
constexpr const char* kNoNameDialog = "NONAME";
constexpr const char* kFullDialog = "PARTY_FULL";
} // namespace

// An open popup takes the whole frame: the form, the rows and the buttons behind it see no input
// until it has closed. Otherwise the order is keys, pointer, buttons, and last FinishFocus, which
// settles the one place that holds the focus.
void BvPartyPlayersScreen::HandleInput()
{
    BvPopup& popup = *ThePopup();
    if (popup.IsActive()) {
        if (popup.Buttons().WasItemChosen(LineText(BvLine::Confirm))) {
            if (popup.DialogId() == kLeaveDialog) {
                BackToMainMenu();
            }
            popup.SetActive(false);
            // The popup is shared, so its selection goes back to the first button before the next
            // dialog uses it.
            popup.Buttons().List()->SelectFirst();
        }
        popup.HandleInput();
        return;
    }
    const KeInput* input = m_devices.input;
    // Without an input device the pointer counts as lying at -1, -1, just outside the top left
    // corner.
    const float x = input != nullptr ? static_cast<float>(input->MouseX()) : -1.0f;
    const float y = input != nullptr ? static_cast<float>(input->MouseY()) : -1.0f;
    // The name takes the frame's keys before Up or Down moves the focus off it.
    if (m_devices.input != nullptr) {
        m_form->UpdateKeys(*m_devices.input, m_devices.screen);
    }
    // A key that acted ends mouse mode, so a pointer merely resting on a row does not pull the
    // focus back in the steps below.
    if (HandleFocusKeys()) {
        m_pointer.EndMouseMode();
    }
    // Both states are read before HandleMouse, which deactivates the lists in mouse mode.
    // FinishFocus needs them to give the mark back to the right row.
    const bool bottomWasActive = m_menu.List()->IsActive();
    const bool playerWasActive = m_playerRow->List()->IsActive();
    HandleMouse(x, y);
    if (m_devices.input != nullptr) {
        if (m_pointer.MouseMode()) {
            m_form->UpdateMouse(*m_devices.input, true);
        }
    }
    HandleButtons(x, y);
    FinishFocus(bottomWasActive, playerWasActive);
    m_pointer.UpdateCursor();
}

// Up and Down walk the rows (past the player row while it has no button),
// Left and Right act within the row; true when one acted.
bool BvPartyPlayersScreen::HandleFocusKeys()
{
    KeButtonList& bottom = *m_menu.List();
    KeButtonList& player = *m_playerRow->List();
    const bool playerRowEmpty = player.GetButtons().empty();
    if (MenuAction(&BvInputActions::Up)) {
        --m_focusRow;
        // With no button in the player row, Up from the bottom row goes two steps and lands on the
        // skins.
        if (m_focusRow == PlayerRow && playerRowEmpty) {
            --m_focusRow;
        }
        // The name is the top row, so Up from it stays there, and Up from the skins puts the
        // typing focus back into the name box.
        if (m_focusRow < SkinRow) {
            m_focusRow = NameRow;
            FocusName(true);
            player.SetActive(false);
        }
        player.SetActive(m_focusRow == PlayerRow);
        bottom.SetActive(false);
    } else if (MenuAction(&BvInputActions::Down)) {
        ++m_focusRow;
        if (m_focusRow == PlayerRow && playerRowEmpty) {
            ++m_focusRow;
        }
        // The bottom row is the last one, so Down does not wrap round to the name.
        if (m_focusRow >= BottomRow) {
            m_focusRow = BottomRow;
        }
        player.SetActive(m_focusRow == PlayerRow);
        bottom.SetActive(m_focusRow == BottomRow);
        FocusName(false);
    } else if (m_focusRow == SkinRow && MenuAction(&BvInputActions::Left)) {
        m_selectedSkin = std::max(0, m_selectedSkin - 1);
        m_highlightedSkin = m_selectedSkin;
    } else if (m_focusRow == SkinRow && MenuAction(&BvInputActions::Right)) {
        // The inner max covers an empty skin list. With 8 skins the highest index is 7; with none,
        // SkinCount() - 1 is -1 and the selection stays at 0.
        m_selectedSkin = std::min(std::max(0, SkinCount() - 1), m_selectedSkin + 1);
        m_highlightedSkin = m_selectedSkin;
    } else if (m_focusRow >= PlayerRow && MenuAction(&BvInputActions::Left)) {
        (m_focusRow == PlayerRow ? player : bottom).SelectPrevious();
    } else if (m_focusRow >= PlayerRow && MenuAction(&BvInputActions::Right)) {
        (m_focusRow == PlayerRow ? player : bottom).SelectNext();
    } else {
        return false;
    }
    return true;
}

// Acts only in mouse mode. The bottom row is tested first and wins; a hit on the player row only
// moves the focus row, and FinishFocus then activates its list.
void BvPartyPlayersScreen::HandleMouse(float x, float y)
{
    m_pointer.Track(*m_menu.List(), m_devices.input);
    if (!m_pointer.MouseMode()) {
        return;
    }
    Deactivate();
    m_menu.List()->MouseMovedTo(x, y);
    if (m_menu.List()->IsOverAny(x, y)) {
        m_focusRow = BottomRow;
        m_menu.List()->SetActive(true);
        return;
    }
    m_playerRow->List()->MouseMovedTo(x, y);
    if (m_playerRow->List()->IsOverAny(x, y)) {
        m_focusRow = PlayerRow;
    }
}

// One branch acts per frame, and the skins come last, so a click that chose a button cannot also
// pick a skin.
void BvPartyPlayersScreen::HandleButtons(float x, float y)
{
    if (m_menu.WasItemChosen(LineText(BvLine::Menu)) || MenuAction(&BvInputActions::Back)) {
        const std::vector<BvPartyPlayer> players = m_party->Players();
        // Leaving needs no question while the first entry is being edited and no named first
        // player is stored, as there is nothing to lose.
        if (m_editedIndex == 0 && (players.empty() || players.front().name.empty())) {
            BackToMainMenu();
        } else {
            ThePopup()->Show(BvPopup::Question, false, 0, kLeaveDialog, LineText(BvLine::LeavePartyQuestion), "");
        }
    } else if (m_menu.WasItemChosen(LineText(BvLine::AddPlayer))) {
        Add();
    } else if (m_menu.WasItemChosen(LineText(BvLine::StartParty))) {
        Start();
    } else if (m_playerRow->WasItemChosen(LineText(BvLine::Previous))) {
        Step(BvLine::Previous);
    } else if (m_playerRow->WasItemChosen(LineText(BvLine::Delete))) {
        Step(BvLine::Delete);
    } else if (m_playerRow->WasItemChosen(LineText(BvLine::Next))) {
        Step(BvLine::Next);
    } else {
        for (int32_t i = 0; i < SkinCount(); ++i) {
            if (HitPlayer(x, y, i, false)) {
                Deactivate();
                m_focusRow = SkinRow;
                // Hovering moves only the highlight and the focus; it takes a left click to change
                // the selected skin.
                if (m_devices.input != nullptr && m_devices.input->WasClicked(KeInput::MouseLeft)) {
                    m_selectedSkin = i;
                }
                m_highlightedSkin = i;
                FocusName(false);
                m_pointer.SetOver();
                break;
            }
        }
    }
}

// A new entry opens only while there is room for another player. With the
// ninth stored the list is full, and the player is told so; the name box
// gives its focus to start, so that nothing typed for a tenth player goes
// into the ninth one's name.
void BvPartyPlayersScreen::Add()
{
    // An empty name stops here, before the input or the edited index has changed.
    if (TypedName().empty()) {
        ThePopup()->Show(BvPopup::Notice, false, 0, kNoNameDialog, LineText(BvLine::NoNameYet), "");
        return;
    }
    ResetNameInput();
    if (m_party->PlayerCount() < BvPartyMenu::kMaxPlayers) {
        // The count is one past the last index: with 3 players stored at 0 to 2, the new entry is
        // 3.
        m_editedIndex = m_party->PlayerCount();
        RebuildButtons();
        return;
    }
    SelectPlayer();
    RefreshCaption();
    FocusName(false);
    m_focusRow = BottomRow;
    // Start is selected and its list made active, so once the notice is closed the keys stand on
    // the one step left to take.
    m_menu.List()->SelectByLabel(LineText(BvLine::StartParty));
    m_menu.List()->SetActive(true);
    ThePopup()->Show(BvPopup::Notice, false, 0, kFullDialog, LineText(BvLine::PartyFull), "");
}

void BvPartyPlayersScreen::Start()
{
    const int32_t n = m_party->PlayerCount();
    const bool typed = !TypedName().empty();
    // No stored player is refused even with a name typed, and a single one passes only with a name
    // typed. From two players on, an empty name box does not hold up the start.
    if (n < 1 || (n == 1 && !typed)) {
        ThePopup()->Show(BvPopup::Notice, false, 0, kNoNameDialog, LineText(BvLine::NoNameYet), "");
        return;
    }
    if (typed) {
        ResetNameInput();
        SelectPlayer();
        RefreshCaption();
    }
    m_party->SetView(BvPartyView::ModeChoice);
}

// Previous and next store the entry as typed, an empty name included;
// remove steps back only from the last player.
void BvPartyPlayersScreen::Step(BvLine line)
{
    if (line == BvLine::Delete) {
        if (m_party->RemovePlayer(m_editedIndex)) {
            --m_editedIndex;
        }
    } else {
        // The form's values are committed first, because the entry is stored under the committed
        // name and not under the text still in the box.
        m_form->CommitValues();
        m_party->SetOrAddPlayer(CommittedName(), m_selectedSkin, m_editedIndex);
        // From entry 2, Next goes on to 3 and Previous back to 1. The entry was stored under the
        // old index just before.
        m_editedIndex += line == BvLine::Next ? 1 : -1;
    }
    RebuildButtons();
    SelectPlayer();
    RefreshCaption();
}

// Runs after the buttons, since they can move the focus row too. The name row wins over both
// lists; a list is marked again only when neither is active.
void BvPartyPlayersScreen::FinishFocus(bool bottomWasActive, bool playerWasActive)
{
    KeButtonList& bottom = *m_menu.List();
    KeButtonList& player = *m_playerRow->List();
    const bool mouse = m_pointer.MouseMode();
    if (mouse && bottom.IsOverAny(m_pointer.X(), m_pointer.Y())) {
        FocusName(false);
        bottom.SetActive(true);
        player.SetActive(false);
    } else if (mouse && player.IsOverAny(m_pointer.X(), m_pointer.Y())) {
        FocusName(false);
        player.SetActive(true);
        bottom.SetActive(false);
    }
    // Either sign is enough, a focused box or the focus row, and the branch brings both into line
    // and takes the mark off the lists.
    if (m_nameInput->IsFocused() || m_focusRow == NameRow) {
        m_focusRow = NameRow;
        FocusName(true);
        Deactivate();
    } else if (m_focusRow >= PlayerRow && !bottom.IsActive() && !player.IsActive()) {
        // The keys' row keeps its mark while the pointer rests elsewhere.
        const bool toBottom = bottomWasActive || (!playerWasActive && m_focusRow == BottomRow);
        // The list that was active before the pointer step gets its mark back. If neither was, the
        // focus row decides.
        m_focusRow = toBottom ? BottomRow : PlayerRow;
        (toBottom ? bottom : player).SetActive(true);
        FocusName(false);
    }
}
