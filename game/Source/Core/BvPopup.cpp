/*
 * Lays out a modal message box, draws it and closes it on an answer. Show makes the message text
 * first, because its height places the buttons, then fills a fresh button list and turns the popup
 * on. While it is on, Draw derives the whole box from that same height and HandleInput moves the
 * selection or closes. Both use the list and Draw also the message text, so Show has to run before
 * the popup is made active.
 */
#include "Core/BvPopup.h"

#include "App/KeAssert.h"
#include "Core/BvActionMenu.h"
#include "Core/BvGameLinks.h"
#include "Core/BvInputActions.h"
#include "Core/BvLine.h"
#include "Core/BvMenuStyles.h"
#include "Core/BvScreenPointer.h"
#include "Core/KaAppCommander.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeButtonStyle.h"
#include "Input/KeInput.h"
#include "Screen/KeColours.h"
#include "Screen/KeScreen.h"
#include "Text/KeText.h"
#include "Text/KeTextStyle.h"

BvPopup::BvPopup() : m_target(KaAppCommander::Game()->Devices().target)
{
    // Init calls into m_buttons, so both constructors create it first.
    m_buttons = std::make_unique<BvActionMenu>();
    Init();
}

BvPopup::BvPopup(KeSurface* target, KeInput* input, KeAudioManager* audio) : m_target(target)
{
    m_buttons = std::make_unique<BvActionMenu>(input, audio);
    Init();
}

// Defined here, where the member types are complete: the header only declares them, and unique_ptr
// needs the full type to delete. m_buttons is declared after the styles, so it is destroyed while
// they still exist.
BvPopup::~BvPopup() = default;

void BvPopup::Init()
{
    m_buttons->SetList(nullptr);
    m_active = false;
    m_messageText.reset();
    m_mouseMoved = false;
    m_focusConfirm = false;
    m_width = 0;
    m_titleText = std::make_unique<KeText>(
        kWhite, KeTextLook{.size = 3, .weight = 3, .letterSpacing = 3, .upperCase = true, .mixedCase = true}, "");
    m_buttonStyle = MakeMenuButtonStyle(100, 30, 0.0f);
    m_labelStyle = MakeWhiteTextStyle(2, 2, 1);
}

void BvPopup::Show(int32_t kind, bool focusConfirm, int32_t width, std::string dialogId, std::string message,
                   std::string title)
{
    KE_ASSERT(m_target != nullptr);
    m_dialogId = std::move(dialogId);
    m_message = std::move(message);
    // On a target 1280 wide, a width of 0 gives 640, and the message below then wraps at 610.
    m_width = width >= 1 ? width : static_cast<int32_t>(static_cast<float>(m_target->Width()) * 0.5f);
    m_titleText->SetText(title.empty() ? LineText(BvLine::Attention) : std::move(title), true);
    m_titleText->Render();

    KeTextStyle messageStyle;
    messageStyle.Size(2);
    messageStyle.Colour(kWhite);
    messageStyle.Weight(2);
    messageStyle.LetterSpacing(2);
    messageStyle.LineHeight(4);
    messageStyle.MaxWidth(m_width - 30); // a box narrower than 30 pixels halts here
    m_messageText = std::make_unique<KeText>(KeText::FromStyle(&messageStyle, true, m_message));

    // Half the message's height plus 20, cut to a whole number: a height of 45 gives 42.5, so 42.
    m_buttonStyle->SetOffset(
        0.0f, static_cast<float>(static_cast<int32_t>(static_cast<float>(m_messageText->Height()) * 0.5f + 20.0f)));
    // Stored before BuildButtons, which reads it to choose the selected button.
    m_focusConfirm = focusConfirm;
    BuildButtons(kind);
    m_active = true;
}

void BvPopup::BuildButtons(int32_t kind)
{
    m_buttons->SetList(nullptr);
    // With the position forgotten, the pointer resting where the popup opens is no movement and
    // cannot take the selection from the confirmation.
    m_lastMouseX = BvScreenPointer::kNoMouse;
    m_lastMouseY = BvScreenPointer::kNoMouse;
    m_mouseMoved = false;
    auto list = std::make_unique<KeButtonList>(m_target, m_buttonStyle.get(), m_labelStyle.get());
    list->SetVertical(false);
    list->SetHorizontalAlign(KeButtonList::AlignCentre);
    list->SetVerticalAlign(KeButtonList::AlignMiddle);
    list->SetSpacing(10);
    if (kind == Question) {
        list->AddButton(m_buttonStyle.get(), m_labelStyle.get(), LineText(BvLine::Refuse));
        list->AddButton(m_buttonStyle.get(), m_labelStyle.get(), LineText(BvLine::Confirm));
        if (m_focusConfirm) {
            list->SelectByLabel(LineText(BvLine::Confirm));
        }
    } else {
        list->AddButton(m_buttonStyle.get(), m_labelStyle.get(), LineText(BvLine::Acknowledge));
    }
    list->Finalize();
    m_buttons->SetList(std::move(list));
}

