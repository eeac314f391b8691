#include "Menus/BvCreditsScreen.h"

#include "Core/BvCoordinator.h"
#include "Core/BvInputActions.h"
#include "Core/BvLine.h"
#include "Core/KaAppCommander.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeButtonStyle.h"
#include "Input/KeInput.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvMenuStyles.h"
#include "Menus/BvScreenId.h"
#include "Text/KeText.h"
#include "Text/KeTextBlock.h"
#include "Text/KeTextStyle.h"

#include <iterator>
#include <string>

namespace {
constexpr const char* kVersion = "1.0.6";
// The game credits its team, not invented people.
constexpr const char* kContributor = "THE BLINKVALE TEAM";

constexpr const char* kLeadRoles[] = {" PROJECT & PROGRAMMING LEAD", " ENGINE AND GAMEPLAY DESIGN AND DEVELOPMENT",
                                      " USER INTERFACE DESIGN AND DEVELOPMENT"};
constexpr const char* kArtRoles[] = {" ART LEAD", " MAIN THEME DESIGN", " CHARACTER ART", " BASIC BLOCK ART",
                                     " MARATHON MODE DESIGN"};
constexpr const char* kForestRoles[] = {" FOREST THEME DESIGN AND ART", " PICKUPS AND COW ART"};
constexpr const char* kEditorRoles[] = {" EDITOR MOUSE INTERFACE DESIGN AND DEVELOPMENT", " XBOX CONTROLLER SUPPORT"};
constexpr const char* kLanguageRoles[] = {" NORWEGIAN LANGUAGE"};
} // namespace

BvCreditsScreen::BvCreditsScreen(BvMenuManager* owner, const BvMenuDevices& devices)
    : m_menu(devices.input, devices.audio), m_owner(owner), m_devices(devices)
{
}

BvCreditsScreen::~BvCreditsScreen() = default;

void BvCreditsScreen::Init()
{
    m_lineStyle = MakeWhiteTextStyle(2, 1, 3);
    m_lineStyle->MixedCase(false);
    m_boldStyle = std::make_unique<KeTextStyle>(*m_lineStyle);
    m_boldStyle->Weight(2);
    m_headingStyle = std::make_unique<KeTextStyle>(*m_lineStyle);
    m_headingStyle->Size(7);
    m_headingStyle->Weight(5);

    m_lines = std::make_unique<KeTextBlock>(m_devices.target, m_lineStyle.get(), 5);
    m_lines->AddLine(LineText(BvLine::Credits), m_headingStyle.get());
    m_lines->AddLine("", nullptr);
    m_lines->AddLine(LineText(BvLine::Version) + ": " + kVersion, m_boldStyle.get());
    AddContributor(kLeadRoles, std::size(kLeadRoles));
    AddContributor(kArtRoles, std::size(kArtRoles));
    AddContributor(kForestRoles, std::size(kForestRoles));
    AddContributor(kEditorRoles, std::size(kEditorRoles));
    AddContributor(kLanguageRoles, std::size(kLanguageRoles));

    m_paragraphStyle = std::make_unique<KeTextStyle>(*m_lineStyle);
    m_paragraphStyle->Size(2);
    m_paragraphStyle->Weight(1);
    m_paragraphStyle->LetterSpacing(2);
    m_paragraphStyle->LineHeight(10);
    // A screen narrower than 100 pixels halts here.
    m_paragraphStyle->MaxWidth(m_devices.target->Width() - 100);
    m_paragraph =
        std::make_unique<KeText>(KeText::FromStyle(m_paragraphStyle.get(), false, LineText(BvLine::CreditsText)));

    m_buttonStyle = MakeMenuButtonStyle(400, 60, -10.0f);
    m_buttonLabelStyle = MakeWhiteTextStyle(3, 2, 1);
    auto list = std::make_unique<KeButtonList>(m_devices.target, m_buttonStyle.get(), m_buttonLabelStyle.get());
    list->SetVerticalAlign(KeButtonList::AlignBottom);
    list->AddButton(nullptr, nullptr, LineText(BvLine::Back));
    list->Finalize();
    m_menu.SetList(std::move(list));
}

// An empty line, the name in bold, then the roles indented under it.
void BvCreditsScreen::AddContributor(const char* const* roles, size_t count)
{
    m_lines->AddLine("", nullptr);
    m_lines->AddLine(kContributor, m_boldStyle.get());
    for (size_t i = 0; i < count; ++i) {
        m_lines->AddLine(roles[i], nullptr);
    }
}

void BvCreditsScreen::Run()
{
    KeSurface& target = *m_devices.target;
    target.MultiplyAll(0.15f);
    m_lines->Draw();
    target.BlitKeyed(*m_paragraph, 50, 470, false, KeSurface::KeyColor);
    m_menu.List()->UpdateAndDraw(m_devices.screen, m_devices.audio, false);
    Update();
}

void BvCreditsScreen::Update()
{
    if (m_devices.input != nullptr) {
        m_menu.List()->MouseMovedTo(static_cast<float>(m_devices.input->MouseX()),
                                    static_cast<float>(m_devices.input->MouseY()));
    }
    const BvInputActions* actions = KaAppCommander::C()->InputActions();
    if (m_menu.WasItemChosen(LineText(BvLine::Back)) || (actions != nullptr && actions->Back())) {
        m_owner->ResetMouse();
        m_owner->SetCurrentScreen(BvScreenMainMenu);
    }
}
