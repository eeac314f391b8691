#include "Menus/BvMenuManager.h"

#include "Audio/KeAudioManager.h"
#include "Core/BvAppState.h"
#include "Core/BvCoordinator.h"
#include "Core/BvGameMode.h"
#include "Core/BvInputActions.h"
#include "Core/BvLine.h"
#include "Core/BvOptions.h"
#include "Core/BvPopup.h"
#include "Core/KaApp.h"
#include "Core/KaAppCommander.h"
#include "Environment/BvMapSprites.h"
#include "Environment/OvEnvironmentManager.h"
#include "Forms/KeButton.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeButtonStyle.h"
#include "Gameplay/BvHighscoresManager.h"
#include "Gameplay/BvPartyResultsManager.h"
#include "Gameplay/OvGameplayManager.h"
#include "Input/KeInput.h"
#include "Input/KeKey.h"
#include "Menus/BvCharacterSelectScreen.h"
#include "Menus/BvCreditsScreen.h"
#include "Menus/BvLevelBrowser.h"
#include "Menus/BvMenuBackground.h"
#include "Menus/BvMenuStyles.h"
#include "Menus/BvOptionsScreen.h"
#include "Menus/BvPartyMenu.h"
#include "Menus/BvScreenId.h"
#include "Menus/BvSplashScreen.h"
#include "Menus/BvTourEditor.h"
#include "Menus/BvUiContainer.h"
#include "Menus/BvUpdateDownload.h"
#include "Online/BvLoginScreen.h"
#include "Online/BvOnlineMenu.h"
#include "Online/BvRegisterScreen.h"
#include "Online/BvRulesScreen.h"
#include "Screen/Surface/KeImage.h"
#include "Text/KeText.h"
#include "Text/KeTextStyle.h"

namespace {
// Top to bottom.
constexpr BvLine kButtonOrder[] = {BvLine::Play,      BvLine::RandomLevels, BvLine::Party,   BvLine::Online,
                                   BvLine::Character, BvLine::Options,      BvLine::Credits, BvLine::Quit};

constexpr float kIntroZoom = 7.0f;
constexpr float kNoMouse = -1.0f;
} // namespace

BvMenuManager::BvMenuManager() : BvMenuManager(BvMenuDevices::Application()) {}

BvMenuManager::BvMenuManager(const BvMenuDevices& devices)
    : m_menu(devices.input, devices.audio), m_devices(devices), m_arrows(devices.target, devices.input)
{
    m_currentScreen = BvScreenMainMenu;
    m_downloadError.clear();
    Init();
}

BvMenuManager::~BvMenuManager() = default;

void BvMenuManager::Init()
{
    m_mouseMode = false;
    m_updateAvailable = false;
    m_updateRequired = false;
    m_lastMouseX = kNoMouse;
    m_lastMouseY = kNoMouse;
    BuildMainMenu();
    m_currentScreen = BvScreenMainMenu;
    m_levelBrowser = std::make_unique<BvLevelBrowser>(m_devices);
    m_onlineMenu = std::make_unique<BvOnlineMenu>(this, m_devices);
    m_tourEditor = std::make_unique<BvTourEditor>(this, m_devices);
    m_tourEditor->Init();
    const KeSurface& target = *m_devices.target;
    m_background = std::make_unique<BvMenuBackground>(target.Width(), target.Height(),
                                                      *KaAppCommander::C()->Environment()->Sprites().Background(32));
}

void BvMenuManager::BuildMainMenu()
{
    m_logo = std::make_unique<KeImage>(nullptr, 0, 0, nullptr, "Assets/Logo.png");
    m_buttonStyle = MakeMenuButtonStyle(400, 60, -30.0f);
    m_textStyle = MakeWhiteTextStyle(4, 3, 2);
    auto list = std::make_unique<KeButtonList>(m_devices.target, m_buttonStyle.get(), m_textStyle.get());
    list->SetVerticalAlign(KeButtonList::AlignBottom);
    list->SetSpacing(2);
    for (const BvLine line : kButtonOrder) {
        list->AddButton(nullptr, nullptr, LineText(line));
    }
    list->Finalize();
    list->Select(0);
    m_menu.SetList(std::move(list));
}

// ---- The frame

void BvMenuManager::Run()
{
    if (!m_downloadError.empty()) {
        Popup().Show(BvPopup::Notice, false, 0, "", m_downloadError, "");
        m_downloadError.clear();
    }
    KeSurface& target = *m_devices.target;
    m_background->DrawPattern(target);
    if (KaAppCommander::C()->Options()->AnimatedBackground()) {
        const bool collapseKey = m_devices.input != nullptr && m_devices.input->WasPressed(KeKey::F12);
        m_background->Step(target, BvMenuDevices::FrameTime(), collapseKey);
    }
    // Under the results the coordinator runs the highscores screen over the background.
    const KaApp* app = KaAppCommander::C()->App();
    if (app != nullptr && app->AppState() == BvAppStateResults) {
        return;
    }
    switch (m_currentScreen) {
    case BvScreenSplash: KaAppCommander::C()->UiContainer()->Splash()->Run(); break;
    case BvScreenMainMenu: RunMainMenu(); break;
    default:
        if (KaAppCommander::C()->Options()->ShowUi()) {
            RunScreen(m_currentScreen);
        }
        break;
    }
}

