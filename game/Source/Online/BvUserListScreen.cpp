/*
 * Shows the users who share levels as a paged table and turns the player's choice into a request
 * for that user's levels. Refresh asks the web client for the list, and the reply arrives later
 * through OnUserList, which replaces m_entries and counts the pages again. m_page and m_row hold
 * the selection; a row at or past RowsOnPage means that the button list has it. The methods here
 * that change the entries raise m_generation, which makes DrawRows render its kept texts again.
 * Run draws first and handles the input after.
 */
#include "Online/BvUserListScreen.h"

#include "App/KeUtilities.h"
#include "Core/BvGameLinks.h"
#include "Core/BvInputActions.h"
#include "Core/BvLine.h"
#include "Core/BvMenuStyles.h"
#include "Core/BvOnlineView.h"
#include "Core/BvOptions.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenPointer.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeButtonStyle.h"
#include "Input/KeInput.h"
#include "Menus/BvBrowseArrows.h"
#include "Menus/BvLevelBrowser.h"
#include "Menus/BvMenuManager.h"
#include "Online/BvAccountForm.h"
#include "Online/BvOnlineMenu.h"
#include "Screen/KeColours.h"
#include "Screen/KeScreen.h"
#include "Screen/Surface/KeColor.h"
#include "Screen/Surface/KeSurface.h"
#include "Screen/Surface/KeTextOptions.h"
#include "Text/KeText.h"
#include "Text/KeTextStyle.h"
#include "Web/BvNetworkManager.h"

#include <algorithm>
#include <cstdio>

namespace {
// Row i is drawn at 150 + 20 * i, so row 3 is at 210. HandleMouse has its own start of 147 for the
// rows, which has to move along with this one.
constexpr int32_t kFirstUserRowY = 150;
constexpr int32_t kRowPitch = 20;
// The tip lies halfway, 13 pixels from top and bottom. Top and bottom also bound the area that the
// mouse can hit.
constexpr int32_t kArrowTop = 507;
constexpr int32_t kArrowTip = 520;
constexpr int32_t kArrowBottom = 533;

} // namespace

BvUserListScreen::BvUserListScreen(BvMenuManager& menus, const BvMenuDevices& devices)
    : BvUserListScreen(menus, devices, Policy{})
{
}

BvUserListScreen::BvUserListScreen(BvMenuManager& menus, const BvMenuDevices& devices, const Policy& policy)
    : m_policy(policy), m_menus(menus), m_devices(devices), m_menu(devices.input, devices.audio)
{
    Init();
}

BvUserListScreen::~BvUserListScreen() = default;

// Puts the selection, the flags and the page counts back to their start. It leaves m_entries
// alone, and the counts stay 0 until CountPages next runs.
void BvUserListScreen::Init()
{
    m_pointer.Forget();
    m_waiting = false;
    m_downloading = false;
    m_row = 0;
    m_page = 0;
    m_pageCount = 0;
    m_lastPageRows = 0;
    m_titleText = std::make_unique<KeText>(
        kWhite, KeTextLook{.size = 6, .weight = 4, .letterSpacing = 2, .mixedCase = m_policy.mixedCase},
        LineText(BvLine::Online));
    m_subtitleText = std::make_unique<KeText>(
        kWhite, KeTextLook{.size = 4, .weight = 3, .letterSpacing = 2, .mixedCase = m_policy.mixedCase},
        LineText(BvLine::SharedLevels));
    m_error = false;
    BuildMenu();
}

void BvUserListScreen::BuildMenu()
{
    // Both styles go into the list as plain pointers and stay owned here, so they are made first.
    m_buttonStyle = MakeMenuButtonStyle(200, 60, -30.0f);
    m_buttonTextStyle = MakeWhiteTextStyle(3, 2, 1);
    auto list = std::make_unique<KeButtonList>(m_devices.target, m_buttonStyle.get(), m_buttonTextStyle.get());
    list->SetVertical(false);
    list->SetHorizontalAlign(KeButtonList::AlignCentre);
    list->SetVerticalAlign(KeButtonList::AlignBottom);
    list->SetSpacing(10);
    list->AddButton(nullptr, nullptr, LineText(BvLine::Back));
    list->AddButton(nullptr, nullptr, LineText(BvLine::Refresh));
    // HandleKeys tests the same policy flag before it asks whether this button was chosen.
    if (m_policy.uploadButton) {
        list->AddButton(nullptr, nullptr, LineText(BvLine::MyLevels));
    }
    list->Finalize();
    m_menu.SetList(std::move(list));
}

