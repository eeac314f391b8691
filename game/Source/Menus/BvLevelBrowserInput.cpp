// The level browser's input: the popup's answers, the keys of the row that
// has the focus, the action items, the browse arrows, the pointer and the
// cursor.
#include "Core/BvOnlineView.h"
#include "Menus/BvLevelBrowser.h"

#include "Core/BvGameLinks.h"
#include "Core/BvGameMode.h"
#include "Core/BvInputActions.h"
#include "Core/BvLine.h"
#include "Core/BvPopup.h"
#include "Environment/OvEnvironmentManager.h"
#include "Forms/KeButtonList.h"
#include "Input/KeInput.h"
#include "Input/KeKey.h"
#include "Menus/BvMenuManager.h"
#include "Screen/KeScreen.h"
#include "Screen/Surface/KeSurface.h"

namespace {
// RequestDelete opens its question under this id and HandlePopup compares against it, so that
// confirming some other question deletes nothing.
constexpr const char* kDeleteDialog = "DELETE";
constexpr const char* kRefreshDialog = "REFRESH_SHARED_MAPS";

} // namespace

void BvLevelBrowser::HandleInput()
{
    // Cleared ahead of the popup check, so that a frame spent in a popup does not report the
    // Ctrl+H of an earlier one.
    m_usedCtrlH = false;
    // An open popup takes the whole frame's input: no key, arrow or hover reaches the browser
    // behind it, and the cursor is left as it was.
    if (ThePopup()->IsActive()) {
        HandlePopup();
        return;
    }
    const bool handled = HandleKeys();
    ChooseItem();
    // Mouse mode ends before HandlePointer runs, whose tests ask for mouse movement, so that a
    // pointer lying still does not pull the focus back from the row just reached by key.
    if (handled) {
        m_pointer.EndMouseMode();
    }
    // A click on an arrow has already settled the focus, so the hover test is skipped for that
    // frame.
    if (!HandleArrowClicks()) {
        HandlePointer();
    }
    m_pointer.Track(*m_menu.List(), m_devices.input);
    UpdateCursor();
}

void BvLevelBrowser::HandlePopup()
{
    BvPopup& popup = *ThePopup();
    // Both the button and the dialog id must match, since other popups can carry the same buttons.
    if (popup.Buttons().WasItemChosen(LineText(BvLine::Confirm)) && popup.DialogId() == kDeleteDialog) {
        // One question serves two kinds of level. In the player's own shared levels the web
        // service is asked to delete by list index; otherwise the level's local files are deleted.
        if (MySharedLevels()) {
            m_links->DeleteSharedMap(m_levelIndex);
        } else {
            DeleteCurrentLevel();
        }
    } else if (popup.Buttons().WasItemChosen(LineText(BvLine::Acknowledge)) && popup.DialogId() == kRefreshDialog) {
        m_links->RequestMaps(m_online.ChosenUserId());
    }
    popup.HandleInput();
}

// The first of these that matches is the frame's key action.
bool BvLevelBrowser::HandleKeys()
{
    const BvInputActions& actions = *m_game.InputActions();
    const KeInput* input = m_devices.input;
    KeButtonList& list = *m_menu.List();
    if (actions.Back()) {
        Back();
        return true;
    }
    // A click on the large preview counts even if the mouse has not moved, hence the false. It is
    // tested before the rows, so it chooses the level whichever row has the focus.
    if (input != nullptr && input->WasClicked(KeInput::MouseLeft) &&
        HitCentre(static_cast<float>(input->MouseX()), static_cast<float>(input->MouseY()), false)) {
        ChooseLevel();
        return true;
    }
    // The focus climbs from the action menu to the level row and then to the tour row, and Down
    // goes the other way. The shared levels view has no tour row, so Up stops at the level row
    // there. The key counts as handled even when the focus cannot move.
    if (actions.Up()) {
        if (list.IsActive()) {
            list.SetActive(false);
        } else if (!SharedView()) {
            m_tourRowFocused = true;
        }
        return true;
    }
    if (actions.Down()) {
        if (!m_tourRowFocused) {
            list.SetActive(true);
        } else {
            m_tourRowFocused = false;
        }
        return true;
    }
    if (list.IsActive()) {
        return list.Step(actions.Left(), actions.Right());
    }
    return m_tourRowFocused ? HandleTourRow() : HandleLevelRow();
}

