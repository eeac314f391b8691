/*
 * Shows a page of text lines, a paragraph and one back button, all described by the Page it is
 * given. The constructor builds every style, text and button once, and each Run dims the target,
 * draws them and then reads the input. The button or one of the page's back keys switches the menu
 * manager to the page's target screen.
 */
#include "Menus/BvTextScreen.h"

#include "Core/BvGameLinks.h"
#include "Core/BvInputActions.h"
#include "Core/BvMenuStyles.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeButtonStyle.h"
#include "Input/KeInput.h"
#include "Input/KeKey.h"
#include "Menus/BvMenuManager.h"
#include "Text/KeText.h"
#include "Text/KeTextBlock.h"
#include "Text/KeTextStyle.h"

#include <utility>

namespace {
constexpr int32_t kParagraphY = 470;
constexpr float kDimming = 0.15f;
} // namespace

// The page is moved in before Build runs, so Build reads m_page and not the emptied parameter.
BvTextScreen::BvTextScreen(BvMenuManager* owner, const BvMenuDevices& devices, Page page)
    : m_menu(devices.input, devices.audio), m_owner(owner), m_game(owner->RunningGame()), m_devices(devices),
      m_page(std::move(page))
{
    Build();
}

BvTextScreen::~BvTextScreen() = default;

void BvTextScreen::Build()
{
    m_lineStyle = MakeWhiteTextStyle(2, 1, 3);
    if (!m_page.mixedCase) {
        m_lineStyle->MixedCase(false);
    }
    // Bold and heading are copies of the line style, taken after its case was set, so capitals
    // apply to them too.
    m_boldStyle = std::make_unique<KeTextStyle>(*m_lineStyle);
    m_boldStyle->Weight(2);
    m_headingStyle = std::make_unique<KeTextStyle>(*m_lineStyle);
    m_headingStyle->Size(7);
    m_headingStyle->Weight(5);

    // The block is handed plain pointers to styles this screen owns, so the styles have to live as
    // long as the texts.
    m_lines = std::make_unique<KeTextBlock>(m_devices.target, m_lineStyle.get(), 5);
    for (const Line& line : m_page.lines) {
        m_lines->AddLine(line.text, StyleOf(line.look));
    }

    m_paragraphStyle = std::make_unique<KeTextStyle>(*m_lineStyle);
    m_paragraphStyle->LetterSpacing(2);
    m_paragraphStyle->LineHeight(10);
    // A screen narrower than 100 pixels halts here.
    m_paragraphStyle->MaxWidth(m_devices.target->Width() - 100);
    m_paragraph = std::make_unique<KeText>(KeText::FromStyle(m_paragraphStyle.get(), false, m_page.paragraph));

    m_buttonStyle = MakeMenuButtonStyle(400, 60, -10.0f);
    m_buttonLabelStyle = MakeWhiteTextStyle(3, 2, 1);
    auto list = std::make_unique<KeButtonList>(m_devices.target, m_buttonStyle.get(), m_buttonLabelStyle.get());
    list->SetVerticalAlign(KeButtonList::AlignBottom);
    // The label doubles as the button's identity: HandleInput asks for the choice by this same
    // text.
    list->AddButton(nullptr, nullptr, m_page.backLabel);
    list->Finalize();
    m_menu.SetList(std::move(list));
}

// A plain line takes the block's own style.
const KeTextStyle* BvTextScreen::StyleOf(Look look) const
{
    switch (look) {
    case Look::Heading: return m_headingStyle.get();
    case Look::Bold: return m_boldStyle.get();
    case Look::Plain: break;
    }
    return nullptr;
}

void BvTextScreen::Run()
{
    KeSurface& target = *m_devices.target;
    // Dimming comes before the drawing, or it would darken the text as well. A channel value of
    // 200 drops to 30.
    target.MultiplyAll(kDimming);
    m_lines->Draw();
    // A fixed place that does not follow the screen's height.
    target.BlitKeyed(*m_paragraph, m_page.paragraphX, kParagraphY, m_page.paragraphChecked, KeSurface::KeyColor);
    m_menu.List()->UpdateAndDraw(m_devices.screen, m_devices.audio, m_page.buttonHalts);
    HandleInput();
}

void BvTextScreen::HandleInput()
{
    const KeInput* input = m_devices.input;
    if (input != nullptr) {
        // Only the hover needs the device here; without one the back action can still lead out.
        m_menu.List()->MouseMovedTo(static_cast<float>(input->MouseX()), static_cast<float>(input->MouseY()));
    }
    if (m_menu.WasItemChosen(m_page.backLabel) || BackPressed()) {
        if (m_page.resetsMenuMouse) {
            m_owner->ResetMouse();
        }
        m_owner->SetCurrentScreen(m_page.backTo);
    }
}

// The page picks one of two key sets. With BackAction, missing input actions mean no key leads
// back; with the other set Escape still works, as it is read from the input device.
bool BvTextScreen::BackPressed() const
{
    const BvInputActions* actions = m_game.InputActions();
    if (m_page.backKeys == BackKeys::BackAction) {
        return actions != nullptr && actions->Back();
    }
    const bool escape = m_devices.input != nullptr && m_devices.input->WasPressed(KeKey::Escape);
    return escape || (actions != nullptr && actions->PadBNewlyPressed());
}
