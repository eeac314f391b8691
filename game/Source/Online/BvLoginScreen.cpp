/*
 * Draws the login form, turns its input into a login attempt and shows how that attempt stands.
 * Run drives the frame: it draws, then hands HandleActions to the form, and a log-in there leads
 * through TryLogin and SendLogin to the web client. SendLogin raises m_loginRequested;
 * OnLoginResponse and OnLoginUnanswered lower it again and record the outcome, from which Run
 * picks the waiting squares or a red line. The constructor calls Init, since Run needs the texts,
 * the form and the button list in place.
 */
#include "Online/BvLoginScreen.h"

#include "App/KeUtilities.h"
#include "Core/BvGameLinks.h"
#include "Core/BvInputActions.h"
#include "Core/BvLine.h"
#include "Core/BvMenuStyles.h"
#include "Core/BvOptions.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenId.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeButtonStyle.h"
#include "Forms/KeCheckbox.h"
#include "Forms/KeForm.h"
#include "Forms/KeTextInput.h"
#include "Menus/BvMenuManager.h"
#include "Online/BvAccountForm.h"
#include "Screen/KeColours.h"
#include "Screen/Surface/KeSurface.h"
#include "Text/KeText.h"
#include "Text/KeTextStyle.h"
#include "Web/BvNetworkManager.h"

#include <string>

namespace {
// What the screens say of a request that went wrong.

constexpr int32_t kRememberFocus = 2;

} // namespace

BvLoginScreen::BvLoginScreen(BvMenuManager* owner, const BvMenuDevices& devices)
    : m_menu(devices.input, devices.audio), m_owner(owner), m_devices(devices)
{
    Init();
}

BvLoginScreen::~BvLoginScreen() = default;

// The only place that sets the failure count back to 0; neither a successful reply nor a log-out
// does so.
void BvLoginScreen::Init()
{
    m_loginRequested = false;
    m_failed = false;
    m_unanswered = false;
    m_failureCount = 0;
    BuildTexts();
    BuildForm();
    m_buttonStyle = MakeAccountButtonStyle();
    m_buttonLabelStyle = MakeWhiteTextStyle(3, 2, 1);
    // The list is given plain pointers to both styles, so they are made first and owned by
    // members.
    m_menu.SetList(MakeAccountMenu(m_devices.target, m_buttonStyle.get(), m_buttonLabelStyle.get(),
                                   {LineText(BvLine::Back), LineText(BvLine::Register), LineText(BvLine::LogIn)}));
}

void BvLoginScreen::BuildTexts()
{
    m_heading = MakeAccountHeading();
    m_subheading = std::make_unique<KeText>(kWhite, KeTextLook{.size = 4, .weight = 2, .mixedCase = true},
                                            LineText(BvLine::LogIn));
    m_userNameLabel = MakeFieldLabel(BvLine::UserName);
    m_passwordLabel = MakeFieldLabel(BvLine::Password);
    m_failureText = std::make_unique<KeText>(kRed, KeTextLook{.size = 2, .weight = 2}, LineText(BvLine::WrongLogin));
    m_unansweredText =
        std::make_unique<KeText>(kRed, KeTextLook{.size = 2, .weight = 2}, LineText(BvLine::SomethingWentWrong));
}

// Places the fields around the middle of the target: at 640 by 480 both inputs start at x 300, the
// user name at y 203, the password at y 237, and the box at y 285. The order of adding matters,
// since HandleActions and ResetForLogout refer to the fields by focus number: 0 for the user name,
// 1 for the password, 2 for the box. The field pointers belong to the form and are replaced
// together with it.
void BvLoginScreen::BuildForm()
{
    const int32_t w = m_devices.target->Width();
    const int32_t h = m_devices.target->Height();
    const auto fieldX = static_cast<float>(w) * 0.5f - 20.0f;
    m_form = std::make_unique<BvAccountForm>(m_devices);
    BvOptions& options = *m_owner->RunningGame().Options();
    m_userName =
        &m_form->AddInput("ipt_username", fieldX, static_cast<float>(h) * 0.5f - 37.0f, BvAccountFieldLength, false);
    m_userName->SetText(options.Username());
    m_password =
        &m_form->AddInput("ipt_password", fieldX, static_cast<float>(h) * 0.5f - 3.0f, BvAccountFieldLength, true);
    m_password->SetText(options.Password());
    m_remember = &m_form->AddCheckbox("ipt_setdefault", 90.0f, static_cast<float>(h) * 0.5f + 45.0f);
    m_form->Start();
}

int32_t BvLoginScreen::Focus() const
{
    return m_form->Focus();
}

// The frame of BvScreenLogin: the form while the player is not logged in.
void BvLoginScreen::Run()
{
    // A true answer ends the frame before anything is drawn or any input is handled.
    if (m_owner->HandOverLogin()) {
        return;
    }
    KeSurface& target = *m_devices.target;
    m_form->DrawHeadings(*m_heading, *m_subheading, false);
    DrawLabels();
    m_form->Draw(target);
    const int32_t h = target.Height();
    const std::string remember = LineText(BvLine::RememberMe);
    const int32_t rememberY = Scaled(h, 0.5f, 50.0f);
    // The black pass must come first: it is one heavier and the white text goes over it, leaving a
    // dark edge. Weight and spacing add up to 4 in both passes.
    target.DrawText(kBlack, 130, rememberY, {.size = 2, .weight = 3, .letterSpacing = 1}, remember);
    target.DrawText(kWhite, 130, rememberY, {.size = 2, .weight = 2, .letterSpacing = 2}, remember);
    // The request is tested first because SendLogin leaves m_failed as it was; the last refusal is
    // hidden while a new attempt waits.
    if (m_loginRequested) {
        DrawWaitingSquares(target, m_requestTime, Scaled(h, 0.5f, 55.0f));
    } else if (m_failed) {
        BlitCentred(target, *m_failureText, Scaled(h, 0.5f, 110.0f), false);
    } else if (m_unanswered) {
        BlitCentred(target, *m_unansweredText, Scaled(h, 0.5f, 110.0f), false);
    }
    m_form->EndFrame(*m_menu.List(), [this] { return HandleActions(); });
}