void BvMenuManager::RunScreen(BvScreenId screen)
{
    switch (screen) {
    case BvScreenLevelBrowser: m_levelBrowser->Run(); break;
    case BvScreenTourEditor: m_tourEditor->Run(); break;
    case BvScreenHighscores: KaAppCommander::C()->UiContainer()->Highscores()->Update(); break;
    case BvScreenLogin: RunLogin(); break;
    case BvScreenRegister:
        if (m_register) {
            m_register->Run();
        }
        break;
    case BvScreenRules: RunRules(); break;
    case BvScreenOnlineMenu: m_onlineMenu->Run(); break;
    case BvScreenParty: PartyMenu().Run(); break;
    case BvScreenPartyResults:
        if (m_partyResults) {
            m_partyResults->Update();
        }
        break;
    case BvScreenCredits:
        if (m_credits) {
            m_credits->Run();
        }
        break;
    case BvScreenCharacterSelect: m_characterSelect->Run(); break;
    case BvScreenOptions: m_options->Run(); break;
    default: break;
    }
}

// The login screen answers the update popup itself; once logged in, the
// online menu takes over in the same frame.
void BvMenuManager::RunLogin()
{
    if (m_updateRequired) {
        Popup().Show(BvPopup::Question, true, 0, kUpdateDialog, LineText(BvLine::UpdateRequired),
                     LineText(BvLine::Notice));
        m_updateRequired = false;
    }
    if (Popup().IsActive()) {
        HandleMainMenuInput();
    }
    if (KaAppCommander::C()->LoggedIn()) {
        m_currentScreen = BvScreenOnlineMenu;
        RunScreen(BvScreenOnlineMenu);
        return;
    }
    if (m_login) {
        m_login->Run();
    }
}

void BvMenuManager::RunRules()
{
    if (!m_rules) {
        m_rules = std::make_unique<BvRulesScreen>(this, m_devices);
    }
    m_rules->Run();
}

void BvMenuManager::RunMainMenu()
{
    if (m_updateAvailable) {
        Popup().Show(BvPopup::Question, true, 0, kUpdateDialog, LineText(BvLine::UpdateAvailable),
                     LineText(BvLine::Notice));
        m_updateAvailable = false;
    }
    KeSurface& target = *m_devices.target;
    target.BlitKeyed(*m_logo, target.Width() / 2 - m_logo->Width() / 2, 30, false, KeSurface::KeyColor);
    if (!KaAppCommander::C()->Options()->ShowUi()) {
        return;
    }
    m_menu.List()->UpdateAndDraw(m_devices.screen, m_devices.audio, false);
    if (Popup().IsActive()) {
        Popup().Draw();
    }
    HandleMainMenuInput();
}

// ---- Main-menu input

void BvMenuManager::HandleMainMenuInput()
{
    BvPopup& popup = Popup();
    if (popup.IsActive()) {
        if (popup.Buttons().WasItemChosen(LineText(BvLine::Confirm)) && popup.DialogId() == kUpdateDialog) {
            DownloadUpdate();
        }
        if (m_currentScreen != BvScreenLogin) {
            popup.HandleInput();
        }
        return;
    }
    ChooseButton();
    Navigate();
    TrackMouse();
}

// The first button chosen is acted on; the others are not asked in that frame.
void BvMenuManager::ChooseButton()
{
    struct Choice {
        BvLine line;
        void (BvMenuManager::*action)();
    };
    static constexpr Choice kChoices[] = {
        {BvLine::Play, &BvMenuManager::StartTourPlay},
        {BvLine::RandomLevels, &BvMenuManager::StartRandomLevels},
        {BvLine::Online, &BvMenuManager::OpenOnline},
        {BvLine::Party, &BvMenuManager::OpenParty},
        {BvLine::Character, &BvMenuManager::OpenCharacterSelect},
        {BvLine::Options, &BvMenuManager::OpenOptions},
        {BvLine::Credits, &BvMenuManager::OpenCredits},
    };
    for (const Choice& choice : kChoices) {
        if (m_menu.WasItemChosen(LineText(choice.line))) {
            (this->*choice.action)();
            return;
        }
    }
    if (m_menu.WasItemChosen(LineText(BvLine::Quit))) {
        Quit();
    }
}

void BvMenuManager::Navigate()
{
    const BvInputActions* actions = KaAppCommander::C()->InputActions();
    if (actions == nullptr) {
        return;
    }
    KeButtonList& list = *m_menu.List();
    if (actions->Up()) {
        list.SelectPrevious();
    } else if (actions->Down()) {
        list.SelectNext();
    } else if (actions->Back()) {
        // Back first goes to the exit button, and quits from there.
        if (list.SelectedLabel() != KeText::UpperCase(LineText(BvLine::Quit))) {
            list.SelectLast();
        } else {
            Quit();
        }
    } else {
        return;
    }
    m_mouseMode = false;
}

