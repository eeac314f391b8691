/*
 * Draws the character row and its two buttons each frame, then turns keys, pad and pointer into
 * m_selection, so a change shows on the next frame. Init has to run before Reset, Run or
 * HandleInput, because it creates the texts and the button list they use. It also fixes m_rowX,
 * which the drawing and the hit test share so that they agree on where a picture lies. The choice
 * stays inside this screen until Confirm hands it to the gameplay manager and the live player;
 * Leave then goes to the main menu, as it does for back.
 */
#include "Menus/BvCharacterSelectScreen.h"

#include "Core/BvCharacterTables.h"
#include "Core/BvGameLinks.h"
#include "Core/BvInputActions.h"
#include "Core/BvLine.h"
#include "Core/BvMenuStyles.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenId.h"
#include "Environment/CoreEnvironmentManager/BvBlockSize.h"
#include "Environment/OvEnvironmentManager.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeButtonStyle.h"
#include "Gameplay/Entities/OvPlayer.h"
#include "Gameplay/OvGameplayManager.h"
#include "Input/KeInput.h"
#include "Menus/BvMenuManager.h"
#include "Screen/KeColours.h"
#include "Screen/Surface/KeImage.h"
#include "Text/KeText.h"
#include "Text/KeTextStyle.h"

#include <string>

namespace {
constexpr int32_t kPictureY = 130;

// Null when the table has no entry for the big size, which CharacterCount turns into an empty row.
// The pointer leads into the table itself, so nothing is copied per frame.
const std::vector<KeImage*>* Pictures()
{
    const auto found = PlayerImageTable.find(kBigBlockSize);
    return found != PlayerImageTable.end() ? &found->second : nullptr;
}
} // namespace

BvCharacterSelectScreen::BvCharacterSelectScreen(BvMenuManager* owner, const BvMenuDevices& devices)
    : m_menu(devices.input, devices.audio), m_owner(owner), m_game(owner->RunningGame()), m_devices(devices)
{
}

BvCharacterSelectScreen::~BvCharacterSelectScreen() = default;

int32_t BvCharacterSelectScreen::CharacterCount()
{
    const std::vector<KeImage*>* pictures = Pictures();
    return pictures != nullptr ? static_cast<int32_t>(pictures->size()) : 0;
}

void BvCharacterSelectScreen::Init()
{
    m_pointer.ClearOver();
    const OvEnvironmentManager* environment = m_game.Environment();
    const bool smallBlocks = environment != nullptr && environment->BlockSize() == kSmallBlockSize;
    // The pictures are as large and as far apart at every block size; only the row's start differs.
    const float halfStep = smallBlocks ? 18.0f : 35.0f;
    // Half the target's width less half a step per character: 640 pixels and 4 characters give 320
    // - 140 = 180, or 320 - 72 = 248 with small blocks.
    m_rowX = static_cast<int32_t>(static_cast<float>(m_devices.target->Width()) * 0.5f -
                                  halfStep * static_cast<float>(CharacterCount()));
    m_title = std::make_unique<KeText>(kWhite, KeTextLook{.size = 6, .weight = 4}, LineText(BvLine::Character));
    m_subtitle = std::make_unique<KeText>(kWhite, KeTextLook{.size = 4, .weight = 2}, LineText(BvLine::ChooseRacer));
    m_buttonStyle = MakeMenuButtonStyle(200, 60, -10.0f);
    m_buttonLabelStyle = MakeWhiteTextStyle(3, 2, 1);
    // The list gets raw pointers to both styles, so they are made first and kept as members.
    // HandleInput recognises the buttons by these same two texts.
    m_menu.SetList(MakeAccountMenu(m_devices.target, m_buttonStyle.get(), m_buttonLabelStyle.get(),
                                   {LineText(BvLine::Back), LineText(BvLine::Save)}));
    Reset();
}

// A skin outside the row (a profile written with more characters) starts on the first.
void BvCharacterSelectScreen::Reset()
{
    m_pointer.Reset(*m_menu.List());
    m_menu.List()->SetActive(false);
    const OvGameplayManager* gameplay = m_game.Gameplay();
    const OvPlayer* player = gameplay != nullptr ? gameplay->LivePlayer() : nullptr;
    // Without a gameplay manager or a live player the first character is selected as well.
    const int32_t skin = player != nullptr ? player->Skin() : 0;
    m_selection = skin >= 0 && skin < CharacterCount() ? skin : 0;
}

bool BvCharacterSelectScreen::HitCharacter(float x, float y, int32_t index) const
{
    // With m_rowX at 180, picture 2 starts at 180 + 2 * 70 = 320. The step is wider than a
    // picture, so no point lies over two of them.
    const auto left = static_cast<float>(m_rowX + kPictureStep * index);
    return m_pointer.MouseMode() && x >= left && x <= left + kBigBlockSize && y >= kPictureY &&
           y <= kPictureY + kBigBlockSize;
}

