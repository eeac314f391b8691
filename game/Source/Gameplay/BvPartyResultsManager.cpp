/*
 * Shows a party's standings on the shared results table and adds a row of two buttons that leads
 * out of the party or on to the next race. RebuildStandings makes the row and the subtitle from
 * the round's state at that moment, so it has to run again whenever a turn has changed that state.
 * Each frame the base draws the table, the row is drawn over it and HandleInput acts last. An open
 * popup takes the whole input step, and leaving happens only through its confirmation.
 */
#include "Gameplay/BvPartyResultsManager.h"

#include "Core/BvAppState.h"
#include "Core/BvGameLinks.h"
#include "Core/BvInputActions.h"
#include "Core/BvLine.h"
#include "Core/BvPartyMode.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenId.h"
#include "Forms/KeButton.h"
#include "Forms/KeButtonList.h"
#include "Gameplay/BvResultsLinks.h"
#include "Input/KeInput.h"

#include <memory>
#include <string>
#include <utility>

BvPartyResultsManager::BvPartyResultsManager(BvGameLinks& game, std::unique_ptr<BvResultsLinks> links,
                                             const BvMenuDevices& devices)
    : BvResultsManager(game, std::move(links), devices)
{
    Init();
}

BvPartyResultsManager::~BvPartyResultsManager() = default;

// m_menu has to exist before RebuildStandings, which puts the finished list into it. The button
// width is set first too, because the list is made with that style.
void BvPartyResultsManager::Init()
{
    SetSubtitle(LineText(BvLine::Versus) + " " + LineText(BvLine::Standings), false);
    SetButtonWidth(300);
    m_menu = std::make_unique<BvActionMenu>(Devices().input, Devices().audio);
    RebuildStandings();
}

void BvPartyResultsManager::RebuildStandings()
{
    auto list = std::make_unique<KeButtonList>(Devices().target, ButtonStyle(), ButtonLabelStyle());
    list->SetVertical(false);
    list->SetVerticalAlign(KeButtonList::AlignBottom);
    list->SetSpacing(10);
    list->AddButton(nullptr, nullptr, LineText(BvLine::Menu));
    // In a Versus party the subtitle is Versus + Standings while players are left and Versus +
    // Final + Standings afterwards; a Marathon drops the Versus part in both cases.
    const bool versus = !Marathon();
    std::string subtitle;
    if (Links().RoundInProgress()) {
        list->AddButton(nullptr, nullptr, LineText(BvLine::NextPlayer));
        subtitle = versus ? LineText(BvLine::Versus) + " " + LineText(BvLine::Standings) : LineText(BvLine::Standings);
    } else {
        list->AddButton(nullptr, nullptr, LineText(BvLine::NextRound));
        const std::string over = LineText(BvLine::Final) + " " + LineText(BvLine::Standings);
        subtitle = versus ? LineText(BvLine::Versus) + " " + over : over;
    }
    SetSubtitle(subtitle, false);
    list->Finalize();
    // The next player's button takes the selection; the next round's does not.
    if (Links().RoundInProgress() && list->GetButtons()[1]->IsEnabled()) {
        // Index 1 is whichever button was added after Menu, so this depends on the order of the
        // AddButton calls.
        list->Select(1);
    }
    m_menu->SetList(std::move(list));
}

// The table first, then the buttons without a hover sound, then the input.
void BvPartyResultsManager::Run()
{
    BvResultsManager::Run();
    m_menu->List()->UpdateAndDraw(Devices().screen, nullptr, true);
    HandleInput();
}

// At most one branch acts per frame, and left wins over right if both are pressed. Buttons are
// recognised by their label, so the lines tested here must be the ones RebuildStandings gave them.
void BvPartyResultsManager::HandleInput()
{
    if (RunPopup()) {
        return;
    }
    const KeInput* input = Devices().input;
    const BvInputActions* actions = m_game.InputActions();
    KeButtonList& list = *m_menu->List();
    const bool left =
        (input != nullptr && input->WasPressed(KeKey::Left)) || (actions != nullptr && actions->PadLeftNewlyPressed());
    const bool right = (input != nullptr && input->WasPressed(KeKey::Right)) ||
                       (actions != nullptr && actions->PadRightNewlyPressed());
    bool acted = true;
    if (left) {
        list.SelectPrevious();
    } else if (right) {
        list.SelectNext();
    } else if (m_menu->WasItemChosen(LineText(BvLine::Menu)) || (actions != nullptr && actions->Back())) {
        if (BvPopup* popup = ThePopup()) {
            // Nothing is left yet: the popup carries kLeaveDialog as its id, and RunPopup does the
            // leaving in a later frame.
            popup->Show(BvPopup::Question, false, 0, kLeaveDialog, LineText(BvLine::LeaveQuestion), "");
        }
    } else if (m_menu->WasItemChosen(LineText(BvLine::NextPlayer))) {
        StartTurn(false);
    } else if (m_menu->WasItemChosen(LineText(BvLine::NextRound))) {
        StartTurn(true);
    } else {
        acted = false;
    }
    if (acted) {
        // This comes before Track, so that a resting mouse does not take the selection back from
        // the key or pad that has just moved it.
        m_pointer.EndMouseMode();
    }
    m_pointer.Track(list, input);
}

// Returns true even in the frame that closes the popup, so the press that confirmed it cannot also
// choose a button in the row behind.
bool BvPartyResultsManager::RunPopup()
{
    BvPopup* popup = ThePopup();
    if (popup == nullptr || !popup->IsActive()) {
        return false;
    }
    popup->Draw();
    if (popup->Buttons().WasItemChosen(LineText(BvLine::Confirm))) {
        // The id is compared because confirming any other dialog only closes it.
        if (popup->DialogId() == kLeaveDialog) {
            LeaveParty();
        }
        popup->SetActive(false);
        // Only an enabled first button takes the selection.
        if (KeButtonList* buttons = popup->Buttons().List()) {
            buttons->SelectFirst();
        }
    }
    popup->HandleInput();
    return true;
}

// Leaving in the middle of a round: the next visit starts a new one from the first player.
void BvPartyResultsManager::LeaveParty()
{
    m_game.ResetGame();
    Links().BuildRandomLevels(false, true);
    Links().ResetBrowserMouse();
    Links().SetScreen(Marathon() ? BvScreenParty : BvScreenLevelBrowser);
    m_game.SetAppState(BvAppStateMenus);
}

// The result of the launch is not looked at: a party without levels shows its own message.
void BvPartyResultsManager::StartTurn(bool replay)
{
    m_game.ResetGame();
    Links().StartSession(replay);
}

bool BvPartyResultsManager::Marathon() const
{
    return m_game.Session().partyKind == BvPartyMarathon;
}
