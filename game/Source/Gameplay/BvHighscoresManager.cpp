/*
 * Draws the best times with one of three button rows beneath them, and over these the box in which
 * a new record's name is typed. Init builds the rows, the form and the name input once, in the
 * constructor, and Run then picks the row by application state and game mode in every frame. The
 * buttons are recognised by their label text when input is handled. Retry and
 * UpdateNextLevelButton work on the running game and its map, which are looked up at each call and
 * may be absent.
 */
#include "Gameplay/BvHighscoresManager.h"

#include "Core/BvAppState.h"
#include "Core/BvGameLinks.h"
#include "Core/BvGameMode.h"
#include "Core/BvLine.h"
#include "Core/BvNameInput.h"
#include "Core/BvPopup.h"
#include "Environment/OvEnvironmentManager.h"
#include "Forms/KeButton.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeButtonStyle.h"
#include "Forms/KeForm.h"
#include "Forms/KeTextInput.h"
#include "Gameplay/BvResultsLinks.h"
#include "Gameplay/BvScoreFile.h"
#include "Gameplay/OvGameplayManager.h"
#include "Screen/KeColours.h"
#include "Text/KeText.h"
#include "Text/KeTextStyle.h"

#include <memory>
#include <utility>

namespace {

} // namespace

BvHighscoresManager::BvHighscoresManager(BvGameLinks& game, std::unique_ptr<BvResultsLinks> links,
                                         const BvMenuDevices& devices)
    : BvResultsManager(game, std::move(links), devices)
{
    Init();
}

BvHighscoresManager::~BvHighscoresManager() = default;

// The labels double as the buttons' identity: the input code asks a row whether the item with a
// given LineText was chosen, so a label must come from the same BvLine on both sides. The row
// takes ownership of the finished list.
std::unique_ptr<BvActionMenu> BvHighscoresManager::MakeRow(const KeButtonStyle* style, bool horizontal,
                                                           std::initializer_list<BvLine> lines)
{
    auto list = std::make_unique<KeButtonList>(Devices().target, style, ButtonLabelStyle());
    list->SetVerticalAlign(KeButtonList::AlignBottom);
    if (horizontal) {
        list->SetVertical(false);
        list->SetSpacing(10);
    }
    for (const BvLine line : lines) {
        list->AddButton(nullptr, nullptr, LineText(line));
    }
    list->Finalize();
    auto row = std::make_unique<BvActionMenu>(Devices().input, Devices().audio);
    row->SetList(std::move(list));
    return row;
}

void BvHighscoresManager::Init()
{
    // A copy of the common style, so that widening it to 300 for the party row's single button
    // leaves the other rows as they are.
    m_wideButtonStyle = std::make_unique<KeButtonStyle>(*ButtonStyle());
    m_wideButtonStyle->SetSize(300, ButtonStyle()->Height());
    m_backRow = MakeRow(ButtonStyle(), false, {BvLine::Back});
    m_resultRow = MakeRow(ButtonStyle(), true, {BvLine::Menu, BvLine::Retry, BvLine::Next});
    // Index 2 is Next in the order given on the line above. Reordering those labels without
    // changing the index would make UpdateNextLevelButton switch another button. The pointer is
    // borrowed from the row's list.
    m_nextLevelButton = m_resultRow->List()->GetButtons()[2];
    m_partyRow = MakeRow(m_wideButtonStyle.get(), true, {BvLine::PartyStandings});
    m_prompt = std::make_unique<KeText>(kWhite, KeTextLook{.size = 2, .weight = 2, .upperCase = true},
                                        LineText(BvLine::EnterName));
    m_nameStyle = MakeNameInputStyle();
    // Without a drawing surface the name input is made for a size of 0 by 0, so the screen can
    // still be constructed.
    const KeSurface* target = Devices().target;
    // Never cleared: the input offers the name typed last.
    m_nameInput =
        MakeNameInput(Devices().input, m_nameStyle.get(), target != nullptr ? target->Width() : 0,
                      target != nullptr ? target->Height() : 0, static_cast<int32_t>(BvScoreFile::NameLength));
    m_form = std::make_unique<KeForm>();
    // The form works on a plain pointer; m_nameInput keeps the ownership.
    m_form->Add(m_nameInput.get());
    m_form->SetEnabled(true);
    m_form->ApplyFocus();
}

// Outside the results state the table was opened for browsing, so the game mode is not consulted
// there and the back row is used even in party mode.
BvActionMenu& BvHighscoresManager::ActiveRow()
{
    if (m_game.AppState() != BvAppStateResults) {
        return *m_backRow;
    }
    return m_game.Session().gameMode == BvGameModeParty ? *m_partyRow : *m_resultRow;
}