// ---- Replies and requests

void BvUserListScreen::Refresh()
{
    // The old rows go at once, so during the wait SelectedIndex finds nothing to choose. Page and
    // row are not reset here; CountPages checks them against the new list.
    m_entries.clear();
    ++m_generation;
    m_requestClock = GetMilliseconds();
    // The flags are set before the request goes out, so that an answer given during the call would
    // not be overwritten.
    m_error = false;
    m_waiting = true;
    if (BvNetworkManager* client = m_menus.WebClient()) {
        client->RequestMapUserList();
    }
}

// Any reply ends the wait. "1" alone is a valid empty list and leads to the no-players notice;
// "17,ANN,3,0" is status 1 and then user 7 with three levels and no marker. Everything ParseList
// refuses ends in the error notice.
void BvUserListScreen::OnUserList(const std::string& payload)
{
    m_entries.clear();
    ++m_generation;
    m_waiting = false;
    std::optional<std::vector<BvUserListEntry>> entries = BvUserListEntry::ParseList(payload);
    if (!entries) {
        // Status 1 with a list that still failed means unreadable records, which is worth a
        // printed line; with another status there was no list to read.
        if (payload.starts_with('1')) {
            std::printf("Reply refused: a user of the list cannot be read.\n");
        }
        m_error = true;
        return;
    }
    m_entries = std::move(*entries);
    CountPages();
}

// Keeps the list in step with an upload without asking the service again. A user who is not listed
// yet goes to the end with one level, which can open a new page.
void BvUserListScreen::NoteUploadedLevel(int32_t userId, const std::string& name)
{
    ++m_generation;
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [userId](const BvUserListEntry& entry) { return entry.userId == userId; });
    if (found != m_entries.end()) {
        // Capped at the largest count ParseList accepts. The number of rows is unchanged, so the
        // pages need no recount.
        found->mapCount = std::min(found->mapCount + 1, BvUserListEntry::kMostLevels);
        return;
    }
    m_entries.emplace_back(userId, name, 1, false);
    CountPages();
}

void BvUserListScreen::NoteDeletedLevel(int32_t userId)
{
    ++m_generation;
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [userId](const BvUserListEntry& entry) { return entry.userId == userId; });
    if (found != m_entries.end()) {
        // The user stays listed even at 0 levels, so rows and pages stand as they were.
        found->mapCount = std::max(found->mapCount - 1, 0);
    }
}

void BvUserListScreen::CountPages()
{
    const auto n = static_cast<int32_t>(m_entries.size());
    // Rounds up: with 10 rows a page, 23 entries give (23 + 9) / 10 = 3 pages, and the last one
    // holds 23 - 20 = 3.
    m_pageCount = (n + kRowsPerPage - 1) / kRowsPerPage;
    m_lastPageRows = n == 0 ? 0 : n - kRowsPerPage * (m_pageCount - 1);
    // Also true for an empty list, where both are 0; that keeps the last-page case below from
    // setting the row to -1.
    if (m_page >= m_pageCount) {
        m_page = 0;
        m_row = 0;
    } else if (m_page == m_pageCount - 1 && m_row >= m_lastPageRows) {
        // With 3 rows on the last page, row 5 becomes row 2. A row that stood for the buttons is
        // pulled back onto the last user in the same way.
        m_row = m_lastPageRows - 1;
    }
}

void BvUserListScreen::OnUserListUnanswered()
{
    if (m_waiting) {
        // An empty payload is refused by ParseList, so the usual reply path ends the wait and
        // shows the error. The test for waiting protects a list that is already there.
        OnUserList("");
    }
}