// Returns whether a key or click was used. The shifted arrows are tested before the plain ones, as
// a plain test first would browse where the player meant to reorder. In the online views Shift is
// ignored and the arrows just browse.
bool BvLevelBrowser::HandleTourRow()
{
    const BvInputActions& actions = *m_game.InputActions();
    const KeInput& input = *m_devices.input;
    const bool shift = input.IsShiftHeld();
    const bool online = IsSharedMode(m_online.View());
    const int32_t tours = Environment().TourCount();
    if (shift && actions.Left() && !online) {
        MoveTour(true);
    } else if (actions.Left()) {
        PreviousTour();
    } else if (input.WasPressed(KeKey::Home) && m_tourIndex > 0) {
        Play("DoubleClick");
        m_tourIndex = 0;
        SelectTour();
    } else if (shift && actions.Right() && !online) {
        MoveTour(false);
    } else if (actions.Right()) {
        NextTour();
    } else if (input.WasPressed(KeKey::End) && m_tourIndex + 1 < tours) {
        Play("DoubleClick");
        m_tourIndex = tours - 1;
        SelectTour();
    } else if (input.IsCtrlHeld() && input.WasPressed(KeKey::V)) {
        PasteLevel(false);
    } else if (actions.Confirm() || input.WasPressed(KeKey::Space) ||
               (input.WasClicked(KeInput::MouseLeft) &&
                BvMenuManager::HitTourBanner(static_cast<float>(input.MouseX()), static_cast<float>(input.MouseY()),
                                             false, m_pointer.MouseMode()))) {
        m_links->OpenTourEditor();
    } else {
        return false;
    }
    return true;
}

void BvLevelBrowser::MoveTour(bool up)
{
    OvEnvironmentManager& environment = Environment();
    const bool moved = up ? environment.MoveTourUp() : environment.MoveTourDown();
    if (!moved) {
        return;
    }
    Play("Swap");
    // The environment has moved its tour by one place, so the index follows to stay on the same
    // tour.
    m_tourIndex += up ? -1 : 1;
    // SelectTour goes to the tour's first level, so the level is kept across the call and the
    // previews are made again for it. Moving tour 3 up while level 7 is on show ends at tour 2,
    // still on level 7.
    const int32_t level = m_levelIndex;
    SelectTour();
    m_levelIndex = level;
    RefreshPreviews();
}

bool BvLevelBrowser::HandleLevelRow()
{
    const BvInputActions& actions = *m_game.InputActions();
    const KeInput& input = *m_devices.input;
    const bool shift = input.IsShiftHeld();
    const bool ctrl = input.IsCtrlHeld();
    const bool home = input.WasPressed(KeKey::Home);
    const bool end = input.WasPressed(KeKey::End);
    const bool online = IsSharedMode(m_online.View());
    const int32_t count = LevelCount();
    // Taken out first, so the Left and Home tests below see only unshifted keys. Shifted Right and
    // End are likewise caught before plain Right and End.
    if (shift && (actions.Left() || home)) {
        return HandleLevelShift(true, home);
    }
    if (actions.Left()) {
        PreviousLevel();
    } else if (home && m_levelIndex > 0) {
        Play("DoubleClick");
        m_levelIndex = 0;
        RefreshPreviews();
    } else if (shift && (actions.Right() || end)) {
        return HandleLevelShift(false, end);
    } else if (actions.Right()) {
        NextLevel();
    } else if (end && m_levelIndex + 1 < count) {
        Play("DoubleClick");
        m_levelIndex = count - 1;
        RefreshPreviews();
    } else if (actions.Confirm() || input.WasPressed(KeKey::Space)) {
        ChooseLevel();
    } else if (input.IsDeletePressed() && (MySharedLevels() || !online)) {
        RequestDelete();
    } else if (ctrl && !online && input.WasPressed(KeKey::C)) {
        CopyLevel();
    } else if (ctrl && !online && input.WasPressed(KeKey::V)) {
        PasteLevel(false);
    } else if (ctrl && !online && input.WasPressed(KeKey::H)) {
        m_usedCtrlH = true;
        PasteLevel(true);
    } else {
        return false;
    }
    return true;
}