// Once a frame in the results state (after the menus' background) and as
// BvScreenHighscores; the input is read last, after everything was drawn.
void BvHighscoresManager::Run()
{
    BvResultsManager::Run();
    // State or mode may have changed since the last frame, so all three are switched off before
    // the current one is switched on; otherwise two rows could be active together.
    for (BvActionMenu* row : {m_backRow.get(), m_resultRow.get(), m_partyRow.get()}) {
        row->List()->SetActive(false);
    }
    BvActionMenu& row = ActiveRow();
    row.List()->SetActive(true);
    // No hover sound on this screen.
    row.List()->UpdateAndDraw(Devices().screen, nullptr, true);
    // The name entry and the screen's keys wait for an open popup (a newly unlocked level's notice).
    if (BvPopup* popup = ThePopup(); popup != nullptr && popup->IsActive()) {
        popup->Draw();
        popup->HandleInput();
        // This skips the name box as well, but m_nameEntryActive stays set, so the box comes back
        // once the popup has closed.
        return;
    }
    if (m_nameEntryActive) {
        DrawNameEntry();
    }
    HandleInput();
}

void BvHighscoresManager::DrawNameEntry() const
{
    KeSurface* target = Devices().target;
    if (target == nullptr) {
        return;
    }
    const float w = static_cast<float>(target->Width());
    const float h = static_cast<float>(target->Height());
    // The box spans the middle half of the width and 70 pixels of height. On a 1280 by 720 surface
    // it starts at x 320, is 640 wide and runs from y 325 to 395, with the black rectangle one
    // pixel larger on each side.
    const auto quarter = static_cast<int32_t>(w * 0.25f);
    const auto half = static_cast<int32_t>(w * 0.5f);
    const auto middle = static_cast<int32_t>(h * 0.5f);
    target->Rect(quarter - 1, middle - 36, half + 2, 72, kBlack, false, true, 1.0f);
    // The first three places get their medal's pulsing colour; any other place darkens the table
    // behind the box instead.
    if (m_place >= 1 && m_place <= 3) {
        target->Rect(quarter, middle - 35, half, 70, m_game.PulseColour(MedalColour(static_cast<size_t>(m_place))),
                     true, true, 1.0f);
    } else {
        target->MultiplyRect(quarter, middle - 35, half, 70, 0.1f, true);
    }
    const std::string& prompt = m_prompt->Text();
    // The heavier black text goes first and the white text over it at the same position, so the
    // prompt stands out on any of the backgrounds.
    target->DrawText(kBlack, quarter + 15, middle - 20, {.size = 2, .weight = 3, .letterSpacing = 1}, prompt);
    target->DrawText(kWhite, quarter + 15, middle - 20, {.size = 2, .weight = 2, .letterSpacing = 2}, prompt);
    // Places count from 1 and table cells from 0, so place 1 reads cell 0. A place of 0 or one
    // beyond the table draws no number.
    if (m_place > 0 && static_cast<size_t>(m_place) <= kRows) {
        const std::string number = PlaceCell(static_cast<size_t>(m_place) - 1).Text();
        const auto x = static_cast<int32_t>(w * 0.75f) - 35;
        target->DrawText(kBlack, x, middle - 20, {.size = 3, .weight = 3, .letterSpacing = 1}, number);
        target->DrawText(kWhite, x, middle - 20, {.size = 3, .weight = 2, .letterSpacing = 2}, number);
    }
    m_form->Draw(*target);
}

void BvHighscoresManager::Retry()
{
    // The reset comes before the new state and the start, so the race begins on a fresh game. The
    // result row's Next button moves to the next level first and then calls this too. With no
    // gameplay manager the state still changes, but no race starts.
    m_game.ResetGame();
    m_game.SetAppState(BvAppStateRace);
    if (OvGameplayManager* race = m_game.Gameplay()) {
        race->StartRace(true, true);
    }
}

void BvHighscoresManager::TellTimeNotKept() const
{
    if (BvPopup* popup = ThePopup()) {
        popup->Show(BvPopup::Notice, false, 0, "", LineText(BvLine::TimeNotSaved), LineText(BvLine::Notice));
    }
}

void BvHighscoresManager::UpdateNextLevelButton()
{
    bool enabled = false;
    if (const OvEnvironmentManager* map = m_game.Environment()) {
        const std::vector<std::string> levels = map->CurrentTourLevels();
        // The bounds test must stay ahead of the lookup: with five levels and the current one at
        // index 4, next is 5, and levels[5] is never read. Without a map the button ends up
        // disabled.
        const auto next = static_cast<size_t>(map->CurrentLevel()) + 1;
        // An unreadable map gives no locked property: not locked.
        enabled = next < levels.size() && map->GetMapProperty('l', levels[next]) != "1";
    }
    if (enabled) {
        m_nextLevelButton->SetEnabled(true);
    } else if (m_nextLevelButton->IsEnabled()) {
        m_nextLevelButton->SetEnabled(false);
        // Only the change from enabled to disabled moves the selection, so repeated calls do not
        // walk it along the row.
        m_resultRow->List()->SelectPrevious();
    }
}