void BvLoginScreen::DrawLabels()
{
    KeSurface& target = *m_devices.target;
    const int32_t h = target.Height();
    DrawOutlinedLabel(target, *m_userNameLabel, 90, Scaled(h, 0.5f, -30.0f));
    DrawOutlinedLabel(target, *m_passwordLabel, 90, Scaled(h, 0.5f, 4.0f));
}

// The first action that matches is the frame's; true when one acted.
bool BvLoginScreen::HandleActions()
{
    const BvInputActions* actions = m_owner->RunningGame().InputActions();
    // Without input actions each test is simply false, so the menu items still work.
    const auto action = [actions](bool (BvInputActions::*test)() const) {
        return actions != nullptr && (actions->*test)();
    };
    if (m_menu.WasItemChosen(LineText(BvLine::Register))) {
        m_owner->SetCurrentScreen(BvScreenRegister);
    } else if (action(&BvInputActions::PadANewlyPressed) && m_form->Focus() == kRememberFocus) {
        m_remember->SetChecked(!m_remember->IsChecked());
    } else if (m_menu.WasItemChosen(LineText(BvLine::Back)) || action(&BvInputActions::Back)) {
        m_owner->ResetMouse();
        m_owner->SetCurrentScreen(BvScreenMainMenu);
    } else if (action(&BvInputActions::Confirm) && m_form->Focus() == 0) {
        // Confirm on the user name moves on to the password. This must stand before the log-in
        // branch, which takes Confirm too and would send the form early.
        m_form->SetFocus(1);
    } else if (m_menu.WasItemChosen(LineText(BvLine::LogIn)) || action(&BvInputActions::Confirm)) {
        TryLogin();
    } else if (action(&BvInputActions::Up)) {
        m_form->FocusUp();
    } else if (action(&BvInputActions::Down)) {
        m_form->FocusDown();
    } else if (m_menu.List()->IsActive() && action(&BvInputActions::Left)) {
        // While the list is inactive, Left and Right match no branch and the method returns false,
        // leaving them unhandled here.
        m_menu.List()->SelectPrevious();
    } else if (m_menu.List()->IsActive() && action(&BvInputActions::Right)) {
        m_menu.List()->SelectNext();
    } else {
        return false;
    }
    return true;
}

void BvLoginScreen::TryLogin()
{
    // With a limit of 5, counts 0 to 4 let the attempt through; the fifth refusal makes the count
    // 5 and from then on only the popup appears.
    if (m_failureCount < kMostFailures) {
        // Commit comes before SendLogin, which reads the values back from the form.
        m_form->Commit();
        SendLogin();
    } else {
        ThePopup()->Show(BvPopup::Notice, false, 0, "", LineText(BvLine::TooManyAttempts), LineText(BvLine::LogIn));
    }
}

void BvLoginScreen::SendLogin()
{
    // The keys are the names given to the form in BuildForm; at() throws if a name is changed in
    // only one of the two places.
    const std::map<std::string, std::string> values = m_form->Form().GetValues();
    const std::string user = values.at("ipt_username");
    const std::string password = values.at("ipt_password");
    // A ticked box stores both values before any reply is known, so refused details are remembered
    // too. An unticked box leaves the stored ones untouched.
    if (values.at("ipt_setdefault") == "1") {
        BvOptions& options = *m_owner->RunningGame().Options();
        options.SetUsername(user);
        options.SetPassword(password);
        // The login is asked for all the same.
        if (!options.Save()) {
            ThePopup()->Show(BvPopup::Notice, false, 0, "", BvOptions::NotSavedLine(), LineText(BvLine::Notice));
        }
    }
    // The start time for the waiting squares, taken anew for each attempt.
    m_requestTime = GetMilliseconds();
    m_loginRequested = true;
    m_unanswered = false;
    if (BvNetworkManager* client = m_owner->WebClient()) {
        client->SetLoginDetails(user, password);
    }
}

// Either reply ends the request and replaces the earlier outcome, so at most one of the two red
// lines applies.
void BvLoginScreen::OnLoginResponse(bool failed)
{
    m_loginRequested = false;
    m_unanswered = false;
    m_failed = failed;
    if (failed) {
        ++m_failureCount;
    }
}

void BvLoginScreen::OnLoginUnanswered()
{
    m_loginRequested = false;
    m_failed = false;
    m_unanswered = true;
}

// Clears only the fields on the screen; the stored options and the failure count stay.
void BvLoginScreen::ResetForLogout()
{
    m_failed = false;
    m_unanswered = false;
    m_userName->Clear();
    m_password->Clear();
    m_form->SetFocus(0);
    m_loginRequested = false;
}
