/*
 * Answers whether a labelled button was chosen, asking the pad first and the list's clicks and
 * keys only if the pad chose nothing. The pad's latch is global, so it outlives the menu on which
 * A was pressed.
 */
#include "Core/BvActionMenu.h"

#include "Audio/KeAudioManager.h"
#include "Core/BvGameLinks.h"
#include "Core/BvInputActions.h"
#include "Core/KaAppCommander.h"
#include "Forms/KeButton.h"
#include "Forms/KeButtonList.h"

namespace {

// Armed at start and shared by every action menu: see the class comment.
bool g_padConfirmArmed = true;

} // namespace

BvActionMenu::BvActionMenu()
    : BvActionMenu(KaAppCommander::Game()->Devices().input, KaAppCommander::Game()->Devices().audio)
{
}

BvActionMenu::BvActionMenu(KeInput* input, KeAudioManager* audio) : m_input(input), m_audio(audio) {}

// Defined here because the header only declares KeButtonList, and unique_ptr needs the whole type
// to delete it.
BvActionMenu::~BvActionMenu() = default;

void BvActionMenu::SetList(std::unique_ptr<KeButtonList> list)
{
    m_list = std::move(list);
}

bool BvActionMenu::ChosenByPad(const std::string& label)
{
    const KeButton* button = m_list ? m_list->FindByLabel(label) : nullptr;
    // The pad is read from the application even when the menu was given its own input, so the
    // application must exist.
    const BvInputActions* actions = KaAppCommander::Game()->InputActions();
    // A disabled button is never chosen by the pad, even while selected.
    if (g_padConfirmArmed && button != nullptr && button->IsEnabled() && m_list->SelectedButton() == button &&
        m_list->IsActive() && actions != nullptr && actions->PadANewlyPressed()) {
        g_padConfirmArmed = false;
        return true;
    }
    // The call that arms the latch again still returns false, so the pad can choose on the next
    // call at the earliest.
    if ((!g_padConfirmArmed || button == nullptr) && !AnyPadInput()) {
        g_padConfirmArmed = true;
    }
    return false;
}

bool BvActionMenu::WasItemChosen(const std::string& label)
{
    bool chosen = ChosenByPad(label);
    if (!chosen && m_list && m_input != nullptr) {
        bool refused = false;
        chosen = m_list->WasActivated(*m_input, &refused, label);
        if (refused) {
            Play("Disabled");
            return false;
        }
    }
    if (chosen) {
        Play("Select");
    }
    return chosen;
}

void BvActionMenu::Play(const char* sound) const
{
    if (m_audio != nullptr) {
        m_audio->PlaySingle(sound, {});
    }
}
