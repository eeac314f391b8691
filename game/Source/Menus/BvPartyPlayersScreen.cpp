/*
 * Edits the party's players one entry at a time, while the players themselves stay in BvPartyMenu.
 * This class holds only the edited index, the picture picked and the last name seen. Init has to
 * run before anything else, as the constructor builds no texts, form or buttons. Each frame Run
 * draws, passes a changed name to the party, updates both button rows and ends with the input.
 * RebuildButtons empties the editor and fits the rows to the edited index, so SelectPlayer, which
 * loads a stored entry, has to come after it.
 */
#include "Menus/BvPartyPlayersScreen.h"

#include "Core/BvCharacterTables.h"
#include "Core/BvGameLinks.h"
#include "Core/BvLine.h"
#include "Core/BvMenuStyles.h"
#include "Core/BvNameInput.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenId.h"
#include "Environment/CoreEnvironmentManager/BvBlockSize.h"
#include "Environment/OvEnvironmentManager.h"
#include "Forms/KeButton.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeButtonStyle.h"
#include "Forms/KeForm.h"
#include "Forms/KeTextInput.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvPartyMenu.h"
#include "Screen/KeColours.h"
#include "Screen/Surface/KeImage.h"
#include "Text/KeText.h"
#include "Text/KeTextStyle.h"

#include <string>
#include <vector>

namespace {
// Drawing and HitPlayer both place picture i at m_skinRowX + 70 * i, so the hit areas follow any
// change made here.
constexpr int32_t kSkinPitch = 70;
constexpr int32_t kSkinY = 230;
constexpr int32_t kListY = 370;
constexpr int32_t kListPitch = 15;
} // namespace

BvPartyPlayersScreen::BvPartyPlayersScreen(BvPartyMenu* party, const BvMenuDevices& devices)
    : m_menu(devices.input, devices.audio), m_party(party), m_devices(devices)
{
}

// Defined here because the header only forward-declares the types its unique_ptr members hold, and
// destroying those needs the full types.
BvPartyPlayersScreen::~BvPartyPlayersScreen() = default;

void BvPartyPlayersScreen::Init()
{
    BuildTexts();
    // The row of pictures stays centred at either block size.
    const int32_t k = m_party->RunningGame().Environment()->BlockSize() == kSmallBlockSize ? 18 : 35;
    m_skinRowX = static_cast<int32_t>(static_cast<float>(m_devices.target->Width()) / 2.0f -
                                      static_cast<float>(k * SkinCount()));
    // RebuildButtons at the end reads this index for the caption and the player row.
    m_editedIndex = 0;
    m_nameStyle = MakeNameInputStyle();
    m_nameInput = std::make_unique<KeTextInput>(m_devices.input, m_nameStyle.get(),
                                                KeTextInputOptions{.x = 100.0f,
                                                                   .y = 150.0f,
                                                                   .width = 250,
                                                                   .marginX = 6.0f,
                                                                   .marginY = 6.0f,
                                                                   .backgroundColour = kWhite,
                                                                   .maxLength = kPlayerNameLength,
                                                                   .repeatDelayMs = 300,
                                                                   .repeatIntervalMs = 25,
                                                                   .initialText = ""});
    // CommittedName looks the value up under this same key; if the two differ, every name is
    // stored empty.
    m_nameInput->SetName("ipt_name");
    m_nameInput->SetBorderColour(kRed);
    m_nameInput->SetFocusBorderColour(kRed);
    m_form = std::make_unique<KeForm>();
    m_form->Add(m_nameInput.get());
    m_form->Start();
    // MakeRow hands out raw pointers to both styles, so they are made before the rows and have to
    // be kept as members.
    m_buttonStyle = MakeMenuButtonStyle(200, 60, -10.0f);
    m_buttonTextStyle = MakeWhiteTextStyle(3, 2, 1);
    m_menu.SetList(MakeRow(0.0f));
    m_playerRow = std::make_unique<BvActionMenu>(m_devices.input, m_devices.audio);
    // The negative offset lifts this row 70 pixels above the bottom one.
    m_playerRow->SetList(MakeRow(-70.0f));
    // Comes last, since it clears the input, sets the form's focus and fills both rows.
    RebuildButtons();
}

