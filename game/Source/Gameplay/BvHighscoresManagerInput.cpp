#include "Audio/KeAudioManager.h"
#include "Core/BvAppState.h"
#include "Core/BvGameLinks.h"
#include "Core/BvInputActions.h"
#include "Core/BvLine.h"
#include "Core/BvScreenId.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeForm.h"
#include "Gameplay/BvHighscoresManager.h"
#include "Gameplay/BvResultsLinks.h"
#include "Gameplay/OvGameplayManager.h"
#include "Input/KeInput.h"

bool BvHighscoresManager::ConfirmPressed() const
{
    const KeInput* input = Devices().input;
    const BvInputActions* actions = m_game.InputActions();
    const bool key = input != nullptr && (input->WasPressed(KeKey::Return) || input->WasPressed(KeKey::KeypadEnter));
    return key || (actions != nullptr && actions->PadANewlyPressed());
}

// Exactly one of the name entry, the ways on after a race, and the way back
// to the level browser runs in a frame.
void BvHighscoresManager::HandleInput()
{
    if (m_nameEntryActive) {
        HandleNameEntry();
    } else if (m_game.AppState() == BvAppStateResults) {
        HandleResultInput();
    } else {
        HandleBrowserInput();
    }
}

// The frame's keys are typed before its Return saves the name, so that the
// letters typed just before it in a slow frame are kept.
void BvHighscoresManager::HandleNameEntry()
{
    KeInput* input = Devices().input;
    if (input != nullptr) {
        m_form->Update(*input, Devices().screen);
    }
    if (ConfirmPressed()) {
        m_form->CommitValues();
        const std::string name = m_form->GetValues()[kNameInput];
        if (OvGameplayManager* race = m_game.Gameplay()) {
            // A time that could not be kept is not shown as one of the ten.
            if (const std::optional<BvSavedFinish> saved = race->SaveFinish(name)) {
                FillTable(saved->table, saved->place, saved->timeMs);
            } else {
                TellTimeNotKept();
            }
        }
        m_nameEntryActive = false;
        return;
    }
    const bool escape = input != nullptr && input->WasPressed(KeKey::Escape);
    const BvInputActions* actions = m_game.InputActions();
    if (escape || (actions != nullptr && actions->PadBNewlyPressed())) {
        m_nameEntryActive = false;
    }
}

void BvHighscoresManager::LeaveToMenus(BvScreenId screen)
{
    m_game.ResetGame();
    if (screen == BvScreenLevelBrowser) {
        Links().ResetBrowserMouse();
    }
    Links().SetScreen(screen);
    m_game.SetAppState(BvAppStateMenus);
    m_pointer.EndMouseMode();
}

bool BvHighscoresManager::HandleResultInput()
{
    const KeInput* input = Devices().input;
    const BvInputActions* actions = m_game.InputActions();
    KeButtonList& list = *m_resultRow->List();
    const bool left =
        (input != nullptr && input->WasPressed(KeKey::Left)) || (actions != nullptr && actions->PadLeftNewlyPressed());
    if (left) {
        list.SelectPrevious();
        m_pointer.EndMouseMode();
    } else if (actions != nullptr && actions->Right()) {
        list.SelectNext();
        m_pointer.EndMouseMode();
    } else if (m_resultRow->WasItemChosen(LineText(BvLine::Menu)) || (actions != nullptr && actions->Back())) {
        LeaveToMenus(BvScreenLevelBrowser);
    } else if (m_partyRow->WasItemChosen(LineText(BvLine::PartyStandings))) {
        LeaveToMenus(BvScreenPartyResults);
    } else if ((input != nullptr && input->WasPressed(KeKey::R)) ||
               m_resultRow->WasItemChosen(LineText(BvLine::Retry))) {
        Retry();
        return true;
    } else if (m_resultRow->WasItemChosen(LineText(BvLine::Next))) {
        Links().NextLevel();
        Retry();
        return true;
    } else {
        m_pointer.Track(list, input);
    }
    return false;
}

void BvHighscoresManager::HandleBrowserInput()
{
    const KeInput* input = Devices().input;
    const BvInputActions* actions = m_game.InputActions();
    const bool confirm = ConfirmPressed();
    const bool space = input != nullptr && input->WasPressed(KeKey::Space);
    const bool back = actions != nullptr && actions->Back();
    const bool clicked = input != nullptr && input->WasClicked(KeInput::MouseLeft) &&
                         m_backRow->List()->IsOverLabel(static_cast<float>(input->MouseX()),
                                                        static_cast<float>(input->MouseY()), LineText(BvLine::Back));
    if (!confirm && !space && !back && !clicked) {
        return;
    }
    if (confirm && Devices().audio != nullptr) {
        Devices().audio->PlaySingle("Select", {.volume = 0.8f});
    }
    // The screen goes back before the browser forgets the mouse: the refresh
    // that follows then reads the list of the view it shows again (the
    // downloaded levels in BvOnlineViewSharedMaps), and no flag of this screen outlives it.
    if (m_openedFromSharedView) {
        Links().SetScreen(BvScreenOnlineMenu);
        Links().SetOnlineView(m_sharedView);
    } else {
        Links().SetScreen(BvScreenLevelBrowser);
    }
    Links().ResetBrowserMouse();
}