std::optional<size_t> BvUserListScreen::SelectedIndex() const
{
    const int64_t index = static_cast<int64_t>(m_page) * kRowsPerPage + m_row;
    // The bound on the row matters: with 10 rows a page, row 10 of page 0 stands for the buttons
    // but would compute index 10, the first user of page 1.
    if (m_page < 0 || m_row < 0 || m_row >= kRowsPerPage || index >= static_cast<int64_t>(m_entries.size())) {
        return std::nullopt;
    }
    return static_cast<size_t>(index);
}

BvUserListEntry* BvUserListScreen::SelectedEntry()
{
    const std::optional<size_t> index = SelectedIndex();
    // Points into m_entries, so it holds only until the list next changes.
    return index ? &m_entries[*index] : nullptr;
}

int32_t BvUserListScreen::SelectedUserId() const
{
    const std::optional<size_t> index = SelectedIndex();
    return index ? m_entries[*index].userId : -1;
}

int32_t BvUserListScreen::RowsOnPage() const
{
    const auto n = static_cast<int64_t>(m_entries.size());
    const int64_t first = static_cast<int64_t>(m_page) * kRowsPerPage;
    // With 23 entries and 10 rows a page, page 2 has 3 rows and page 3 has none.
    return first >= n ? 0 : static_cast<int32_t>(std::min<int64_t>(kRowsPerPage, n - first));
}

// Asks for the levels of the selected user. With jumpToMine the selection first moves to the
// logged-in player's own row, and without such a row nothing is requested.
void BvUserListScreen::SelectUser(bool jumpToMine)
{
    if (jumpToMine) {
        const int32_t mine = m_menus.RunningGame().Session().userId;
        const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                        [mine](const BvUserListEntry& entry) { return entry.userId == mine; });
        if (found == m_entries.end()) {
            // The row under the selection is someone else's.
            ShowNoOwnLevels();
            return;
        }
        // Splits the list index into page and row: with 10 rows a page, index 23 is row 3 of page
        // 2.
        const auto k = static_cast<int32_t>(found - m_entries.begin());
        m_page = k / kRowsPerPage;
        m_row = k - kRowsPerPage * m_page;
    }
    const BvUserListEntry* entry = SelectedEntry();
    if (entry == nullptr) {
        return;
    }
    // Copied out, since entry would dangle if a call below replaced the list.
    const int32_t userId = entry->userId;
    // The folder is emptied before the request, so that files fetched for the answer are not the
    // ones removed.
    if (m_policy.clearsCache) {
        // Silently: a missing or locked folder is no reason not to ask.
        DeleteDirectoryTree(GetUserDataPath() + "Cache/" + std::to_string(userId));
    }
    if (BvNetworkManager* client = m_menus.WebClient()) {
        client->RequestMaps(userId);
    }
}

void BvUserListScreen::OpenUploadView()
{
    // The view changes even when there is no level browser to prepare.
    m_menus.OnlineLinks().SetView(BvOnlineViewUploadChoice);
    BvLevelBrowser* browser = m_menus.LevelBrowser();
    if (browser == nullptr) {
        return;
    }
    // Tour and level go back to the first before the refreshes, so that those work on the new
    // selection.
    browser->SetTourIndex(0);
    browser->SelectTour();
    browser->SetLevelIndex(0);
    browser->RefreshPreviews();
    browser->RefreshHeading(false);
    browser->RefreshTitle();
    browser->RefreshPreviews();
    browser->BuildActionMenu();
}

// ---- The frame

void BvUserListScreen::Run()
{
    // With the interface hidden the input is skipped as well, so nothing unseen can be chosen.
    if (!m_menus.RunningGame().Options()->ShowUi()) {
        return;
    }
    DrawScreen(*m_devices.target);
    HandleInput();
}