// The caption made here is only a first text; RefreshCaption replaces it before Init ends.
void BvPartyPlayersScreen::BuildTexts()
{
    m_title = std::make_unique<KeText>(kWhite, KeTextLook{.size = 6, .weight = 4}, LineText(BvLine::Party));
    m_caption = std::make_unique<KeText>(kWhite, KeTextLook{.size = 4, .weight = 2}, LineText(BvLine::Players));
    m_nameLabel = std::make_unique<KeText>(kWhite, KeTextLook{.size = 2, .weight = 2, .upperCase = true},
                                           LineText(BvLine::EnterName));
    m_skinLabel = std::make_unique<KeText>(kWhite, KeTextLook{.size = 2, .weight = 2, .upperCase = true},
                                           LineText(BvLine::CharacterLabel));
    m_listLabel = std::make_unique<KeText>(kWhite, KeTextLook{.size = 2, .weight = 2, .upperCase = true},
                                           LineText(BvLine::PlayersLabel));
}

// The row starts without buttons; Fill adds them whenever the players change.
std::unique_ptr<KeButtonList> BvPartyPlayersScreen::MakeRow(float offsetY) const
{
    std::unique_ptr<KeButtonList> row =
        MakeAccountMenu(m_devices.target, m_buttonStyle.get(), m_buttonTextStyle.get(), {});
    row->SetOffset(0.0f, offsetY);
    return row;
}

// Counts the big pictures, which are the ones DrawSkinRow shows, and gives 0 when the table has no
// entry for them.
int32_t BvPartyPlayersScreen::SkinCount() const
{
    const auto pictures = PlayerImageTable.find(kBigBlockSize);
    return pictures == PlayerImageTable.end() ? 0 : static_cast<int32_t>(pictures->second.size());
}

// ---- The frame

void BvPartyPlayersScreen::Run()
{
    m_pointer.ClearOver();
    KeSurface& target = *m_devices.target;
    BlitCentred(target, *m_title, 30, false);
    BlitCentred(target, *m_caption, 70, false);
    target.BlitKeyed(*m_nameLabel, 100, 130, false, KeSurface::KeyColor);
    target.BlitKeyed(*m_skinLabel, 100, 210, false, KeSurface::KeyColor);
    m_form->Draw(target);
    DrawSkinRow();
    // Stored before the texts and the rows are drawn, so a new name and the start button it may
    // bring appear in this same frame.
    StoreTypedName();
    DrawTexts();
    if (m_menu.List()->UpdateAndDraw(m_devices.screen, m_devices.audio, false)) {
        m_pointer.SetOver();
    }
    if (m_playerRow->List()->UpdateAndDraw(m_devices.screen, m_devices.audio, false)) {
        m_pointer.SetOver();
    }
    // Drawn after the texts and buttons, so the popup lies on top of them.
    if (ThePopup()->IsActive()) {
        ThePopup()->Draw();
    }
    HandleInput();
}

// The squares show as two-pixel frames around the pictures: white for the
// highlighted one, red for the chosen one while the row has the focus.
void BvPartyPlayersScreen::DrawSkinRow() const
{
    KeSurface& target = *m_devices.target;
    constexpr int32_t kHighlightSquare = kBigBlockSize + 4;
    // The white square goes first, so where the highlighted picture is also the chosen one, red
    // covers it while the row has the focus.
    target.Rect(m_skinRowX + kSkinPitch * m_highlightedSkin - 2, kSkinY - 2, kHighlightSquare, kHighlightSquare, kWhite,
                true, false, 1.0f);
    if (m_focusRow == SkinRow) {
        target.Rect(m_skinRowX + kSkinPitch * m_selectedSkin - 2, kSkinY - 2, kHighlightSquare, kHighlightSquare, kRed,
                    true, false, 1.0f);
    }
    const auto pictures = PlayerImageTable.find(kBigBlockSize);
    if (pictures == PlayerImageTable.end()) {
        return;
    }
    for (size_t i = 0; i < pictures->second.size(); ++i) {
        target.BlitKeyed(*pictures->second[i], m_skinRowX + kSkinPitch * static_cast<int32_t>(i), kSkinY, false,
                         KeSurface::KeyColor);
    }
}

