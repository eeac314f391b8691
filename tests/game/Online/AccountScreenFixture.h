#pragma once

#include "Forms/KeFormElement.h"
#include "Web/BvNetworkManager.h"
#include "game/Menus/MenuScreenFixture.h"
#include "game/Web/TestWebServer.h"

#include <functional>
#include <memory>
#include <string>

class BvLoginScreen;
class BvRegisterScreen;

// The front end in the menus with the game's own web-service client on a
// test web server, as the application holds it; the account screens are
// opened through the main menu's online button.
class AccountScreenFixture : public MenuScreenFixture {
protected:
    AccountScreenFixture();
    ~AccountScreenFixture() override;

    // The online button clicked: the login screen is current.
    void OpenOnline();
    // Logged in as ann (user 42) through the login screen: the online menu is current.
    void LogIn();
    BvLoginScreen& Login();
    BvRegisterScreen& Register();
    BvNetworkManager& Client() { return *m_client; }
    // A menu frame followed by the client's poll, as the application runs them.
    void GameFrame();
    // Game frames until condition holds; false after a bounded wait.
    bool FramesUntil(const std::function<bool()>& condition);
    // Game frames for a while in which nothing is expected.
    void QuietFrames();
    void ClickOn(const KeFormElement& element);
    // Moves the pointer onto the element's centre and clicks it in the next
    // frame.
    void MoveAndClick(const KeFormElement& element);
    // The frame as a picture in build/OnlineFrames/.
    void WriteOnlineFrame(const std::string& name) const;
    // True when a pixel of the rectangle's rows y to y + h - 1 has that colour.
    bool RowsHold(int32_t y, int32_t h, uint32_t colour) const;
    // From the leftmost to the rightmost pixel of that colour in those rows; 0 for none.
    int32_t ColourSpan(int32_t y, int32_t h, uint32_t colour) const;
    int LoginRequests() const;

    testweb::TestWebServer m_server;
    std::unique_ptr<BvNetworkManager> m_client;
};
