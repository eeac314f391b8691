#pragma once

#include "Core/BvActionMenu.h"
#include "Core/BvLine.h"
#include "Core/BvMenuDevices.h"
#include "Core/BvMenuScreen.h"

#include <cstdint>
#include <memory>
#include <string>

class BvAccountForm;
class BvMenuManager;
class KeButtonStyle;
class KeCheckbox;
class KeText;
class KeTextInput;
class KeTextStyle;

// A new account: user name, masked password, e-mail address and the box that
// agrees to the community rules, over back, rules and register buttons. The
// entries are checked here first; then they go to the web-service client,
// whose update sends them while the register-requested flag is up and reports
// the reply through OnRegisterResponse. The message of a known result code
// shows under the form until the next attempt or reply replaces it.
class BvRegisterScreen : public BvMenuScreen {
public:
    BvRegisterScreen(BvMenuManager* owner, const BvMenuDevices& devices);
    BvRegisterScreen(const BvRegisterScreen&) = delete;
    BvRegisterScreen& operator=(const BvRegisterScreen&) = delete;
    ~BvRegisterScreen();

    void Init();
    // Once a frame while the registration screen is current: draws, then
    // handles the input (the form's frame steps).
    void Run() override;
    void SendRegistration();
    // The REGISTER reply hook of the web-service client.
    void OnRegisterResponse(const std::string& reply);
    // The web-service client got no reply: the request ends, and the message
    // of a request that went wrong shows.
    void OnRegisterUnanswered();

    // The translation line that shows a result code, BvLine::None for none.
    static BvLine MessageLine(const std::string& resultCode);

    bool RegisterRequested() const { return m_registerRequested; }
    const std::string& ResultCode() const { return m_resultCode; }
    int32_t Focus() const;
    BvActionMenu& Menu() { return m_menu; }
    KeTextInput& UserNameField() const { return *m_userName; }
    KeTextInput& PasswordField() const { return *m_password; }
    KeTextInput& EmailField() const { return *m_email; }
    KeCheckbox& AgreeBox() const { return *m_agree; }

private:
    void BuildTexts();
    void BuildForm();
    void DrawLabels();
    void DrawResult();
    bool HandleActions();
    void TryRegistration();

    BvActionMenu m_menu;
    BvMenuManager* m_owner;
    BvMenuDevices m_devices;
    std::unique_ptr<KeTextStyle> m_buttonLabelStyle;
    std::unique_ptr<KeButtonStyle> m_buttonStyle;
    std::unique_ptr<BvAccountForm> m_form;
    std::unique_ptr<KeText> m_title;
    std::unique_ptr<KeText> m_subtitle;
    std::unique_ptr<KeText> m_userNameLabel;
    std::unique_ptr<KeText> m_passwordLabel;
    std::unique_ptr<KeText> m_emailLabel;
    std::unique_ptr<KeText> m_agreeLabel;
    std::unique_ptr<KeText> m_agreeShadow;
    std::unique_ptr<KeText> m_resultText;
    KeTextInput* m_userName = nullptr;
    KeTextInput* m_password = nullptr;
    KeTextInput* m_email = nullptr;
    KeCheckbox* m_agree = nullptr;
    bool m_registerRequested = false;
    std::string m_resultCode;
    uint64_t m_waitStart = 0;
};