// The pointer takes over from the keys once it moves; the first position
// seen after a reset is no movement.
void BvMenuManager::TrackMouse()
{
    if (m_devices.input == nullptr) {
        return;
    }
    const auto x = static_cast<float>(m_devices.input->MouseX());
    const auto y = static_cast<float>(m_devices.input->MouseY());
    if (m_mouseMode) {
        m_menu.List()->MouseMovedTo(x, y);
    }
    if ((x != m_lastMouseX || y != m_lastMouseY) && !(m_lastMouseX == kNoMouse && m_lastMouseY == kNoMouse)) {
        m_mouseMode = true;
    }
    m_lastMouseX = x;
    m_lastMouseY = y;
}

void BvMenuManager::ResetMouse()
{
    m_lastMouseX = kNoMouse;
    m_lastMouseY = kNoMouse;
    m_mouseMode = false;
    m_menu.List()->MouseMovedTo(0.0f, 0.0f);
}

// Blocks the frame until the download has ended; on success the game closes
// at the end of it and the installer runs on its own.
void BvMenuManager::DownloadUpdate()
{
    if (BvUpdateDownload::DownloadAndStart(m_downloadError)) {
        Quit();
    }
}

// ---- The buttons' actions

void BvMenuManager::OpenOnline()
{
    if (!m_login) {
        m_login = std::make_unique<BvLoginScreen>(this, m_devices);
        m_register = std::make_unique<BvRegisterScreen>(this, m_devices);
    }
    m_currentScreen = BvScreenLogin;
}

void BvMenuManager::OpenParty()
{
    KaAppCommander::C()->SetGameMode(BvGameModeParty);
    m_levelBrowser->RefreshHeading(false);
    m_levelBrowser->ResetMouse();
    PartyMenu().Reset();
    m_currentScreen = BvScreenParty;
}

void BvMenuManager::OpenCharacterSelect()
{
    if (m_characterSelect) {
        m_characterSelect->Reset();
    } else {
        m_characterSelect = std::make_unique<BvCharacterSelectScreen>(this, m_devices);
        m_characterSelect->Init();
    }
    m_currentScreen = BvScreenCharacterSelect;
}

void BvMenuManager::OpenOptions()
{
    // A new screen shows the options as saved; the old one goes first.
    m_options.reset();
    m_options = std::make_unique<BvOptionsScreen>(this, m_devices);
    m_currentScreen = BvScreenOptions;
}

void BvMenuManager::OpenCredits()
{
    if (!m_credits) {
        m_credits = std::make_unique<BvCreditsScreen>(this, m_devices);
        m_credits->Init();
    }
    m_currentScreen = BvScreenCredits;
}

void BvMenuManager::Quit() const
{
    if (KaApp* app = KaAppCommander::C()->App()) {
        app->RequestQuit();
    }
}

// ---- Launchers and screens for others

BvPartyMenu& BvMenuManager::PartyMenu()
{
    if (!m_partyMenu) {
        m_partyMenu = std::make_unique<BvPartyMenu>(this, m_devices);
    }
    return *m_partyMenu;
}

void BvMenuManager::ShowPartyResults()
{
    if (!m_partyResults) {
        m_partyResults = std::make_unique<BvPartyResultsManager>(this, m_devices);
    }
    m_partyResults->UpdateTitle();
}

void BvMenuManager::StartTourPlay()
{
    BvCoordinator* coordinator = KaAppCommander::C();
    // The reset below must not lead back into the editor.
    if (OvGameplayManager* gameplay = coordinator->Gameplay()) {
        gameplay->SetStartedFromEditor(false);
    }
    coordinator->ResetGame();
    m_currentScreen = BvScreenLevelBrowser;
    coordinator->SetGameMode(BvGameModeNormal);
    m_levelBrowser->RefreshHeading(false);
    m_levelBrowser->RefreshTitle();
    // The action menu's edit item follows the level the previews load.
    m_levelBrowser->ResetMouse();
    m_levelBrowser->BuildActionMenu();
    m_levelBrowser->RefreshPreviews();
    m_tourEditor->RefreshTitle();
}

void BvMenuManager::StartRandomLevels()
{
    BvCoordinator* coordinator = KaAppCommander::C();
    coordinator->SetGameMode(BvGameModeRandomLevels);
    coordinator->SetCarriedRaceTime(0);
    coordinator->SetRandomLevelsFinished(0);
    m_levelBrowser->RefreshHeading(false);
    m_levelBrowser->ResetMouse();
    m_tourEditor->RefreshTitle();
    m_levelBrowser->StartSession(false);
    if (KeAudioManager* audio = m_devices.audio) {
        audio->Stop(coordinator->MusicVoice());
        audio->StopByName("MusicInGame");
        coordinator->SetMusicVoice(audio->Play("MusicInGame", {.loop = true}));
    }
    coordinator->Environment()->SetCameraZoom(kIntroZoom);
}

void BvMenuManager::ClearBackground()
{
    m_background->Clear();
}

// ---- Helpers

BvPopup& BvMenuManager::Popup()
{
    return *KaAppCommander::C()->UiContainer()->Popup();
}
