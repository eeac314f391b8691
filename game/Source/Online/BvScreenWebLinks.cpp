#include "Online/BvScreenWebLinks.h"

#include "Core/BvGameLinks.h"
#include "Core/BvPopup.h"
#include "Core/BvTranslationTable.h"
#include "Core/KaAppCommander.h"
#include "Menus/BvLevelBrowser.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvUiContainer.h"
#include "Online/BvLoginScreen.h"
#include "Online/BvOnlineMenu.h"
#include "Online/BvOnlineScreens.h"
#include "Online/BvRegisterScreen.h"
#include "Online/BvUserListScreen.h"

BvScreenId BvScreenWebLinks::ScreenId() const
{
    const BvMenuManager* menus = TheMenuManager();
    return menus != nullptr ? menus->CurrentScreen() : BvScreenNone;
}

void BvScreenWebLinks::SetScreenId(BvScreenId screenId)
{
    if (BvMenuManager* menus = TheMenuManager()) {
        menus->SetCurrentScreen(screenId);
    }
}

// The main menu's next frame asks whether to fetch the newer build.
void BvScreenWebLinks::RaiseUpdateAvailable()
{
    if (BvMenuManager* menus = TheMenuManager()) {
        menus->SetUpdateAvailable(true);
    }
}

// The login screen's next frame asks for the update it needs.
void BvScreenWebLinks::RaiseUpdateRequired()
{
    if (BvMenuManager* menus = TheMenuManager()) {
        menus->SetUpdateRequired(true);
    }
}

bool BvScreenWebLinks::HasOnlineMenu() const
{
    const BvMenuManager* menus = TheMenuManager();
    return menus != nullptr && OnlineMenuOf(*menus) != nullptr;
}

BvOnlineView BvScreenWebLinks::OnlineView() const
{
    return BvLevelBrowser::OnlineView();
}

void BvScreenWebLinks::OnUserList(const std::string& payload)
{
    if (HasOnlineMenu()) {
        OnlineMenuOf(*TheMenuManager())->UserList()->OnUserList(payload);
    }
}

void BvScreenWebLinks::OnMapList(int32_t userId, const std::string& payload)
{
    if (HasOnlineMenu()) {
        OnlineMenuOf(*TheMenuManager())->UserList()->OnMapList(userId, payload);
    }
}

int32_t BvScreenWebLinks::SelectedUserId() const
{
    return HasOnlineMenu() ? OnlineMenuOf(*TheMenuManager())->UserList()->SelectedUserId() : -1;
}

void BvScreenWebLinks::OnLevelUploaded(int32_t userId, const std::string& userName)
{
    if (HasOnlineMenu()) {
        OnlineMenuOf(*TheMenuManager())->UserList()->NoteUploadedLevel(userId, userName);
    }
}

void BvScreenWebLinks::OnLevelDeleted(int32_t userId)
{
    if (HasOnlineMenu()) {
        OnlineMenuOf(*TheMenuManager())->UserList()->NoteDeletedLevel(userId);
    }
}

bool BvScreenWebLinks::HasLoginScreen() const
{
    const BvMenuManager* menus = TheMenuManager();
    return menus != nullptr && LoginScreenOf(*menus) != nullptr;
}

bool BvScreenWebLinks::HasRegisterScreen() const
{
    const BvMenuManager* menus = TheMenuManager();
    return menus != nullptr && RegisterScreenOf(*menus) != nullptr;
}

bool BvScreenWebLinks::LoginRequested() const
{
    return HasLoginScreen() && LoginScreenOf(*TheMenuManager())->LoginRequested();
}

bool BvScreenWebLinks::RegisterRequested() const
{
    return HasRegisterScreen() && RegisterScreenOf(*TheMenuManager())->RegisterRequested();
}

void BvScreenWebLinks::OnLoginResponse(bool failed)
{
    if (HasLoginScreen()) {
        LoginScreenOf(*TheMenuManager())->OnLoginResponse(failed);
    }
}

void BvScreenWebLinks::OnRegisterResponse(const std::string& resultCode)
{
    if (HasRegisterScreen()) {
        RegisterScreenOf(*TheMenuManager())->OnRegisterResponse(resultCode);
    }
}

void BvScreenWebLinks::OnLoginUnanswered()
{
    if (HasLoginScreen()) {
        LoginScreenOf(*TheMenuManager())->OnLoginUnanswered();
    }
}

void BvScreenWebLinks::OnRegisterUnanswered()
{
    if (HasRegisterScreen()) {
        RegisterScreenOf(*TheMenuManager())->OnRegisterUnanswered();
    }
}

void BvScreenWebLinks::OnUserListUnanswered()
{
    if (HasOnlineMenu()) {
        OnlineMenuOf(*TheMenuManager())->UserList()->OnUserListUnanswered();
    }
}

bool BvScreenWebLinks::HasLevelBrowser() const
{
    const BvMenuManager* menus = TheMenuManager();
    return menus != nullptr && menus->LevelBrowser() != nullptr;
}

void BvScreenWebLinks::OnMapDeleted()
{
    if (HasLevelBrowser()) {
        TheMenuManager()->LevelBrowser()->OnMapDeleted();
    }
}

void BvScreenWebLinks::MoveSharedMapForward(bool toEnd)
{
    if (HasLevelBrowser()) {
        TheMenuManager()->LevelBrowser()->MoveSharedMapForward(toEnd);
    }
}

void BvScreenWebLinks::MoveSharedMapBackward(bool toFront)
{
    if (HasLevelBrowser()) {
        TheMenuManager()->LevelBrowser()->MoveSharedMapBackward(toFront);
    }
}

int32_t BvScreenWebLinks::BrowserLevelIndex() const
{
    return HasLevelBrowser() ? TheMenuManager()->LevelBrowser()->LevelIndex() : 0;
}

void BvScreenWebLinks::ShowPopup(const std::string& dialogId, BvLine message, BvLine title)
{
    const BvGameLinks* game = KaAppCommander::Game();
    BvPopup* popup = ThePopup();
    const BvTranslationTable* translations = game->Translations();
    if (popup == nullptr || translations == nullptr) {
        return;
    }
    const std::string titleText = title != BvLine::None ? translations->GetTranslation(title) : std::string();
    popup->Show(BvPopup::Notice, false, 0, dialogId, translations->GetTranslation(message), titleText);
}
