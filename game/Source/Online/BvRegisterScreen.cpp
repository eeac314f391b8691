/*
 * Draws the registration form each frame, then turns one input action into a focus move, a change
 * of screen or an attempt to register. An attempt commits the form, checks the entries here and,
 * if they pass, raises m_registerRequested and hands the details to the web client. While that
 * flag is up, waiting squares take the place of the message; a reply, or word that none came,
 * lowers it. m_resultCode carries the outcome of the local checks and of the service alike to
 * DrawResult, which looks up its translated line.
 */
#include "Online/BvRegisterScreen.h"

#include "App/KeUtilities.h"
#include "Core/BvGameLinks.h"
#include "Core/BvInputActions.h"
#include "Core/BvLine.h"
#include "Core/BvMenuStyles.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenId.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeButtonStyle.h"
#include "Forms/KeCheckbox.h"
#include "Forms/KeForm.h"
#include "Forms/KeTextInput.h"
#include "Input/KeInput.h"
#include "Input/KeKey.h"
#include "Menus/BvMenuManager.h"
#include "Online/BvAccountForm.h"
#include "Screen/KeColours.h"
#include "Screen/Surface/KeSurface.h"
#include "Text/KeText.h"
#include "Text/KeTextStyle.h"
#include "Web/BvNetworkManager.h"

#include <map>

namespace {
constexpr int32_t kEmailLength = 100;
// The agree box is the fourth field that BuildForm adds, counted from 0. The Return and pad A
// cases of HandleActions depend on this, so a change to the field order has to change it too.
constexpr int32_t kAgreeFocus = 3;

// The codes set on this side share one lookup with those the service sends, so MessageLine serves
// both.
constexpr const char* kEmptyField = "EMPTY_FIELD";
constexpr const char* kIncorrectEmail = "INCORRECT_EMAIL";
constexpr const char* kUnknownError = "UNKNOWN_ERROR";

// Called once for the white label and once for its black shadow. The shadow is one heavier and one
// tighter (3 and 1 against 2 and 2), so weight plus spacing is 4 in both; the wrapping width is
// the same.
std::unique_ptr<KeText> AgreeText(uint32_t colour, int32_t weight, int32_t spacing, int32_t width)
{
    KeTextStyle style;
    style.Size(2);
    style.Colour(colour);
    style.Weight(weight);
    style.LetterSpacing(spacing);
    style.MixedCase(false);
    // A screen narrower than 200 pixels halts here.
    style.MaxWidth(width - 200);
    style.LineHeight(10);
    return std::make_unique<KeText>(KeText::FromStyle(&style, false, LineText(BvLine::AcceptRules)));
}
} // namespace

BvRegisterScreen::BvRegisterScreen(BvMenuManager* owner, const BvMenuDevices& devices)
    : m_menu(devices.input, devices.audio), m_owner(owner), m_devices(devices)
{
    Init();
}

// Defined here because the header only forward-declares the types its unique_ptr members delete.
BvRegisterScreen::~BvRegisterScreen() = default;

void BvRegisterScreen::Init()
{
    m_registerRequested = false;
    BuildTexts();
    BuildForm();
    m_buttonStyle = MakeAccountButtonStyle();
    m_buttonLabelStyle = MakeWhiteTextStyle(3, 2, 1);
    // The list gets plain pointers to the two styles, which this screen goes on owning, so both
    // are made first.
    m_menu.SetList(MakeAccountMenu(m_devices.target, m_buttonStyle.get(), m_buttonLabelStyle.get(),
                                   {LineText(BvLine::Back), LineText(BvLine::Rules), LineText(BvLine::Register)}));
}

void BvRegisterScreen::BuildTexts()
{
    m_title = MakeAccountHeading();
    m_subtitle = std::make_unique<KeText>(
        kWhite, KeTextLook{.size = 4, .weight = 2, .letterSpacing = 0, .mixedCase = true}, LineText(BvLine::Register));
    m_userNameLabel = MakeFieldLabel(BvLine::UserName);
    m_passwordLabel = MakeFieldLabel(BvLine::Password);
    m_emailLabel = MakeFieldLabel(BvLine::Email);
    const int32_t w = m_devices.target->Width();
    m_agreeLabel = AgreeText(kWhite, 2, 2, w);
    m_agreeShadow = AgreeText(kBlack, 3, 1, w);
    m_resultText = std::make_unique<KeText>(kRed, KeTextLook{.size = 2, .weight = 2}, "");
}