// Shift with Left or Home (left), Right or End: reorders the level, or in
// the player's own shared levels asks the web service to.
bool BvLevelBrowser::HandleLevelShift(bool left, bool far)
{
    const Row row = LevelRowKind();
    // Levels shared by others, or listed for upload, cannot be reordered. Returning true still
    // uses up the key, so the shifted arrow does nothing else.
    if (row == Row::Other) {
        return true;
    }
    const int32_t count = LevelCount();
    if (row == Row::Mine) {
        // The first level cannot go left nor the last one right: with 5 levels, moving right is
        // possible up to index 3.
        const bool movable = left ? m_levelIndex > 0 : m_levelIndex < count - 1;
        if (movable) {
            Play(far ? "LongSwap" : "Swap");
            // This only sends the request, with !left as the forward direction. The index stays as
            // it is here; MoveSharedMapForward and MoveSharedMapBackward follow once the web
            // service has confirmed the change.
            m_links->SwapSharedMap(m_levelIndex, !left, far);
        }
        return true;
    }
    if (!ShowsLevel()) {
        return true;
    }
    OvEnvironmentManager& environment = Environment();
    const bool moved = left ? environment.MoveLevelUp(far) : environment.MoveLevelDown(far);
    if (!moved) {
        return true;
    }
    Play(far ? "LongSwap" : "Swap");
    // The index follows the moved level, so the same level stays on show. With 8 levels, Shift+End
    // on index 2 ends at index 7, and Shift+Right ends at index 3.
    if (left) {
        m_levelIndex = far ? 0 : m_levelIndex - 1;
    } else {
        m_levelIndex = far ? static_cast<int32_t>(environment.CurrentTourLevels().size()) - 1 : m_levelIndex + 1;
    }
    RefreshPreviews();
    return true;
}

// What choosing means depends on who is showing the browser, and the cases are tried in order:
// refuse, save a shared level, upload, hand a copy to the editor, and last of all race.
void BvLevelBrowser::ChooseLevel()
{
    const OvEnvironmentManager& environment = Environment();
    const BvOnlineView view = m_online.View();
    // Locks hold back only local levels. The two online views skip that test but still need a
    // level on show.
    if (!ShowsLevel() || (!IsSharedMode(m_online.View()) &&
                          (environment.IsLocked() || environment.GetTour(environment.CurrentTour()).locked))) {
        Play("Disabled");
    } else if (view == BvOnlineViewSharedMaps) {
        ShowSavedNotice(SaveSharedMapToDownloads());
    } else if (view == BvOnlineViewUploadChoice) {
        UploadSelectedLevel();
    } else if (m_copyPick) {
        // Pick mode ends before the way back, so that the browser is an ordinary one when it is
        // next opened.
        SetBusy(false);
        m_links->PasteCopiedMap();
        ReturnToEditor();
    } else if (!environment.LevelOutline(m_tourIndex, m_levelIndex).raceable) {
        // A race with nothing to reach would never end.
        ThePopup()->Show(BvPopup::Notice, false, 0, "", LineText(BvLine::LevelNotRaceable), LineText(BvLine::Notice));
    } else {
        StartSession(false);
    }
}