// Asks for all three labels whatever the kind. They are looked up anew, so they match only while
// LineText gives the texts the buttons were built with.
bool BvPopup::AnyButtonChosen()
{
    return m_buttons->WasItemChosen(LineText(BvLine::Acknowledge)) ||
           m_buttons->WasItemChosen(LineText(BvLine::Refuse)) || m_buttons->WasItemChosen(LineText(BvLine::Confirm));
}

void BvPopup::HandleInput()
{
    if (!m_active) {
        return;
    }
    // The actions come from the running game, even for a popup constructed with its own input.
    const BvInputActions* actions = KaAppCommander::Game()->InputActions();
    KE_ASSERT(actions != nullptr);
    KeButtonList& list = *m_buttons->List();
    bool acted = true;
    // Navigation goes first: with Left or Right in the same frame as a choice, the selection moves
    // and the popup stays open.
    if (actions->Left()) {
        list.SelectPrevious();
    } else if (actions->Right()) {
        list.SelectNext();
    } else if (AnyButtonChosen() || actions->Back() || actions->PadANewlyPressed()) {
        m_active = false;
    } else {
        acted = false;
    }
    if (acted) {
        // A key or pad action takes the selection back from the mouse until the pointer moves
        // again.
        m_mouseMoved = false;
    }
    FollowMouse();
}

void BvPopup::FollowMouse()
{
    const KeInput* input = m_buttons->Input();
    if (input == nullptr) {
        return;
    }
    const auto mx = static_cast<float>(input->MouseX());
    const auto my = static_cast<float>(input->MouseY());
    // Where the window's change put the pointer it rests; nothing moved.
    if (input->PointerRebased()) {
        m_mouseMoved = false;
        m_lastMouseX = mx;
        m_lastMouseY = my;
        return;
    }
    // The list hears of the pointer one frame after a movement is first seen, and then in each
    // frame until m_mouseMoved is cleared.
    if (m_mouseMoved) {
        m_buttons->List()->MouseMovedTo(mx, my);
    }
    if (m_lastMouseX == BvScreenPointer::kNoMouse && m_lastMouseY == BvScreenPointer::kNoMouse) {
        m_lastMouseX = mx;
        m_lastMouseY = my;
    }
    if (m_lastMouseX != mx || m_lastMouseY != my) {
        m_mouseMoved = true;
    }
    m_lastMouseX = mx;
    m_lastMouseY = my;
}

void BvPopup::Draw()
{
    if (!m_active) {
        return;
    }
    KeSurface& target = *m_target;
    const auto sw = static_cast<float>(target.Width());
    const auto sh = static_cast<float>(target.Height());
    const auto w = static_cast<float>(m_width);
    const auto h = static_cast<float>(m_messageText->Height());
    // The box is centred: with a screen height of 720 and a message height of 40, y0 is 285 and
    // the box is 150 high, ending at 435. The title starts at 300 and the message at 335, which
    // leaves 60 pixels below it for the buttons.
    const auto x0 = static_cast<int32_t>(sw / 2.0f - w / 2.0f);
    const auto y0 = static_cast<int32_t>(sh / 2.0f - 55.0f - h / 2.0f);
    const auto messageHeight = m_messageText->Height();
    // Clipped, never halting: a popup larger than the screen still shows.
    target.Rect(x0 - 1, y0 - 1, m_width + 2, messageHeight + 112, kWhite, false, false, 1.0f);
    // Has to come before the texts, or it would darken them too.
    target.MultiplyRect(x0, y0, m_width, messageHeight + 110, 0.1f, false);
    target.BlitKeyed(*m_titleText, x0 + 15, static_cast<int32_t>(sh / 2.0f - 40.0f - h / 2.0f), false,
                     KeSurface::KeyColor);
    target.BlitKeyed(*m_messageText, x0 + 15, static_cast<int32_t>(sh / 2.0f - 5.0f - h / 2.0f), false,
                     KeSurface::KeyColor);
    // The list is updated here as well as drawn, so a frame's Draw comes before its HandleInput.
    m_buttons->List()->UpdateAndDraw(nullptr, m_buttons->Audio(), false);
}

BvPopup* ThePopup()
{
    return KaAppCommander::Game()->Popup();
}
