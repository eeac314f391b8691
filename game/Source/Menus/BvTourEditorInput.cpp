// The tour editor's input: the popup's answers, the keys of the focus row,
// the buttons, the arrows and the banner under the pointer, the focus of the
// form's widgets, typing, and the cursor.
#include "Menus/BvTourEditor.h"

#include "Core/BvGameLinks.h"
#include "Core/BvInputActions.h"
#include "Core/BvLine.h"
#include "Core/BvMenuStyles.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenId.h"
#include "Environment/OvEnvironmentManager.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeCheckbox.h"
#include "Forms/KeForm.h"
#include "Forms/KeTextInput.h"
#include "Input/KeInput.h"
#include "Input/KeKey.h"
#include "Menus/BvLevelBrowser.h"
#include "Menus/BvMenuManager.h"

#include <algorithm>
#include <string>

void BvTourEditor::HandleInput()
{
    if (ThePopup()->IsActive()) {
        HandlePopup();
        return;
    }
    // The widgets take the frame's keys before a key or a button moves the
    // focus or saves the name.
    if (m_devices.input != nullptr) {
        const int32_t focus = m_form->FocusIndex();
        m_form->UpdateKeys(*m_devices.input, m_devices.screen);
        if (m_form->FocusIndex() != focus) {
            TakeFormFocus(); // Tab
        }
    }
    bool movedUp = false;
    if (HandleKeys(movedUp)) {
        m_pointer.EndMouseMode();
    }
    ChooseButton();
    HandlePointer();
    DeriveFocus(movedUp);
    if (m_devices.input != nullptr) {
        m_pointer.Follow(*m_devices.input);
    }
    TogglePadBox();
    m_pointer.UpdateCursor();
}

void BvTourEditor::HandlePopup()
{
    BvPopup& popup = *ThePopup();
    if (popup.Buttons().WasItemChosen(LineText(BvLine::Confirm))) {
        if (popup.DialogId() == kSaveDialog) {
            SaveTour();
        } else if (popup.DialogId() == kDeleteDialog) {
            DeleteTour();
        }
    }
    popup.HandleInput();
}

// The first of these that matches is the frame's key action.
bool BvTourEditor::HandleKeys(bool& movedUp)
{
    const BvInputActions& actions = *m_game.InputActions();
    if (actions.Back()) {
        Leave();
        return true;
    }
    if (actions.Up()) {
        m_focusRow = std::max<int32_t>(m_focusRow - 1, RowBanner);
        movedUp = true;
        return true;
    }
    if (actions.Down()) {
        m_focusRow = std::min<int32_t>(m_focusRow + 1, RowMenu);
        return true;
    }
    if (m_focusRow == RowBanner) {
        return HandleBannerRow();
    }
    KeButtonList& list = *m_menu.List();
    return list.IsActive() && list.Step(actions.Left(), actions.Right());
}

bool BvTourEditor::HandleBannerRow()
{
    if (m_devices.input == nullptr) {
        return false;
    }
    const BvInputActions& actions = *m_game.InputActions();
    const KeInput& input = *m_devices.input;
    const bool shift = input.IsShiftHeld();
    BvLevelBrowser& browser = Browser();
    const int32_t tours = Environment().TourCount();
    if (shift && actions.Left()) {
        MoveTour(true);
    } else if (actions.Left()) {
        browser.PreviousTour();
        RefreshWidgets();
    } else if (input.WasPressed(KeKey::Home) && Environment().CurrentTour() > 0) {
        ShowTour(0);
    } else if (shift && actions.Right()) {
        MoveTour(false);
    } else if (actions.Right()) {
        browser.NextTour();
        RefreshWidgets();
    } else if (input.WasPressed(KeKey::End) && Environment().CurrentTour() + 1 < tours) {
        ShowTour(tours - 1);
    } else if (actions.Confirm() || input.WasPressed(KeKey::Space)) {
        Leave();
    } else {
        return false;
    }
    return true;
}

// The browser steps onto the moved tour; its widgets show the same tour as before.
void BvTourEditor::MoveTour(bool up)
{
    OvEnvironmentManager& environment = Environment();
    if (!(up ? environment.MoveTourUp() : environment.MoveTourDown())) {
        return;
    }
    BvLevelBrowser& browser = Browser();
    if (up) {
        browser.PreviousTour();
    } else {
        browser.NextTour();
    }
    browser.SelectTour();
    browser.RefreshPreviews();
}

// ---- Buttons

void BvTourEditor::ChooseButton()
{
    if (m_menu.WasItemChosen(LineText(BvLine::Back))) {
        Leave();
    } else if (m_menu.WasItemChosen(LineText(BvLine::Save))) {
        AskToSave();
    } else if (m_menu.WasItemChosen(LineText(BvLine::Delete))) {
        AskToDelete();
    } else if (m_menu.WasItemChosen(LineText(BvLine::New))) {
        NewTour();
    }
}

