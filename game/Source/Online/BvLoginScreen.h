#pragma once

#include "Core/BvActionMenu.h"
#include "Core/BvMenuDevices.h"
#include "Core/BvMenuScreen.h"

#include <cstdint>
#include <memory>

class BvAccountForm;
class BvMenuManager;
class KeButtonStyle;
class KeCheckbox;
class KeText;
class KeTextInput;
class KeTextStyle;

// The door to the online services: user name, masked password and a box that
// remembers both, over back, register and log-in buttons. Logging in only
// hands the credentials to the web-service client and raises a flag that the
// client's update polls; the client reports the reply through
// OnLoginResponse, or through OnLoginUnanswered when no reply came, which is
// said on the screen and counts no failure. After five refused replies every
// attempt is turned away with a popup. Made once by the main menu's online button and kept, so the
// typed text, the focus and the count survive between visits.
class BvLoginScreen : public BvMenuScreen {
public:
    static constexpr int32_t kMostFailures = 5;

    BvLoginScreen(BvMenuManager* owner, const BvMenuDevices& devices);
    BvLoginScreen(const BvLoginScreen&) = delete;
    BvLoginScreen& operator=(const BvLoginScreen&) = delete;
    ~BvLoginScreen();

    void Init();
    // Once a frame while the login screen is current: draws, then handles
    // the input (the form's frame steps).
    void Run() override;
    void SendLogin();
    // The LOGIN reply hook of the web-service client.
    void OnLoginResponse(bool failed);
    // The web-service client got no reply: the request ends and the screen
    // says so until the next attempt.
    void OnLoginUnanswered();
    // The log-out: empty fields on the user name, nothing requested.
    void ResetForLogout();

    bool LoginRequested() const { return m_loginRequested; }
    bool Failed() const { return m_failed; }
    bool Unanswered() const { return m_unanswered; }
    int32_t FailureCount() const { return m_failureCount; }
    int32_t Focus() const;
    BvActionMenu& Menu() { return m_menu; }
    KeTextInput& UserNameField() const { return *m_userName; }
    KeTextInput& PasswordField() const { return *m_password; }
    KeCheckbox& RememberBox() const { return *m_remember; }

private:
    void BuildTexts();
    void BuildForm();
    bool HandleActions();
    void TryLogin();
    void DrawLabels();

    BvActionMenu m_menu;
    BvMenuManager* m_owner;
    BvMenuDevices m_devices;
    std::unique_ptr<KeTextStyle> m_buttonLabelStyle;
    std::unique_ptr<KeButtonStyle> m_buttonStyle;
    std::unique_ptr<BvAccountForm> m_form;
    std::unique_ptr<KeText> m_heading;
    std::unique_ptr<KeText> m_subheading;
    std::unique_ptr<KeText> m_userNameLabel;
    std::unique_ptr<KeText> m_passwordLabel;
    std::unique_ptr<KeText> m_failureText;
    std::unique_ptr<KeText> m_unansweredText;
    KeTextInput* m_userName = nullptr;
    KeTextInput* m_password = nullptr;
    KeCheckbox* m_remember = nullptr;
    bool m_loginRequested = false;
    bool m_failed = false;
    bool m_unanswered = false;
    uint64_t m_requestTime = 0;
    int32_t m_failureCount = 0;
};
