#include "Online/BvOnlineMenu.h"

#include "Core/BvAppState.h"
#include "Core/BvGameLinks.h"
#include "Core/BvInputActions.h"
#include "Core/BvLine.h"
#include "Core/BvMenuStyles.h"
#include "Core/BvOptions.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenId.h"
#include "Forms/KeButton.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeButtonStyle.h"
#include "Input/KeInput.h"
#include "Menus/BvLevelBrowser.h"
#include "Menus/BvMenuManager.h"
#include "Online/BvAccountForm.h"
#include "Online/BvAltUserListScreen.h"
#include "Online/BvLoginScreen.h"
#include "Online/BvOnlineScreens.h"
#include "Online/BvUserListScreen.h"
#include "Screen/KeColours.h"
#include "Screen/Surface/KeSurface.h"
#include "Text/KeText.h"
#include "Text/KeTextStyle.h"
#include "Web/BvNetworkManager.h"

#include <string>

BvOnlineMenu::BvOnlineMenu(BvMenuManager* owner, const BvMenuDevices& devices)
    : m_menu(devices.input, devices.audio), m_owner(owner), m_devices(devices)
{
    Init();
}

BvOnlineMenu::~BvOnlineMenu() = default;

void BvOnlineMenu::Init()
{
    m_pointer.Forget();
    m_heading = std::make_unique<KeText>(
        kWhite, KeTextLook{.size = 6, .weight = 4, .letterSpacing = 2, .mixedCase = true}, LineText(BvLine::Online));
    m_subheading = std::make_unique<KeText>(
        kWhite, KeTextLook{.size = 4, .weight = 3, .letterSpacing = 2, .mixedCase = true}, LineText(BvLine::Menu));
    m_buttonStyle = MakeMenuButtonStyle(400, 60, -30.0f);
    m_buttonLabelStyle = MakeWhiteTextStyle(4, 3, 2);
    auto list = std::make_unique<KeButtonList>(m_devices.target, m_buttonStyle.get(), m_buttonLabelStyle.get());
    list->SetVerticalAlign(KeButtonList::AlignBottom);
    list->SetHorizontalAlign(KeButtonList::AlignCentre);
    list->SetSpacing(2);
    list->AddButton(nullptr, nullptr, LineText(BvLine::SharedLevels));
    list->AddButton(nullptr, nullptr, LineText(BvLine::MoreLists))->SetEnabled(false);
    list->AddButton(nullptr, nullptr, LineText(BvLine::ComingSoon))->SetEnabled(false);
    list->AddButton(nullptr, nullptr, LineText(BvLine::LogOut));
    list->AddButton(nullptr, nullptr, LineText(BvLine::Back));
    list->Finalize();
    // Always active: the selected item shows its frame and takes Return.
    list->SetActive(true);
    list->Select(0);
    m_menu.SetList(std::move(list));
    m_view = BvOnlineViewMenu;
    m_userList = std::make_unique<BvUserListScreen>(*m_owner, m_devices);
    m_altUserList = std::make_unique<BvAltUserListScreen>(*m_owner, m_devices);
}

// ---- The frame

void BvOnlineMenu::Run()
{
    BvGameLinks& game = m_owner->RunningGame();
    if (game.AppState() == BvAppStateResults || !game.Options()->ShowUi()) {
        return;
    }
    switch (m_view) {
    case BvOnlineViewMenu:
        Draw();
        Update();
        break;
    case BvOnlineViewUserList: m_userList->Run(); break;
    case BvOnlineViewAltUserList: m_altUserList->Run(); break;
    case BvOnlineViewSharedMaps:
    case BvOnlineViewUploadChoice:
        if (m_owner->LevelBrowser() != nullptr) {
            m_owner->LevelBrowser()->Run();
        }
        break;
    default: break;
    }
}

void BvOnlineMenu::Draw()
{
    KeSurface& target = *m_devices.target;
    target.MultiplyAll(0.15f);
    // In mixed case like the titles, so that lower-case letters get their own outline.
    BlitCentredOutlined(target, *m_heading, 30, true);
    BlitCentredOutlined(target, *m_subheading, 70, true);
    const BvNetworkManager* client = m_owner->WebClient();
    const std::string status = LineText(BvLine::LoggedInAs) + ": " + (client != nullptr ? client->GetUsername() : "");
    // In mixed case, as the user list draws the same line: a name in lower
    // case would otherwise show as nothing.
    const int32_t y = target.Height() - 20;
    target.DrawTextEx(kBlack, 10, y, {.size = 2, .weight = 3, .letterSpacing = 1}, true, status);
    target.DrawTextEx(kWhite, 10, y, {.size = 2, .weight = 2, .letterSpacing = 2}, true, status);
    m_menu.List()->UpdateAndDraw(m_devices.screen, m_devices.audio, false);
    if (ThePopup()->IsActive()) {
        ThePopup()->Draw();
    }
}

void BvOnlineMenu::Update()
{
    if (ThePopup()->IsActive()) {
        ThePopup()->HandleInput();
        return;
    }
    ChooseItem();
    const BvInputActions* actions = m_owner->RunningGame().InputActions();
    KeButtonList& list = *m_menu.List();
    if (actions != nullptr && actions->Up()) {
        list.SelectPrevious();
        m_pointer.EndMouseMode();
    } else if (actions != nullptr && actions->Down()) {
        list.SelectNext();
        m_pointer.EndMouseMode();
    }
    m_pointer.Track(list, m_devices.input);
}

// The first item chosen acts; the disabled ones never report a choice.
bool BvOnlineMenu::ChooseItem()
{
    const BvInputActions* actions = m_owner->RunningGame().InputActions();
    if (m_menu.WasItemChosen(LineText(BvLine::MoreLists))) {
        m_altUserList->Refresh();
        m_view = BvOnlineViewAltUserList;
    } else if (m_menu.WasItemChosen(LineText(BvLine::SharedLevels))) {
        m_userList->Refresh();
        m_view = BvOnlineViewUserList;
    } else if (m_menu.WasItemChosen(LineText(BvLine::LogOut))) {
        LogOut();
    } else if (m_menu.WasItemChosen(LineText(BvLine::Back)) || (actions != nullptr && actions->Back())) {
        // The player stays logged in: the online button leads straight back.
        m_owner->ResetMouse();
        m_owner->SetCurrentScreen(BvScreenMainMenu);
    } else {
        return false;
    }
    return true;
}

// Nothing is sent: the log-out only forgets. The session, the user id and
// the passwords held in memory go with it, so that nothing of the account
// outlives it; the options keep what the player chose to remember.
void BvOnlineMenu::LogOut()
{
    m_owner->ResetMouse();
    m_owner->SetCurrentScreen(BvScreenMainMenu);
    if (BvLoginScreen* login = LoginScreenOf(*m_owner)) {
        login->ResetForLogout();
    }
    if (BvNetworkManager* client = m_owner->WebClient()) {
        client->ForgetLogin();
    } else {
        m_owner->RunningGame().Session().ClearLogin();
    }
}