// The order of the Add calls is the focus order, and the ids are the keys under which
// TryRegistration and SendRegistration look the values up. Fields lie 30 pixels apart, each 5
// above its label: at a height of 600 the user name field is at 265 and its label at 270. The
// field pointers refer into m_form, so they are set anew whenever it is replaced.
void BvRegisterScreen::BuildForm()
{
    const int32_t w = m_devices.target->Width();
    const auto h = static_cast<float>(m_devices.target->Height());
    const auto x = static_cast<float>(w) * 0.5f - 20.0f;
    m_form = std::make_unique<BvAccountForm>(m_devices);
    m_userName = &m_form->AddInput("ipt_username", x, h * 0.5f - 35.0f, BvAccountFieldLength, false);
    m_password = &m_form->AddInput("ipt_password", x, h * 0.5f - 5.0f, BvAccountFieldLength, true);
    m_email = &m_form->AddInput("ipt_email", x, h * 0.5f + 25.0f, kEmailLength, false);
    m_agree = &m_form->AddCheckbox("ipt_agree", 90.0f, h * 0.5f + 55.0f);
    m_form->Start();
}

int32_t BvRegisterScreen::Focus() const
{
    return m_form->Focus();
}

// The frame of BvScreenRegister.
void BvRegisterScreen::Run()
{
    KeSurface& target = *m_devices.target;
    m_form->DrawHeadings(*m_title, *m_subtitle, true);
    DrawLabels();
    m_form->Draw(target);
    if (m_registerRequested) {
        DrawWaitingSquares(target, m_waitStart, Scaled(target.Height(), 0.5f, 105.0f));
    } else {
        DrawResult();
    }
    // Input comes after the drawing, so an attempt accepted here shows its waiting squares from
    // the next frame on.
    m_form->EndFrame(*m_menu.List(), [this] { return HandleActions(); });
}

void BvRegisterScreen::DrawLabels()
{
    KeSurface& target = *m_devices.target;
    const int32_t h = target.Height();
    DrawOutlinedLabel(target, *m_userNameLabel, 90, Scaled(h, 0.5f, -30.0f));
    DrawOutlinedLabel(target, *m_passwordLabel, 90, Scaled(h, 0.5f, 0.0f));
    DrawOutlinedLabel(target, *m_emailLabel, 90, Scaled(h, 0.5f, 30.0f));
    const int32_t agreeY = Scaled(h, 0.5f, 60.0f);
    // Shadow and label share one origin; the black goes first so that the white lies on top.
    target.BlitKeyed(*m_agreeShadow, 125, agreeY, false, KeSurface::KeyColor);
    target.BlitKeyed(*m_agreeLabel, 125, agreeY, false, KeSurface::KeyColor);
}

void BvRegisterScreen::DrawResult()
{
    const BvLine line = MessageLine(m_resultCode);
    if (line == BvLine::None) {
        return;
    }
    // One text object serves every message, so it is set and rendered before it is placed.
    m_resultText->SetText(LineText(line), false);
    m_resultText->Render();
    BlitCentred(*m_devices.target, *m_resultText, Scaled(m_devices.target->Height(), 0.5f, 110.0f), false);
}

BvLine BvRegisterScreen::MessageLine(const std::string& resultCode)
{
    static const std::map<std::string, BvLine> kLines = {
        {"NAME_EXISTS", BvLine::NameTaken},          {"EMAIL_EXISTS", BvLine::EmailTaken},
        {kIncorrectEmail, BvLine::EmailInvalid},     {kEmptyField, BvLine::FillEveryField},
        {kUnknownError, BvLine::SomethingWentWrong},
    };
    // The match is exact. The empty code and a reply that is not listed both end as BvLine::None,
    // and DrawResult then draws nothing.
    const auto found = kLines.find(resultCode);
    return found != kLines.end() ? found->second : BvLine::None;
}