void BvUserListScreen::DrawScreen(KeSurface& target)
{
    target.MultiplyAll(0.15f);
    DrawLabels(target);
    target.Line(0, 138, target.Width() - 1, 138, kWhite, true, 1.0f, 1.0f);
    DrawBody(target);
    // A list without entries still shows a page: its first and only one.
    const std::string page =
        LineText(BvLine::Page) + " " + std::to_string(m_page + 1) + " / " + std::to_string(std::max(m_pageCount, 1));
    DrawShadowed(target, kWhite, static_cast<int32_t>(static_cast<float>(target.Width()) * 0.5f), 515,
                 {.size = 2, .weight = 2, .letterSpacing = 2, .centreX = true}, page);
    // A reply since the last input may have put rows under the selection.
    m_menu.List()->SetActive(m_row >= RowsOnPage());
    // Drawn between setting the list's state and drawing the list, because a lit arrow switches
    // the list off for this frame.
    DrawPageArrows(target);
    m_menu.List()->UpdateAndDraw(m_devices.screen, m_devices.audio, false);
    if (ThePopup()->IsActive()) {
        ThePopup()->Draw();
    }
}

void BvUserListScreen::DrawShadowed(KeSurface& target, uint32_t colour, int32_t x, int32_t y,
                                    const KeTextOptions& options, const std::string& text) const
{
    // The black copy is one heavier and one tighter, 2 and 2 becoming 3 and 1, so weight plus
    // spacing stays the same. It is drawn first and ends up underneath.
    KeTextOptions shadow = options;
    shadow.weight = options.weight + 1;
    shadow.letterSpacing = options.letterSpacing - 1;
    target.DrawTextEx(kBlack, x, y, shadow, m_policy.mixedCase, Drawable(text));
    target.DrawTextEx(colour, x, y, options, m_policy.mixedCase, Drawable(text));
}

// Without mixed case only capitals are drawn: a user's name, typed in small
// letters mostly, is drawn in capitals there.
std::string BvUserListScreen::Drawable(const std::string& text) const
{
    return m_policy.mixedCase ? text : KeText::UpperCase(text);
}

void BvUserListScreen::DrawLabels(KeSurface& target) const
{
    BlitCentredOutlined(target, *m_titleText, 30, m_policy.mixedCase);
    BlitCentredOutlined(target, *m_subtitleText, 70, m_policy.mixedCase);
    const BvNetworkManager* client = m_menus.WebClient();
    const KeTextOptions label{.size = 2, .weight = 2, .letterSpacing = 2};
    // Without a web client the label stands with no name after it.
    DrawShadowed(target, kWhite, 10, target.Height() - 20, label,
                 LineText(BvLine::LoggedInAs) + ": " + (client != nullptr ? client->GetUsername() : ""));
    DrawShadowed(target, kWhite, 10, 125, label, LineText(BvLine::UserName));
    KeTextOptions right = label;
    right.rightAlign = true;
    DrawShadowed(target, kWhite, target.Width() - 11, 125, right, LineText(BvLine::SharedLevels));
}

void BvUserListScreen::DrawBody(KeSurface& target)
{
    // The order is the precedence. The entries are also empty during a wait, so waiting has to be
    // tested before the empty list.
    if (m_error) {
        DrawNotice(target, kRed, LineText(BvLine::SomethingWentWrong));
    } else if (m_waiting || m_downloading) {
        DrawWaitingSquares(target, m_requestClock, Scaled(target.Height(), 0.5f, 55.0f));
    } else if (m_entries.empty()) {
        // An empty body would look like a list still on its way.
        DrawNotice(target, kWhite, LineText(BvLine::NoPlayers));
    } else {
        DrawRows(target);
    }
}

void BvUserListScreen::DrawNotice(KeSurface& target, uint32_t colour, const std::string& text) const
{
    target.DrawTextEx(colour, static_cast<int32_t>(static_cast<float>(target.Width()) * 0.5f),
                      static_cast<int32_t>(static_cast<float>(target.Height()) * 0.5f),
                      {.size = 2, .weight = 3, .letterSpacing = 1, .centreX = true, .centreY = true},
                      m_policy.mixedCase, text);
}