// Only asks or refuses; the delete itself happens in HandlePopup once the question is confirmed.
// Local levels can go only from a tour that is editable and not locked.
void BvLevelBrowser::RequestDelete()
{
    const OvEnvironmentManager& environment = Environment();
    if (!ShowsLevel()) {
        Play("Disabled");
        return;
    }
    // The player's own uploads belong to no local tour: the flags of the
    // tour the map store holds say nothing about them.
    const BvTourEntry tour = environment.GetTour(environment.CurrentTour());
    if (MySharedLevels()) {
        ThePopup()->Show(BvPopup::Question, false, 0, kDeleteDialog, LineText(BvLine::DeleteLevelQuestion), "");
    } else if (tour.editable && !tour.locked) {
        // The question says when the delete also unlocks a level, so that
        // one is left to race.
        std::string question = LineText(BvLine::DeleteLevelQuestion);
        switch (environment.WhatDeletingLevelUnlocks(m_tourIndex, m_levelIndex)) {
        case OvEnvironmentManager::DeleteUnlock::FirstLevel:
            question += " " + LineText(BvLine::FirstLevelUnlocks);
            break;
        case OvEnvironmentManager::DeleteUnlock::FirstTour: question += " " + LineText(BvLine::FirstTourUnlocks); break;
        case OvEnvironmentManager::DeleteUnlock::Nothing: break;
        }
        ThePopup()->Show(BvPopup::Question, false, 0, kDeleteDialog, question, "");
    } else {
        ThePopup()->Show(BvPopup::Notice, false, 0, "", LineText(BvLine::CannotDeleteLevel), "");
    }
}

// A click on a browse arrow steps at once, without mouse movement.
bool BvLevelBrowser::HandleArrowClicks()
{
    const KeInput* input = m_devices.input;
    if (input == nullptr || !input->WasClicked(KeInput::MouseLeft)) {
        return false;
    }
    const auto x = static_cast<float>(input->MouseX());
    const auto y = static_cast<float>(input->MouseY());
    KeButtonList& list = *m_menu.List();
    // The shared levels view draws no tour arrows, so clicks at their place must not change the
    // tour. In the hit tests below the second argument is true for the tour's arrows and false for
    // the level's.
    const bool tourArrows = !SharedView();
    if (tourArrows && BvMenuManager::HitLeftArrow(false, true, false, x, y)) {
        list.SetActive(false);
        PreviousTour();
    } else if (tourArrows && BvMenuManager::HitRightArrow(false, true, false, x, y)) {
        list.SetActive(false);
        NextTour();
    } else if (BvMenuManager::HitLeftArrow(false, false, false, x, y)) {
        list.SetActive(false);
        PreviousLevel();
    } else if (BvMenuManager::HitRightArrow(false, false, false, x, y)) {
        list.SetActive(false);
        NextLevel();
    } else {
        return false;
    }
    return true;
}

// Gives the focus to the preview or the tour banner under a moving mouse and takes it from the
// action menu. In both online views the banner does not take the focus this way.
void BvLevelBrowser::HandlePointer()
{
    const KeInput* input = m_devices.input;
    if (input == nullptr) {
        return;
    }
    const auto x = static_cast<float>(input->MouseX());
    const auto y = static_cast<float>(input->MouseY());
    KeButtonList& list = *m_menu.List();
    if (HitCentre(x, y, true)) {
        list.SetActive(false);
        m_tourRowFocused = false;
        m_hovered = true;
    } else if (!IsSharedMode(m_online.View()) && BvMenuManager::HitTourBanner(x, y, true, m_pointer.MouseMode())) {
        list.SetActive(false);
        m_tourRowFocused = true;
        m_hovered = true;
    }
}

void BvLevelBrowser::UpdateCursor()
{
    if (m_hovered) {
        KeScreen::SetCursorMode(KeCursorHand);
    } else if (m_hoveredLastFrame) {
        KeScreen::SetCursorMode(KeCursorArrow);
    }
    m_hoveredLastFrame = m_hovered;
}