// The first action that matches is the frame's; true when one acted.
bool BvRegisterScreen::HandleActions()
{
    const BvInputActions* actions = m_owner->RunningGame().InputActions();
    // Takes the test as a member pointer, so the null check stands in one place; without an
    // actions object each test reads as not pressed.
    const auto action = [actions](bool (BvInputActions::*test)() const) {
        return actions != nullptr && (actions->*test)();
    };
    const KeInput* input = m_devices.input;
    const auto pressed = [input](KeKey key) { return input != nullptr && input->WasPressed(key); };
    // Leaving is tested first: a frame with both Escape and Return goes back to the login screen
    // and moves no focus.
    if (m_menu.WasItemChosen(LineText(BvLine::Back)) || pressed(KeKey::Escape) ||
        action(&BvInputActions::PadBNewlyPressed)) {
        m_owner->SetCurrentScreen(BvScreenLogin);
    } else if ((pressed(KeKey::Return) || pressed(KeKey::KeypadEnter)) && m_form->Focus() < kAgreeFocus) {
        // Return walks from the user name (0) over password and e-mail to the agree box (3) and
        // stops there, as the condition then fails.
        m_form->SetFocus(m_form->Focus() + 1);
    } else if (m_menu.WasItemChosen(LineText(BvLine::Rules))) {
        m_owner->SetCurrentScreen(BvScreenRules);
    } else if (m_menu.WasItemChosen(LineText(BvLine::Register))) {
        TryRegistration();
    } else if (action(&BvInputActions::Up)) {
        m_form->FocusUp();
    } else if (action(&BvInputActions::Down)) {
        m_form->FocusDown();
    } else if (m_form->Focus() == kAgreeFocus && action(&BvInputActions::PadANewlyPressed)) {
        m_agree->SetChecked(!m_agree->IsChecked());
    } else if (m_menu.List()->IsActive() && action(&BvInputActions::Left)) {
        // Left and Right count here only while the button list is active; otherwise the frame
        // reports no action of its own.
        m_menu.List()->SelectPrevious();
    } else if (m_menu.List()->IsActive() && action(&BvInputActions::Right)) {
        m_menu.List()->SelectNext();
    } else {
        return false;
    }
    return true;
}

void BvRegisterScreen::TryRegistration()
{
    const std::map<std::string, std::string> values = m_form->Commit();
    // Refers into values, which therefore has to outlive the checks below.
    const std::string& email = values.at("ipt_email");
    // A ticked box reads as "1"; an unticked one gives the same message as an empty field.
    if (values.at("ipt_username").empty() || values.at("ipt_password").empty() || email.empty() ||
        values.at("ipt_agree") != "1") {
        m_resultCode = kEmptyField;
    } else if (email.find('@') == std::string::npos || email.find('.') == std::string::npos) {
        m_resultCode = kIncorrectEmail;
    } else {
        SendRegistration();
    }
}

// Reads the form itself instead of taking the checked values, since it is public; a direct call
// skips the checks of TryRegistration.
void BvRegisterScreen::SendRegistration()
{
    const std::map<std::string, std::string> values = m_form->Form().GetValues();
    // The clock drives the waiting squares. The flag is what BvScreenWebLinks::RegisterRequested
    // reports to the web client.
    m_waitStart = GetMilliseconds();
    m_registerRequested = true;
    if (BvNetworkManager* client = m_owner->WebClient()) {
        client->SetRegisterDetails(values.at("ipt_username"), values.at("ipt_password"), values.at("ipt_email"));
    }
}

// An acceptance carries the user id and the session: it is not kept, so that
// no copy of the session outlives a log-out, and it shows no message anyway.
void BvRegisterScreen::OnRegisterResponse(const std::string& reply)
{
    m_registerRequested = false;
    // A refusal such as "NAME_EXISTS" is kept as it came and picks the message.
    m_resultCode = reply.starts_with("11") ? std::string() : reply;
}

void BvRegisterScreen::OnRegisterUnanswered()
{
    m_registerRequested = false;
    m_resultCode = kUnknownError;
}