void BvUserListScreen::DrawRows(KeSurface& target)
{
    const int32_t w = target.Width();
    // The texts are rendered again only for new entries or another page. Moving the selection
    // needs neither, as its frame is drawn separately below.
    if (m_rowTextsGeneration != m_generation || m_rowTextsPage != m_page) {
        RenderRows(w);
    }
    // Kept in the order they were placed, each shadow before its own text.
    for (const PlacedText& placed : m_rowTexts) {
        target.Blit(*placed.text, placed.left, placed.top, false, KeSurface::KeyColor, 1.0f, 1.0f, false);
    }
    // No frame shows while the buttons have the selection. Two outlines, the inner one a pixel
    // smaller on each side, make a line two pixels thick.
    if (m_row >= 0 && m_row < RowsOnPage()) {
        const int32_t top = kFirstUserRowY + kRowPitch * m_row - m_policy.frameRise;
        target.Rect(5, top, w - 11, m_policy.frameHeight, kRed, false, true, 1.0f);
        target.Rect(6, top + 1, w - 13, m_policy.frameHeight - 2, kRed, false, true, 1.0f);
    }
}

void BvUserListScreen::RenderRows(int32_t width)
{
    m_rowTexts.clear();
    const KeTextOptions row{.size = 2, .weight = 1, .letterSpacing = 2};
    KeTextOptions right = row;
    right.rightAlign = true;
    const int32_t rows = RowsOnPage();
    for (int32_t i = 0; i < rows; ++i) {
        const BvUserListEntry& entry = m_entries[static_cast<size_t>(m_page * kRowsPerPage + i)];
        const int32_t y = kFirstUserRowY + kRowPitch * i;
        int32_t x = 10;
        if (entry.marked) {
            // A marked user gets a heavier blue sign one pixel above the row's line, and the name
            // moves from 10 to 25 to make room.
            PlaceShadowed(kBlue, 10, y - 1, {.size = 2, .weight = 2, .letterSpacing = 2}, "Q");
            x = 25;
        }
        PlaceShadowed(kWhite, x, y, row, entry.name);
        PlaceShadowed(kWhite, width - 11, y, right, std::to_string(entry.mapCount));
    }
    // Noting what was rendered is what lets DrawRows skip this on the next frame.
    m_rowTextsGeneration = m_generation;
    m_rowTextsPage = m_page;
}

void BvUserListScreen::PlaceShadowed(uint32_t colour, int32_t x, int32_t y, const KeTextOptions& options,
                                     const std::string& text)
{
    for (const bool shadow : {true, false}) {
        auto label = std::make_unique<KeText>(shadow ? kBlack : colour,
                                              KeTextLook{.size = options.size,
                                                         .weight = options.weight + (shadow ? 1 : 0),
                                                         .letterSpacing = options.letterSpacing - (shadow ? 1 : 0),
                                                         .mixedCase = m_policy.mixedCase},
                                              Drawable(text));
        // The left edge comes from the finished text's own width: right-aligned at 789, a text 30
        // pixels wide starts at 759.
        const float dx = options.rightAlign ? static_cast<float>(label->Width()) : 0.0f;
        const int32_t left = TruncateToInt(static_cast<float>(x) - dx);
        m_rowTexts.push_back({std::move(label), left, y});
    }
}

// Only lights an arrow; TurnPageByKeys turns the page. It is false while the buttons have the
// selection, since Left and Right then move among them.
bool BvUserListScreen::ArrowKeyHeld(bool next) const
{
    const KeInput* input = m_devices.input;
    if (input == nullptr || m_row >= RowsOnPage()) {
        return false;
    }
    return next ? input->IsHeld(KeKey::Right) || input->IsHeld(KeKey::End)
                : input->IsHeld(KeKey::Left) || input->IsHeld(KeKey::Home);
}