// The question says when the delete also unlocks the first tour with levels.
void BvTourEditor::AskToDelete()
{
    std::string question = LineText(BvLine::DeleteTourQuestion);
    if (Environment().DeleteUnlocksFirstTour(Environment().CurrentTour())) {
        question += " " + LineText(BvLine::FirstTourUnlocks);
    }
    ThePopup()->Show(BvPopup::Question, false, 0, kDeleteDialog, question, "");
}

// Locking a tour or making it non-editable makes its settings final, so it
// is asked first; anything else is saved at once.
void BvTourEditor::AskToSave()
{
    m_form->CommitValues();
    const BvTourEntry tour = Environment().GetTour(Environment().CurrentTour());
    if (!EditableBox().IsCommittedChecked() && tour.editable) {
        ThePopup()->Show(BvPopup::Question, false, 0, kSaveDialog, LineText(BvLine::NotEditableTourQuestion), "");
    } else if (LockedBox().IsCommittedChecked() && !tour.locked) {
        ThePopup()->Show(BvPopup::Question, false, 0, kSaveDialog, LineText(BvLine::LockTourQuestion), "");
    } else {
        SaveTour();
    }
}

// A tour that could not be made is not listed: the tour shown stays.
void BvTourEditor::NewTour()
{
    OvEnvironmentManager& environment = Environment();
    if (!environment.AddTour()) {
        m_failedNotice = environment.WriteErrorLine();
        return;
    }
    ShowTour(environment.TourCount() - 1);
}

// ---- Pointer and focus

void BvTourEditor::HandlePointer()
{
    if (m_devices.input == nullptr) {
        return;
    }
    const KeInput& input = *m_devices.input;
    const auto x = static_cast<float>(input.MouseX());
    const auto y = static_cast<float>(input.MouseY());
    const bool click = input.WasClicked(KeInput::MouseLeft);
    KeButtonList& list = *m_menu.List();
    if (click && BvMenuManager::HitLeftArrow(false, true, m_pointer.MouseMode(), x, y)) {
        list.SetActive(false);
        Browser().PreviousTour();
        RefreshWidgets();
    } else if (click && BvMenuManager::HitRightArrow(false, true, m_pointer.MouseMode(), x, y)) {
        list.SetActive(false);
        Browser().NextTour();
        RefreshWidgets();
    } else if (m_pointer.MouseMode() && BvMenuManager::HitTourBanner(x, y, true, m_pointer.MouseMode())) {
        list.SetActive(false);
        m_focusRow = RowBanner;
        m_pointer.SetOver();
        if (click) {
            Leave();
        }
    }
    if (m_pointer.MouseMode()) {
        list.MouseMovedTo(x, y);
        if (list.IsActive()) {
            m_focusRow = RowMenu;
        }
    }
}

// The row decides which widget has the focus; a row whose widget is disabled
// hands it on in the direction of the move.
void BvTourEditor::DeriveFocus(bool movedUp)
{
    KeButtonList& list = *m_menu.List();
    list.SetActive(false);
    m_form->ClearHover();
    m_form->ClearFocus();
    if (m_pointer.MouseMode() && m_devices.input != nullptr) {
        m_form->UpdateMouse(*m_devices.input, true);
        TakeFormFocus();
    }
    const int32_t step = movedUp ? -1 : 1;
    const int32_t first = movedUp ? RowAutoAdd : RowName;
    for (int32_t row = first; row >= RowName && row <= RowAutoAdd; row += step) {
        if (m_focusRow != row) {
            continue;
        }
        if (RowWidget(row)->IsEnabled()) {
            m_form->SetFocusIndex(row - RowName);
            m_form->ApplyFocus();
        } else {
            m_focusRow += step;
        }
    }
    if (m_focusRow >= RowMenu) {
        m_focusRow = RowMenu;
        list.SetActive(true);
    }
}

KeFormElement* BvTourEditor::RowWidget(int32_t row) const
{
    return m_form->Elements()[static_cast<size_t>(row - RowName)];
}

void BvTourEditor::TakeFormFocus()
{
    const int32_t index = m_form->FocusIndex();
    if (index >= 0 && index <= RowAutoAdd - RowName) {
        m_focusRow = RowName + index;
    }
}

void BvTourEditor::TogglePadBox()
{
    if (m_focusRow < RowLocked || m_focusRow > RowAutoAdd || !m_game.InputActions()->PadANewlyPressed()) {
        return;
    }
    KeCheckbox& box = *m_boxes[static_cast<size_t>(m_focusRow - RowLocked)];
    if (box.IsEnabled()) {
        box.SetChecked(!box.IsChecked());
    }
}

void BvTourEditor::Leave()
{
    m_owner->SetCurrentScreen(BvScreenLevelBrowser);
}