// A changed name is stored at once, so the list shows it while it is typed.
// No tenth player is ever added this way: the ninth's box keeps its own name.
void BvPartyPlayersScreen::StoreTypedName()
{
    const std::string typed = m_nameInput->Text();
    if (typed == m_lastSeenName) {
        return;
    }
    if (m_editedIndex < BvPartyMenu::kMaxPlayers) {
        const int32_t before = m_party->PlayerCount();
        // CommittedName reads the form's values, not the input, so the typed text has to be
        // committed before it is stored.
        m_form->CommitValues();
        m_party->SetOrAddPlayer(CommittedName(), m_selectedSkin, m_editedIndex);
        RefreshCaption();
        // A player who joined by typing can start the party.
        if (m_party->PlayerCount() != before) {
            // Only the bottom row is refilled; RebuildButtons would clear the name in the middle
            // of typing.
            FillBottomRow();
        }
    }
    // Updated even when nothing was stored, so a name that has no place is not tried again every
    // frame.
    m_lastSeenName = typed;
}

void BvPartyPlayersScreen::DrawTexts()
{
    KeSurface& target = *m_devices.target;
    target.BlitKeyed(*m_listLabel, 100, 350, false, KeSurface::KeyColor);
    for (int32_t i = 0; i < kRows; ++i) {
        // The first five rows fill the left column and the rest the right one. Row index 7 lands
        // at x = 300 and y = 370 + 15 * 2 = 400.
        const int32_t x = i < kRowsPerColumn ? 100 : 300;
        const int32_t y = kListY + kListPitch * (i % kRowsPerColumn);
        target.BlitKeyed(*m_rows[static_cast<size_t>(i)], x, y, false, KeSurface::KeyColor);
    }
}

// ---- The editor

void BvPartyPlayersScreen::RefreshCaption()
{
    m_caption->SetText(LineText(BvLine::NameOfThe) + " " + LineText(LineAfter(BvLine::FirstPlayer, m_editedIndex)),
                       false);
    m_caption->Render();
    const std::vector<BvPartyPlayer> players = m_party->Players();
    for (int32_t i = 0; i < kRows; ++i) {
        std::string text = std::to_string(i + 1) + ". ";
        if (i < static_cast<int32_t>(players.size())) {
            text += players[static_cast<size_t>(i)].name;
        }
        m_rows[static_cast<size_t>(i)] =
            std::make_unique<KeText>(kWhite, KeTextLook{.size = 2, .mixedCase = true}, text);
    }
}

void BvPartyPlayersScreen::RebuildButtons()
{
    m_pointer.Reset(*m_menu.List());
    m_selectedSkin = 0;
    m_highlightedSkin = 0;
    // The input and the last seen name are cleared together. Otherwise StoreTypedName would take
    // the emptied box for a change and store an empty name at the edited index.
    m_nameInput->Clear();
    m_lastSeenName.clear();
    m_focusRow = NameRow;
    FocusName(true);
    RefreshCaption();
    Deactivate();

    // Runs after Deactivate, because it keeps whatever focus the row has.
    FillBottomRow();
    const int32_t n = m_party->PlayerCount();
    std::vector<std::string> player;
    // With three players, index 1 gets previous, delete and next; index 3, a new entry, gets
    // previous and delete; index 0 gets next alone. A lone first player leaves the row empty.
    if (m_editedIndex > 0) {
        player.push_back(LineText(BvLine::Previous));
        if (n > 0) {
            player.push_back(LineText(BvLine::Delete));
        }
    }
    if (m_editedIndex < n - 1) {
        player.push_back(LineText(BvLine::Next));
    }
    Fill(*m_playerRow->List(), player);
    m_playerRow->List()->SetActive(false);
}

// Leave, add, and start once there is a player; add selected, or start once
// the list is full. Add stays in its place with a full list, where it says
// so: a row that lost it would put start under a pointer resting on it. A row
// that has the focus keeps it and its selection.
void BvPartyPlayersScreen::FillBottomRow()
{
    const int32_t n = m_party->PlayerCount();
    std::vector<std::string> labels{LineText(BvLine::Menu), LineText(BvLine::AddPlayer)};
    if (n > 0) {
        labels.push_back(LineText(BvLine::StartParty));
    }
    KeButtonList& row = *m_menu.List();
    // Focus and selection are read before Fill clears the row. On the first call the row has no
    // buttons and so no selected label to ask for.
    const bool active = row.IsActive();
    const std::string selected = row.GetButtons().empty() ? std::string() : row.SelectedLabel();
    Fill(row, labels);
    const std::vector<KeButton*> buttons = row.GetButtons();
    // With four players this is 1, the add button; with a full party it is the last button, start.
    // If that button is disabled, the first one stays selected from Fill.
    const size_t chosen = n < BvPartyMenu::kMaxPlayers ? 1 : buttons.size() - 1;
    if (buttons.size() > 1 && buttons[chosen]->IsEnabled()) {
        row.Select(static_cast<int32_t>(chosen));
    }
    // A label that has gone, such as start after the last player was removed, leaves the default
    // selection in place.
    if (active && row.FindByLabel(selected) != nullptr) {
        row.SelectByLabel(selected);
    }
    row.SetActive(active);
}