void BvUserListScreen::DrawPageArrows(KeSurface& target)
{
    const auto w = static_cast<float>(target.Width());
    // Without an input device the position is kNoMouse, and the arrows can still be drawn.
    const float mx =
        m_devices.input != nullptr ? static_cast<float>(m_devices.input->MouseX()) : BvScreenPointer::kNoMouse;
    const float my =
        m_devices.input != nullptr ? static_cast<float>(m_devices.input->MouseY()) : BvScreenPointer::kNoMouse;
    const auto draw = [&](bool next, float centre, float baseOffset, float tipOffset) {
        const bool red =
            (next ? HitNextPage(m_pointer.MouseMode(), mx, my) : HitPreviousPage(m_pointer.MouseMode(), mx, my)) ||
            ArrowKeyHeld(next);
        // A lit arrow takes the highlight, so the buttons give theirs up.
        if (red) {
            m_menu.List()->SetActive(false);
        }
        // On a surface 800 wide the left arrow has its base at 180 and its tip at 167, the right
        // one its base at 620 and its tip at 633.
        BvBrowseArrows::DrawTriangle(target, static_cast<int32_t>(centre + baseOffset),
                                     static_cast<int32_t>(centre + tipOffset), kArrowTop, kArrowBottom, kArrowTip,
                                     red ? kRed : kPaleGrey);
    };
    // Each arrow shows only when there is a page on its side.
    if (m_page > 0) {
        draw(false, w * 0.25f, -20.0f, -33.0f);
    }
    if (m_page + 1 < m_pageCount) {
        draw(true, w * 0.75f, 20.0f, 33.0f);
    }
}

// On a surface 800 wide this is x from 160 to 180 and y from 507 to 533, edges included, so it
// reaches 7 pixels past the tip. Outside mouse mode it never hits, so a resting pointer lights
// nothing.
bool BvUserListScreen::HitPreviousPage(bool mouseMode, float x, float y) const
{
    const float xl = static_cast<float>(m_devices.target->Width()) * 0.25f;
    return mouseMode && x >= xl - 40.0f && x <= xl - 20.0f && y >= kArrowTop && y <= kArrowBottom;
}

bool BvUserListScreen::HitNextPage(bool mouseMode, float x, float y) const
{
    const float xr = static_cast<float>(m_devices.target->Width()) * 0.75f;
    return mouseMode && x >= xr + 20.0f && x <= xr + 40.0f && y >= kArrowTop && y <= kArrowBottom;
}

// ---- Input

void BvUserListScreen::HandleInput()
{
    // An active popup takes the whole frame's input; rows, buttons and arrows behind it get none.
    if (ThePopup()->IsActive()) {
        ThePopup()->HandleInput();
        return;
    }
    m_pointer.TakeRebase(m_devices.input);
    const int32_t rows = RowsOnPage();
    const bool handled = HandleKeys(rows);
    KeButtonList& list = *m_menu.List();
    // Counted again because the keys may have emptied the list or turned the page: after Refresh
    // there are no rows, and the buttons take over.
    list.SetActive(m_row >= RowsOnPage());
    const BvInputActions* actions = m_menus.RunningGame().InputActions();
    // The list steps only while it is active; otherwise Left and Right belong to the pages.
    const bool menuMoved = list.IsActive() && actions != nullptr && list.Step(actions->Left(), actions->Right());
    // Ending mouse mode here skips HandleMouse below, so a pointer resting on another row does not
    // take the selection back from the keys.
    if (handled || menuMoved) {
        m_pointer.EndMouseMode();
    }
    if (m_pointer.MouseMode()) {
        HandleMouse(RowsOnPage());
    }
    // The list hears of the pointer from HandleMouse, so only the movement is followed here.
    if (m_devices.input != nullptr) {
        m_pointer.Follow(*m_devices.input);
    }
}

