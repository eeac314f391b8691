/*
 * Passes the web client's questions and replies on to the screens that exist at that moment. Each
 * call looks its target up again through m_menus instead of keeping a pointer, so a screen can
 * come or go between two calls. The Has methods are the guards: a forwarding method asks its guard
 * first and then uses the target without a further test. With no target a notification is dropped
 * and a query gives a neutral answer.
 */
#include "Online/BvScreenWebLinks.h"

#include "Core/BvPopup.h"
#include "Core/BvTranslationTable.h"
#include "Menus/BvLevelBrowser.h"
#include "Menus/BvMenuManager.h"
#include "Online/BvLoginScreen.h"
#include "Online/BvOnlineMenu.h"
#include "Online/BvOnlineScreens.h"
#include "Online/BvRegisterScreen.h"
#include "Online/BvUserListScreen.h"

BvScreenId BvScreenWebLinks::ScreenId() const
{
    // BvScreenNone tells the client that there is no menu manager to ask.
    return m_menus != nullptr ? m_menus->CurrentScreen() : BvScreenNone;
}

void BvScreenWebLinks::SetScreenId(BvScreenId screenId)
{
    if (m_menus != nullptr) {
        m_menus->SetCurrentScreen(screenId);
    }
}

// The main menu's next frame asks whether to fetch the newer build.
void BvScreenWebLinks::RaiseUpdateAvailable()
{
    if (m_menus != nullptr) {
        m_menus->SetUpdateAvailable(true);
    }
}

// The login screen's next frame asks for the update it needs.
void BvScreenWebLinks::RaiseUpdateRequired()
{
    if (m_menus != nullptr) {
        m_menus->SetUpdateRequired(true);
    }
}

bool BvScreenWebLinks::HasOnlineMenu() const
{
    // The null test has to come first, as OnlineMenuOf takes the manager by reference.
    return m_menus != nullptr && OnlineMenuOf(*m_menus) != nullptr;
}

BvOnlineView BvScreenWebLinks::OnlineView() const
{
    return m_menus != nullptr ? m_menus->OnlineLinks().View() : BvOnlineViewNone;
}

void BvScreenWebLinks::OnUserList(const std::string& payload)
{
    // The guard covers the menu alone; its user list is taken to exist with it.
    if (HasOnlineMenu()) {
        OnlineMenuOf(*m_menus)->UserList()->OnUserList(payload);
    }
}

void BvScreenWebLinks::OnMapList(int32_t userId, const std::string& payload)
{
    if (HasOnlineMenu()) {
        OnlineMenuOf(*m_menus)->UserList()->OnMapList(userId, payload);
    }
}

int32_t BvScreenWebLinks::SelectedUserId() const
{
    // -1 has two sources: no online menu, or a user list with no user selected. The caller cannot
    // tell them apart.
    return HasOnlineMenu() ? OnlineMenuOf(*m_menus)->UserList()->SelectedUserId() : -1;
}

void BvScreenWebLinks::OnLevelUploaded(int32_t userId, const std::string& userName)
{
    if (HasOnlineMenu()) {
        // The name matters only for a user who is not in the list yet; a listed one just gets a
        // higher count.
        OnlineMenuOf(*m_menus)->UserList()->NoteUploadedLevel(userId, userName);
    }
}

void BvScreenWebLinks::OnLevelDeleted(int32_t userId)
{
    if (HasOnlineMenu()) {
        OnlineMenuOf(*m_menus)->UserList()->NoteDeletedLevel(userId);
    }
}

bool BvScreenWebLinks::HasLoginScreen() const
{
    return m_menus != nullptr && LoginScreenOf(*m_menus) != nullptr;
}

bool BvScreenWebLinks::HasRegisterScreen() const
{
    return m_menus != nullptr && RegisterScreenOf(*m_menus) != nullptr;
}

bool BvScreenWebLinks::LoginRequested() const
{
    // Without the screen there is no request, so the client reads false and not an error.
    return HasLoginScreen() && LoginScreenOf(*m_menus)->LoginRequested();
}

bool BvScreenWebLinks::RegisterRequested() const
{
    return HasRegisterScreen() && RegisterScreenOf(*m_menus)->RegisterRequested();
}

void BvScreenWebLinks::OnLoginResponse(bool failed)
{
    if (HasLoginScreen()) {
        LoginScreenOf(*m_menus)->OnLoginResponse(failed);
    }
}

void BvScreenWebLinks::OnRegisterResponse(const std::string& resultCode)
{
    if (HasRegisterScreen()) {
        // The reply goes on unread; the screen tells an acceptance from a refusal.
        RegisterScreenOf(*m_menus)->OnRegisterResponse(resultCode);
    }
}

void BvScreenWebLinks::OnLoginUnanswered()
{
    if (HasLoginScreen()) {
        LoginScreenOf(*m_menus)->OnLoginUnanswered();
    }
}

void BvScreenWebLinks::OnRegisterUnanswered()
{
    if (HasRegisterScreen()) {
        RegisterScreenOf(*m_menus)->OnRegisterUnanswered();
    }
}

void BvScreenWebLinks::OnUserListUnanswered()
{
    if (HasOnlineMenu()) {
        // The list ignores this unless it is still waiting, so a late call does not wipe a list
        // that has arrived.
        OnlineMenuOf(*m_menus)->UserList()->OnUserListUnanswered();
    }
}

bool BvScreenWebLinks::HasLevelBrowser() const
{
    return m_menus != nullptr && m_menus->LevelBrowser() != nullptr;
}

void BvScreenWebLinks::OnMapDeleted()
{
    if (HasLevelBrowser()) {
        m_menus->LevelBrowser()->OnMapDeleted();
    }
}

void BvScreenWebLinks::MoveSharedMapForward(bool toEnd)
{
    if (HasLevelBrowser()) {
        m_menus->LevelBrowser()->MoveSharedMapForward(toEnd);
    }
}

void BvScreenWebLinks::MoveSharedMapBackward(bool toFront)
{
    if (HasLevelBrowser()) {
        m_menus->LevelBrowser()->MoveSharedMapBackward(toFront);
    }
}

int32_t BvScreenWebLinks::BrowserLevelIndex() const
{
    // 0 is also a real level index; a caller that must know the difference asks HasLevelBrowser.
    return HasLevelBrowser() ? m_menus->LevelBrowser()->LevelIndex() : 0;
}

void BvScreenWebLinks::ShowPopup(const std::string& dialogId, BvLine message, BvLine title)
{
    // Both are needed: the popup to show the notice and the table to translate it.
    if (m_popup == nullptr || m_translations == nullptr) {
        return;
    }
    // BvLine::None means no title and is not looked up; the message is translated whatever it is.
    const std::string titleText = title != BvLine::None ? m_translations->GetTranslation(title) : std::string();
    m_popup->Show(BvPopup::Notice, false, 0, dialogId, m_translations->GetTranslation(message), titleText);
}
