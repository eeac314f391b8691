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
#include "Online/BvRegisterScreen.h"
#include "Online/BvUserListScreen.h"

namespace {
BvMenuManager* MenuManager()
{
    const BvUiContainer* container = KaAppCommander::Game()->UiContainer();
    return container != nullptr ? container->MenuManager() : nullptr;
}
} // namespace

BvScreenId BvScreenWebLinks::ScreenId() const
{
    const BvMenuManager* menus = MenuManager();
    return menus != nullptr ? menus->CurrentScreen() : BvScreenNone;
}

void BvScreenWebLinks::SetScreenId(BvScreenId screenId)
{
    if (BvMenuManager* menus = MenuManager()) {
        menus->SetCurrentScreen(screenId);
    }
}

// The main menu's next frame asks whether to fetch the newer build.
void BvScreenWebLinks::RaiseUpdateAvailable()
{
    if (BvMenuManager* menus = MenuManager()) {
        menus->SetUpdateAvailable(true);
    }
}

// The login screen's next frame asks for the update it needs.
void BvScreenWebLinks::RaiseUpdateRequired()
{
    if (BvMenuManager* menus = MenuManager()) {
        menus->SetUpdateRequired(true);
    }
}

bool BvScreenWebLinks::HasOnlineMenu() const
{
    const BvMenuManager* menus = MenuManager();
    return menus != nullptr && menus->OnlineMenu() != nullptr;
}

BvOnlineView BvScreenWebLinks::OnlineView() const
{
    return BvLevelBrowser::OnlineView();
}

void BvScreenWebLinks::OnUserList(const std::string& payload)
{
    if (HasOnlineMenu()) {
        MenuManager()->OnlineMenu()->UserList()->OnUserList(payload);
    }
}

void BvScreenWebLinks::OnMapList(const std::string& payload)
{
    if (HasOnlineMenu()) {
        MenuManager()->OnlineMenu()->UserList()->OnMapList(payload);
    }
}

int32_t BvScreenWebLinks::SelectedUserId() const
{
    return HasOnlineMenu() ? MenuManager()->OnlineMenu()->UserList()->SelectedUserId() : -1;
}

void BvScreenWebLinks::OnLevelUploaded(int32_t userId, const std::string& userName)
{
    if (HasOnlineMenu()) {
        MenuManager()->OnlineMenu()->UserList()->NoteUploadedLevel(userId, userName);
    }
}

void BvScreenWebLinks::OnLevelDeleted(int32_t userId)
{
    if (HasOnlineMenu()) {
        MenuManager()->OnlineMenu()->UserList()->NoteDeletedLevel(userId);
    }
}

bool BvScreenWebLinks::HasLoginScreen() const
{
    const BvMenuManager* menus = MenuManager();
    return menus != nullptr && menus->LoginScreen() != nullptr;
}

bool BvScreenWebLinks::HasRegisterScreen() const
{
    const BvMenuManager* menus = MenuManager();
    return menus != nullptr && menus->RegisterScreen() != nullptr;
}

bool BvScreenWebLinks::LoginRequested() const
{
    return HasLoginScreen() && MenuManager()->LoginScreen()->LoginRequested();
}

bool BvScreenWebLinks::RegisterRequested() const
{
    return HasRegisterScreen() && MenuManager()->RegisterScreen()->RegisterRequested();
}

void BvScreenWebLinks::OnLoginResponse(bool failed)
{
    if (HasLoginScreen()) {
        MenuManager()->LoginScreen()->OnLoginResponse(failed);
    }
}

void BvScreenWebLinks::OnRegisterResponse(const std::string& resultCode)
{
    if (HasRegisterScreen()) {
        MenuManager()->RegisterScreen()->OnRegisterResponse(resultCode);
    }
}

void BvScreenWebLinks::OnLoginUnanswered()
{
    if (HasLoginScreen()) {
        MenuManager()->LoginScreen()->OnLoginUnanswered();
    }
}

void BvScreenWebLinks::OnRegisterUnanswered()
{
    if (HasRegisterScreen()) {
        MenuManager()->RegisterScreen()->OnRegisterUnanswered();
    }
}

void BvScreenWebLinks::OnUserListUnanswered()
{
    if (HasOnlineMenu()) {
        MenuManager()->OnlineMenu()->UserList()->OnUserListUnanswered();
    }
}

bool BvScreenWebLinks::HasLevelBrowser() const
{
    const BvMenuManager* menus = MenuManager();
    return menus != nullptr && menus->LevelBrowser() != nullptr;
}

void BvScreenWebLinks::OnMapDeleted()
{
    if (HasLevelBrowser()) {
        MenuManager()->LevelBrowser()->OnMapDeleted();
    }
}

void BvScreenWebLinks::MoveSharedMapForward(bool toEnd)
{
    if (HasLevelBrowser()) {
        MenuManager()->LevelBrowser()->MoveSharedMapForward(toEnd);
    }
}

void BvScreenWebLinks::MoveSharedMapBackward(bool toFront)
{
    if (HasLevelBrowser()) {
        MenuManager()->LevelBrowser()->MoveSharedMapBackward(toFront);
    }
}

int32_t BvScreenWebLinks::BrowserLevelIndex() const
{
    const BvUiContainer* container = KaAppCommander::Game()->UiContainer();
    const BvMenuManager* menus = container != nullptr ? container->MenuManager() : nullptr;
    const BvLevelBrowser* browser = menus != nullptr ? menus->LevelBrowser() : nullptr;
    return browser != nullptr ? browser->LevelIndex() : 0;
}

void BvScreenWebLinks::ShowPopup(const std::string& dialogId, BvLine message, BvLine title)
{
    const BvGameLinks* coordinator = KaAppCommander::Game();
    BvPopup* popup = coordinator->Popup();
    const BvTranslationTable* translations = coordinator->Translations();
    if (popup == nullptr || translations == nullptr) {
        return;
    }
    const std::string titleText = title != BvLine::None ? translations->GetTranslation(title) : std::string();
    popup->Show(BvPopup::Notice, false, 0, dialogId, translations->GetTranslation(message), titleText);
}