// The first case that applies is the frame's; true when one acted.
bool BvUserListScreen::HandleKeys(int32_t rows)
{
    const BvInputActions* actions = m_menus.RunningGame().InputActions();
    const auto action = [actions](bool (BvInputActions::*test)() const) {
        return actions != nullptr && (actions->*test)();
    };
    if (m_menu.WasItemChosen(LineText(BvLine::Back)) || action(&BvInputActions::Back)) {
        m_menus.OnlineLinks().SetView(BvOnlineViewMenu);
    } else if (action(&BvInputActions::Confirm) && m_row < rows) {
        // Reached only from a user's row; past the last row Confirm is left to the buttons.
        Choose();
    } else if (m_menu.WasItemChosen(LineText(BvLine::Refresh))) {
        Refresh();
    } else if (m_policy.uploadButton && m_menu.WasItemChosen(LineText(BvLine::MyLevels))) {
        OpenUploadView();
    } else if (action(&BvInputActions::Up)) {
        m_row = std::max(m_row - 1, 0);
    } else if (action(&BvInputActions::Down)) {
        // Down may go one past the last row, which hands the selection to the buttons: with 3 rows
        // it runs 0, 1, 2, 3. Up from there returns to row 2.
        m_row = std::min(m_row + 1, rows);
    } else {
        return m_row < rows && TurnPageByKeys();
    }
    return true;
}

bool BvUserListScreen::TurnPageByKeys()
{
    const BvInputActions* actions = m_menus.RunningGame().InputActions();
    if (actions == nullptr) {
        return false;
    }
    // Left wins when both are reported. At the first or last page the key does nothing and counts
    // as unhandled.
    if (m_page > 0 && actions->Left()) {
        --m_page;
    } else if (m_page + 1 < m_pageCount && actions->Right()) {
        ++m_page;
    } else {
        return false;
    }
    m_row = 0;
    return true;
}

void BvUserListScreen::Choose()
{
    // Where the policy clears the cache, SelectUser deletes the user's folder before asking;
    // otherwise the request goes out and the folder stays.
    if (m_policy.clearsCache) {
        SelectUser(false);
    } else if (const BvUserListEntry* entry = SelectedEntry()) {
        if (BvNetworkManager* client = m_menus.WebClient()) {
            client->RequestMaps(entry->userId);
        }
    }
}

void BvUserListScreen::HandleMouse(int32_t rows)
{
    const KeInput& input = *m_devices.input;
    const auto mx = static_cast<float>(input.MouseX());
    const auto my = static_cast<float>(input.MouseY());
    const bool click = input.WasClicked(KeInput::MouseLeft);
    const int32_t w = m_devices.target->Width();
    bool pointing = false;
    for (int32_t i = 0; i < rows; ++i) {
        // Each band is 15 pixels high in a pitch of 20: row 2 takes y from 187 to 201, and the 5
        // pixels up to the next row belong to none. There the selection stays where it was.
        const int32_t top = 147 + kRowPitch * i;
        if (mx >= 7.0f && mx < static_cast<float>(w - 6) && my >= static_cast<float>(top) &&
            my < static_cast<float>(top + 15)) {
            m_row = i;
            pointing = true;
            if (click) {
                Choose();
            }
        }
    }
    // Mouse mode is passed as true because HandleInput has tested it. A side without a further
    // page does not react, though its area is hit.
    const bool previous = HitPreviousPage(true, mx, my) && m_page > 0;
    const bool next = !previous && HitNextPage(true, mx, my) && m_page + 1 < m_pageCount;
    if (previous || next) {
        pointing = true;
        if (click) {
            m_page += previous ? -1 : 1;
            m_row = 0;
        }
    }
    KeButtonList& list = *m_menu.List();
    // The row found above decides whether the list is active before it hears of the pointer.
    list.SetActive(m_row >= RowsOnPage());
    list.MouseMovedTo(static_cast<float>(static_cast<int32_t>(mx)), static_cast<float>(static_cast<int32_t>(my)));
    list.UpdateAndDraw(m_devices.screen, m_devices.audio, true);
    if (pointing) {
        KeScreen::SetCursorMode(KeCursorHand);
    }
    if (list.IsActive()) {
        // A button under the pointer has made the list active, so the row moves past the last
        // user, the same state that Down reaches. Otherwise the next comparison with RowsOnPage
        // would switch the list off again.
        m_row = RowsOnPage();
    }
}
