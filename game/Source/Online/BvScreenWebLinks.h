#pragma once

#include "Web/BvWebLinks.h"

class BvMenuManager;
class BvPopup;
class BvTranslationTable;

// The web client's links as the running game answers them: the menu
// manager, the account screens, the online menu's user list, the level
// browser and the popup, each while it exists. The top hands the
// application's client a new one whenever the front end is made or replaced.
class BvScreenWebLinks : public BvWebLinks {
public:
    BvScreenWebLinks(BvMenuManager* menus, BvPopup* popup, const BvTranslationTable* translations)
        : m_menus(menus), m_popup(popup), m_translations(translations)
    {
    }

    BvScreenId ScreenId() const override;
    void SetScreenId(BvScreenId screenId) override;
    void RaiseUpdateAvailable() override;
    void RaiseUpdateRequired() override;
    bool HasOnlineMenu() const override;
    bool HasLoginScreen() const override;
    bool HasRegisterScreen() const override;
    bool HasLevelBrowser() const override;
    bool LoginRequested() const override;
    bool RegisterRequested() const override;
    void OnLoginResponse(bool failed) override;
    void OnRegisterResponse(const std::string& resultCode) override;
    void OnLoginUnanswered() override;
    void OnRegisterUnanswered() override;
    void OnUserList(const std::string& payload) override;
    void OnUserListUnanswered() override;
    void OnMapList(int32_t userId, const std::string& payload) override;
    int32_t SelectedUserId() const override;
    void OnLevelUploaded(int32_t userId, const std::string& userName) override;
    void OnLevelDeleted(int32_t userId) override;
    BvOnlineView OnlineView() const override;
    int32_t BrowserLevelIndex() const override;
    void OnMapDeleted() override;
    void MoveSharedMapForward(bool toEnd) override;
    void MoveSharedMapBackward(bool toFront) override;
    void ShowPopup(const std::string& dialogId, BvLine message, BvLine title) override;

private:
    // The front end's and the coordinator's; not owned.
    BvMenuManager* m_menus;
    BvPopup* m_popup;
    const BvTranslationTable* m_translations;
};