// Replaces all buttons and selects the first. The label is the button's only identity here:
// FillBottomRow finds its selection again by it.
void BvPartyPlayersScreen::Fill(KeButtonList& row, const std::vector<std::string>& labels)
{
    row.Clear();
    for (const std::string& label : labels) {
        row.AddButton(nullptr, nullptr, label);
    }
    row.Finalize();
    row.Select(0);
    row.MouseMovedTo(0.0f, 0.0f);
}

void BvPartyPlayersScreen::SelectPlayer()
{
    const std::vector<BvPartyPlayer> players = m_party->Players();
    // A new entry has no stored player yet, so the editor stays as RebuildButtons left it, empty.
    if (m_editedIndex < 0 || m_editedIndex >= static_cast<int32_t>(players.size())) {
        return;
    }
    const BvPartyPlayer& player = players[static_cast<size_t>(m_editedIndex)];
    m_nameInput->SetText(player.name);
    m_selectedSkin = player.skin;
    m_highlightedSkin = player.skin;
    // Taken from the input rather than from the player, so the next StoreTypedName compares like
    // with like and sees no change.
    m_lastSeenName = m_nameInput->Text();
}

// Stores even when the name is unchanged, which is how a newly picked character alone reaches the
// party; StoreTypedName reacts to the name only. Storing has to precede RebuildButtons, which
// resets both name and picture.
void BvPartyPlayersScreen::ResetNameInput()
{
    Deactivate();
    m_form->CommitValues();
    m_party->SetOrAddPlayer(CommittedName(), m_selectedSkin, m_editedIndex);
    RebuildButtons();
}

void BvPartyPlayersScreen::BackToMainMenu()
{
    BvMenuManager& menus = *m_party->Owner();
    menus.ResetMouse();
    menus.SetCurrentScreen(BvScreenMainMenu);
    if (KeButtonList* popupButtons = ThePopup()->Buttons().List()) {
        popupButtons->SetActive(false);
    }
    // The party is reset and the index set to 0 before the rebuild, which takes its caption, list
    // and buttons from them.
    m_party->Reset();
    m_editedIndex = 0;
    RebuildButtons();
}

// Edges count as inside, but the two-pixel frame does not. With the row at x = 190, picture 2
// starts at 190 + 140 = 330. The index is not checked against SkinCount, so callers keep it in
// range.
bool BvPartyPlayersScreen::HitPlayer(float x, float y, int32_t i, bool /*unused*/) const
{
    if (!m_pointer.MouseMode()) {
        return false;
    }
    const auto left = static_cast<float>(m_skinRowX + kSkinPitch * i);
    const auto top = static_cast<float>(kSkinY);
    const auto size = static_cast<float>(kBigBlockSize);
    return x >= left && x <= left + size && y >= top && y <= top + size;
}

// The text as it stands in the box, which may be ahead of CommittedName.
std::string BvPartyPlayersScreen::TypedName() const
{
    return m_nameInput->Text();
}

// The name as of the last CommitValues, or empty when the form has no value under the key.
std::string BvPartyPlayersScreen::CommittedName() const
{
    const std::map<std::string, std::string> values = m_form->GetValues();
    const auto name = values.find("ipt_name");
    return name == values.end() ? std::string() : name->second;
}

void BvPartyPlayersScreen::FocusName(bool focused)
{
    if (focused) {
        // Index 0 is the name input, the only field Init adds to the form.
        m_form->SetFocusIndex(0);
        m_form->ApplyFocus();
    } else {
        m_form->ClearFocus();
    }
}

// Takes the focus from both button rows but leaves m_focusRow and the name input's focus to the
// caller.
void BvPartyPlayersScreen::Deactivate()
{
    m_menu.List()->SetActive(false);
    m_playerRow->List()->SetActive(false);
}