// ---- The frame of BvScreenCharacterSelect

void BvCharacterSelectScreen::Run()
{
    m_pointer.ClearOver();
    KeSurface& target = *m_devices.target;
    // Dims what is already on the target, so it has to come before the screen's own drawing.
    target.MultiplyAll(0.15f);
    BlitCentred(target, *m_title, 30, false);
    BlitCentred(target, *m_subtitle, 70, false);
    // The frame is red while the picture row has the focus and white while the buttons have it.
    const uint32_t frame = m_menu.List()->IsActive() ? kWhite : kRed;
    // Two pixels larger than a picture on each side: 64 + 2 + 2 = 68. The pictures are drawn after
    // it and cover the overlap.
    target.Rect(m_rowX + kPictureStep * m_selection - 2, kPictureY - 2, 68, 68, frame, true, false, 1.0f);
    if (const std::vector<KeImage*>* pictures = Pictures()) {
        for (size_t i = 0; i < pictures->size(); ++i) {
            target.BlitKeyed(*(*pictures)[i], m_rowX + kPictureStep * static_cast<int32_t>(i), kPictureY, false,
                             KeSurface::KeyColor);
        }
    }
    m_menu.List()->UpdateAndDraw(m_devices.screen, m_devices.audio, false);
    HandleInput();
}

void BvCharacterSelectScreen::HandleInput()
{
    // Ending mouse mode makes HitCharacter fail, so a pointer resting on a picture does not at
    // once take back what a key selected.
    if (Navigate()) {
        m_pointer.EndMouseMode();
    }
    m_pointer.Track(*m_menu.List(), m_devices.input);
    // Back is tested first and skips Confirm. Pictures are only hovered when no button was chosen
    // this frame.
    if (BvScreenPointer::ChosenOrBack(m_menu, m_devices.input, LineText(BvLine::Back))) {
        Leave();
    } else if (BvScreenPointer::Chosen(m_menu, m_devices.input, LineText(BvLine::Save))) {
        Confirm();
        Leave();
    } else {
        HoverPictures(m_pointer.X(), m_pointer.Y());
    }
    m_pointer.UpdateCursor();
}

// True when a key or the pad navigated.
bool BvCharacterSelectScreen::Navigate()
{
    const BvInputActions* actions = m_game.InputActions();
    if (actions == nullptr) {
        return false;
    }
    KeButtonList& list = *m_menu.List();
    // Down moves to the buttons and up to the pictures; with both pressed, down wins. It counts as
    // navigation even when that row already had the focus.
    if (actions->Up() || actions->Down()) {
        list.SetActive(actions->Down());
        return true;
    }
    const bool left = actions->Left();
    const bool right = !left && actions->Right();
    if (list.IsActive()) {
        return list.Step(left, right);
    }
    // The selection stops at both ends instead of wrapping, and stays 0 in an empty row. A press
    // against an end still returns true and so ends mouse mode.
    if (left && m_selection > 0) {
        --m_selection;
    } else if (right && m_selection < CharacterCount() - 1) {
        ++m_selection;
    }
    return left || right;
}

void BvCharacterSelectScreen::Confirm() const
{
    OvGameplayManager* gameplay = m_game.Gameplay();
    // Without a gameplay manager nothing is applied or saved, yet HandleInput still leaves the
    // screen.
    if (gameplay == nullptr) {
        return;
    }
    gameplay->ApplySkin(false, m_selection);
    if (OvPlayer* player = gameplay->LivePlayer()) {
        player->SetSkin(m_selection);
    }
    // The character stays for this run; the main menu shows the notice.
    BvPopup* popup = ThePopup();
    // SaveProfile stands first in the condition so that the profile is saved even when there is no
    // popup to report a failure.
    if (!gameplay->SaveProfile() && popup != nullptr) {
        popup->Show(BvPopup::Notice, false, 0, "", LineText(BvLine::CharacterNotSaved), LineText(BvLine::Notice));
    }
}

// The pointer over a picture selects it; no click is needed.
void BvCharacterSelectScreen::HoverPictures(float x, float y)
{
    const int32_t count = CharacterCount();
    for (int32_t i = 0; i < count; ++i) {
        if (HitCharacter(x, y, i)) {
            // Hovering also takes the focus from the buttons, so the frame turns red again.
            m_menu.List()->SetActive(false);
            m_selection = i;
            m_pointer.SetOver();
            return;
        }
    }
}

void BvCharacterSelectScreen::Leave()
{
    m_menu.List()->SetActive(false);
    m_owner->ResetMouse();
    m_owner->SetCurrentScreen(BvScreenMainMenu);
}
