#include "Online/BvRulesScreen.h"

#include "Core/BvCoordinator.h"
#include "Core/BvInputActions.h"
#include "Core/BvLine.h"
#include "Core/KaAppCommander.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeButtonStyle.h"
#include "Input/KeInput.h"
#include "Input/KeKey.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvMenuStyles.h"
#include "Menus/BvScreenId.h"
#include "Text/KeText.h"
#include "Text/KeTextBlock.h"
#include "Text/KeTextStyle.h"

#include <string>

namespace {
constexpr const char* kRules[] = {
    "1. DO NOT USE OFFENSIVE LANGUAGE.",
    "2. ONLY DISTRIBUTE CONTENT CREATED BY YOURSELF.",
    "3. DO NOT CHEAT.",
    "4. HAVE FUN.",
};
constexpr const char* kWarning = "BREAKING ANY OF THESE RULES MAY RESULT IN REMOVAL OF YOUR CONTENT OR "
                                 "BANNING OF YOUR ACCOUNT.";
} // namespace

BvRulesScreen::BvRulesScreen(BvMenuManager* owner, const BvMenuDevices& devices)
    : m_menu(devices.input, devices.audio), m_owner(owner), m_devices(devices)
{
    Init();
}

BvRulesScreen::~BvRulesScreen() = default;

void BvRulesScreen::Init()
{
    m_bodyStyle = MakeWhiteTextStyle(2, 1, 3);
    m_headingStyle = std::make_unique<KeTextStyle>(*m_bodyStyle);
    m_headingStyle->Size(7);
    m_headingStyle->Weight(5);
    m_warningStyle = std::make_unique<KeTextStyle>(*m_bodyStyle);
    m_warningStyle->LetterSpacing(2);
    m_warningStyle->LineHeight(10);
    // A screen narrower than 100 pixels halts here.
    m_warningStyle->MaxWidth(m_devices.target->Width() - 100);

    m_lines = std::make_unique<KeTextBlock>(m_devices.target, m_bodyStyle.get(), 5);
    m_lines->AddLine(LineText(BvLine::Rules), m_headingStyle.get());
    m_lines->AddLine("", nullptr);
    for (const char* rule : kRules) {
        m_lines->AddLine(rule, nullptr);
    }
    m_warning = std::make_unique<KeText>(KeText::FromStyle(m_warningStyle.get(), false, kWarning));

    m_buttonStyle = MakeMenuButtonStyle(400, 60, -10.0f);
    m_buttonLabelStyle = MakeWhiteTextStyle(3, 2, 1);
    auto list = std::make_unique<KeButtonList>(m_devices.target, m_buttonStyle.get(), m_buttonLabelStyle.get());
    list->SetVerticalAlign(KeButtonList::AlignBottom);
    list->AddButton(nullptr, nullptr, LineText(BvLine::Back));
    list->Finalize();
    m_menu.SetList(std::move(list));
}

// The frame of BvScreenRules.
void BvRulesScreen::Run()
{
    KeSurface& target = *m_devices.target;
    target.MultiplyAll(0.15f);
    m_lines->Draw();
    // A fixed place that does not follow the screen's height.
    target.BlitKeyed(*m_warning, 30, 470, true, KeSurface::KeyColor);
    m_menu.List()->UpdateAndDraw(m_devices.screen, m_devices.audio, true);
    Update();
}

void BvRulesScreen::Update()
{
    const KeInput* input = m_devices.input;
    if (input != nullptr) {
        m_menu.List()->MouseMovedTo(static_cast<float>(input->MouseX()), static_cast<float>(input->MouseY()));
    }
    const BvInputActions* actions = KaAppCommander::C()->InputActions();
    const bool escape = input != nullptr && input->WasPressed(KeKey::Escape);
    const bool padB = actions != nullptr && actions->PadBNewlyPressed();
    if (m_menu.WasItemChosen(LineText(BvLine::Back)) || escape || padB) {
        m_owner->SetCurrentScreen(BvScreenRegister);
    }
}
