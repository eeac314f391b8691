/*
 * Draws the menus' backdrop each frame and runs the current screen over it, found by id in a table
 * that also says when its object is made. Each slot holds the object in use and, apart from it,
 * the one the manager owns, so an object can be lent without passing ownership. Makers fill the
 * slots at the start, at the first visit or at each opening; OpenScreen applies that rule and then
 * switches the current id. The main menu is a lent screen whose buttons are recognised by their
 * label, and an active popup takes its input away.
 */
#include "Menus/BvMenuManager.h"

#include "App/KeAssert.h"
#include "Audio/KeAudioManager.h"
#include "Core/BvAppState.h"
#include "Core/BvGameLinks.h"
#include "Core/BvGameMode.h"
#include "Core/BvInputActions.h"
#include "Core/BvLine.h"
#include "Core/BvMenuStyles.h"
#include "Core/BvOptions.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenId.h"
#include "Core/BvScreenPointer.h"
#include "Core/BvSession.h"
#include "Environment/BvMapSprites.h"
#include "Environment/CoreEnvironmentManager/BvBlockSize.h"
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
#include "Menus/BvLevelBrowser.h"
#include "Menus/BvMenuBackground.h"
#include "Menus/BvMenuScreenMakers.h"
#include "Menus/BvOptionsScreen.h"
#include "Menus/BvPartyMenu.h"
#include "Menus/BvSplashScreen.h"
#include "Menus/BvTextScreen.h"
#include "Menus/BvTourEditor.h"
#include "Menus/BvUpdateDownload.h"
#include "Screen/Surface/KeImage.h"
#include "Text/KeText.h"
#include "Text/KeTextStyle.h"

namespace {

// Top to bottom.
constexpr BvLine kButtonOrder[] = {BvLine::Play,      BvLine::RandomLevels, BvLine::Party,   BvLine::Online,
                                   BvLine::Character, BvLine::Options,      BvLine::Credits, BvLine::Quit};

// The cast is unchecked: the slot's object must really be of the type asked for. A null object
// stays null.
template <typename Screen>
Screen* As(BvMenuScreen* screen)
{
    return static_cast<Screen*>(screen);
}
} // namespace

// clang-format off
const BvMenuManager::Row BvMenuManager::kTable[kScreenCount] = {
    {BvScreenSplash,          Lifetime::Lent,              true},
    {BvScreenMainMenu,        Lifetime::Lent,              true},
    {BvScreenLevelBrowser,    Lifetime::MadeAtStart,       false},
    {BvScreenTourEditor,      Lifetime::MadeAtStart,       false},
    {BvScreenLogin,           Lifetime::MadeOnFirstVisit,  false},
    {BvScreenRegister,        Lifetime::MadeOnFirstVisit,  false},
    {BvScreenRules,           Lifetime::MadeOnFirstVisit,  false},
    {BvScreenOnlineMenu,      Lifetime::MadeAtStart,       false},
    {BvScreenParty,           Lifetime::OpenedAgainLater,  false},
    {BvScreenPartyResults,    Lifetime::MadeOnFirstVisit,  false},
    {BvScreenHighscores,      Lifetime::Lent,              false},
    {BvScreenCharacterSelect, Lifetime::OpenedAgainLater,  false},
    {BvScreenOptions,         Lifetime::MadeAtEachOpening, false},
    {BvScreenCredits,         Lifetime::MadeOnFirstVisit,  false},
};
// clang-format on

BvMenuManager::BvMenuManager(BvGameLinks& game, const BvMenuDevices& devices, const BvScreenMakers& makers)
    : m_game(game), m_menu(devices.input, devices.audio), m_devices(devices),
      m_arrows(game, devices.target, devices.input)
{
    m_currentScreen = BvScreenMainMenu;
    m_downloadError.clear();
    // Before Init, which already calls the makers of the screens made at the start.
    TakeMakers(makers);
    Init();
}

// The menus' own makers, then those handed in: a row takes one maker at
// most, and a lent row none.
void BvMenuManager::TakeMakers(const BvScreenMakers& makers)
{
    const BvScreenMakers own = MenuScreenMakers();
    for (const BvScreenMakers* list : {&own, &makers}) {
        for (const BvScreenMakers::Row& row : list->rows) {
            // A second maker for the same row would silently replace the first, and a lent row's
            // object comes from Lend, so both are refused here.
            KE_ASSERT(HasRow(row.screen) && m_makers[row.screen] == nullptr &&
                      kTable[row.screen].lifetime != Lifetime::Lent);
            m_makers[row.screen] = row.make;
        }
    }
    // The factory receives the manager before Init has made its screens, so it can keep the
    // reference but must not expect a screen yet. Without a factory a plain BvOnlineViewLinks is
    // used.
    m_onlineLinks = makers.onlineLinks != nullptr ? makers.onlineLinks(*this) : std::make_unique<BvOnlineViewLinks>();
}

BvMenuManager::~BvMenuManager() = default;

void BvMenuManager::Init()
{
    m_mouseMode = false;
    m_updateAvailable = false;
    m_updateRequired = false;
    m_lastMouseX = BvScreenPointer::kNoMouse;
    m_lastMouseY = BvScreenPointer::kNoMouse;
    BuildMainMenu();
    m_currentScreen = BvScreenMainMenu;
    Lend(BvScreenMainMenu, m_mainMenu);
    for (size_t i = 0; i < kScreenCount; ++i) {
        // The rows are looked up with the screen id as the index, so row i must describe screen i.
        // A new id needs its row at the same position.
        KE_ASSERT(kTable[i].screen == static_cast<int32_t>(i));
    }
    for (const Row& row : kTable) {
        // The button actions use the level browser and the tour editor without a null check, and
        // rely on their being made here.
        if (row.lifetime == Lifetime::MadeAtStart) {
            Make(row.screen);
        }
    }
    const KeSurface& target = *m_devices.target;
    // The environment and its sprites must exist by now. The tile is copied into the pattern, so
    // the background keeps no reference to it.
    m_background = std::make_unique<BvMenuBackground>(target.Width(), target.Height(),
                                                      *m_game.Environment()->Sprites().Background(kSmallBlockSize));
}

void BvMenuManager::BuildMainMenu()
{
    m_logo = std::make_unique<KeImage>(nullptr, 0, 0, nullptr, "Assets/Logo.png");
    m_buttonStyle = MakeMenuButtonStyle(400, 60, -30.0f);
    m_textStyle = MakeWhiteTextStyle(4, 3, 2);
    // The list gets bare pointers to the two styles, which stay owned by the manager.
    auto list = std::make_unique<KeButtonList>(m_devices.target, m_buttonStyle.get(), m_textStyle.get());
    list->SetVerticalAlign(KeButtonList::AlignBottom);
    list->SetSpacing(2);
    for (const BvLine line : kButtonOrder) {
        // ChooseButton finds a button again by this text, so both must take it from the same line.
        list->AddButton(nullptr, nullptr, LineText(line));
    }
    list->Finalize();
    list->Select(0);
    m_menu.SetList(std::move(list));
}

// ---- The frame

void BvMenuManager::Run()
{
    // A failed download leaves its text during a frame, and the next frame shows it here. It is
    // cleared at once so that the notice appears a single time.
    if (!m_downloadError.empty()) {
        ThePopup()->Show(BvPopup::Notice, false, 0, "", m_downloadError, "");
        m_downloadError.clear();
    }
    KeSurface& target = *m_devices.target;
    m_background->DrawPattern(target);
    // With the animation off the blocks are neither moved nor drawn, but they are kept and go on
    // from there when it is turned on again.
    if (m_game.Options()->AnimatedBackground()) {
        const bool collapseKey = m_devices.input != nullptr && m_devices.input->WasPressed(KeKey::F12);
        m_background->Step(target, m_game.FrameTime(), collapseKey);
    }
    // Under the results the coordinator runs the highscores screen over the background.
    if (m_game.AppState() == BvAppStateResults) {
        return;
    }
    RunScreen(m_currentScreen);
}

// Any other id shows the background alone.
void BvMenuManager::RunScreen(BvScreenId screen)
{
    // The id is checked first because it indexes the table. The main menu has shownWithoutUi set
    // and so still runs with the UI hidden, to draw its logo.
    if (!HasRow(screen) || (!kTable[screen].shownWithoutUi && !m_game.Options()->ShowUi())) {
        return;
    }
    if (BvMenuScreen* object = Made(screen)) {
        object->Run();
    }
}

// The login screen answers the update popup itself; once logged in, the
// online menu takes over in the same frame.
bool BvMenuManager::HandOverLogin()
{
    if (m_updateRequired) {
        ThePopup()->Show(BvPopup::Question, true, 0, kUpdateDialog, LineText(BvLine::UpdateRequired),
                         LineText(BvLine::Notice));
        // Cleared once shown, or the question would come back in every frame.
        m_updateRequired = false;
    }
    if (ThePopup()->IsActive()) {
        // With a popup active this call only looks for a confirmed update. While the login screen
        // is current it leaves the popup's own input handling alone, as that screen does it.
        HandleMainMenuInput();
    }
    if (m_game.Session().loggedIn) {
        // Set without OpenScreen, as the online menu's object is one of those made at the start.
        m_currentScreen = BvScreenOnlineMenu;
        RunScreen(BvScreenOnlineMenu);
        return true;
    }
    return false;
}

// ---- The table's slots

void BvMenuManager::Lend(BvScreenId screen, BvMenuScreen& object)
{
    KE_ASSERT(HasRow(screen) && kTable[screen].lifetime == Lifetime::Lent);
    m_slots[screen].object = &object;
}

// A null object ends the loan and puts the manager's own screen back in use. For a lent row, which
// owns nothing, it empties the slot.
void BvMenuManager::LendForTests(BvScreenId screen, BvMenuScreen* object)
{
    KE_ASSERT(HasRow(screen));
    Slot& slot = m_slots[screen];
    slot.object = object != nullptr ? object : slot.owned.get();
}

// Looks up without making anything, so a screen made on its first visit is null until then.
BvMenuScreen* BvMenuManager::Object(BvScreenId screen) const
{
    return HasRow(screen) ? m_slots[screen].object : nullptr;
}

// Makes the screen if its slot is empty and it has a maker; a lent screen that was never lent
// stays null.
BvMenuScreen* BvMenuManager::Made(BvScreenId screen)
{
    if (HasRow(screen) && m_slots[screen].object == nullptr && m_makers[screen] != nullptr) {
        Make(screen);
    }
    return Object(screen);
}

void BvMenuManager::Make(BvScreenId screen)
{
    Slot& slot = m_slots[screen];
    // The old screen is destroyed before the maker runs, so two never exist side by side, and a
    // maker that looks up its own slot finds null, not a dangling pointer.
    slot.object = nullptr;
    slot.owned.reset();
    if (m_makers[screen] != nullptr) {
        slot.owned = m_makers[screen](*this, m_devices);
    }
    slot.object = slot.owned.get();
}

// The party screen, for example, is made at its first opening, while later ones call Open on the
// same object. The options screen is a new object each time.
void BvMenuManager::OpenScreen(BvScreenId screen)
{
    KE_ASSERT(HasRow(screen));
    const Lifetime lifetime = kTable[screen].lifetime;
    if (lifetime == Lifetime::MadeAtEachOpening) {
        // A new screen shows the state as saved, not as the last visit left it.
        Make(screen);
    } else if (lifetime == Lifetime::OpenedAgainLater && Object(screen) != nullptr) {
        Object(screen)->Open();
    } else {
        Made(screen);
    }
    // Switched last: while the maker or Open runs, the current screen is still the one being left.
    m_currentScreen = screen;
}

BvLevelBrowser* BvMenuManager::LevelBrowser() const
{
    return As<BvLevelBrowser>(Object(BvScreenLevelBrowser));
}

// The browser the manager made itself, even while another is lent in its place.
BvLevelBrowser* BvMenuManager::OwnLevelBrowser() const
{
    return As<BvLevelBrowser>(m_slots[BvScreenLevelBrowser].owned.get());
}

BvTourEditor* BvMenuManager::TourEditor() const
{
    return As<BvTourEditor>(Object(BvScreenTourEditor));
}

BvTextScreen* BvMenuManager::Credits() const
{
    return As<BvTextScreen>(Object(BvScreenCredits));
}

BvCharacterSelectScreen* BvMenuManager::CharacterSelect() const
{
    return As<BvCharacterSelectScreen>(Object(BvScreenCharacterSelect));
}

BvOptionsScreen* BvMenuManager::OptionsScreen() const
{
    return As<BvOptionsScreen>(Object(BvScreenOptions));
}

BvPartyResultsManager* BvMenuManager::PartyResults() const
{
    return As<BvPartyResultsManager>(Object(BvScreenPartyResults));
}

BvTextScreen* BvMenuManager::RulesScreen() const
{
    return As<BvTextScreen>(Object(BvScreenRules));
}

// Makes the menu if needed. The reference is valid only if the party row has a maker or a lent
// object.
BvPartyMenu& BvMenuManager::PartyMenu()
{
    return *As<BvPartyMenu>(Made(BvScreenParty));
}

// ---- The main menu

void BvMenuManager::RunMainMenu()
{
    if (m_updateAvailable) {
        ThePopup()->Show(BvPopup::Question, true, 0, kUpdateDialog, LineText(BvLine::UpdateAvailable),
                         LineText(BvLine::Notice));
        m_updateAvailable = false;
    }
    KeSurface& target = *m_devices.target;
    target.BlitKeyed(*m_logo, target.Width() / 2 - m_logo->Width() / 2, 30, false, KeSurface::KeyColor);
    // Checked after the logo is drawn, so hiding the UI takes away the buttons, the popup and the
    // input but not the logo.
    if (!m_game.Options()->ShowUi()) {
        return;
    }
    m_menu.List()->UpdateAndDraw(m_devices.screen, m_devices.audio, false);
    // Drawn after the buttons so that it lies over them.
    if (ThePopup()->IsActive()) {
        ThePopup()->Draw();
    }
    HandleMainMenuInput();
}

// ---- Main-menu input

void BvMenuManager::HandleMainMenuInput()
{
    BvPopup& popup = *ThePopup();
    if (popup.IsActive()) {
        // Other popups can have the same confirm button, so the dialog's id must match too before
        // a download starts.
        if (popup.Buttons().WasItemChosen(LineText(BvLine::Confirm)) && popup.DialogId() == kUpdateDialog) {
            DownloadUpdate();
        }
        if (m_currentScreen != BvScreenLogin) {
            popup.HandleInput();
        }
        // The menu underneath gets no input while the popup is up, not even in the frame in which
        // it is answered.
        return;
    }
    ChooseButton();
    Navigate();
    TrackMouse();
}

// The first button chosen is acted on; the others are not asked in that frame.
void BvMenuManager::ChooseButton()
{
    // An action of the manager's, or else the screen that the button opens.
    struct Choice {
        BvLine line;
        void (*action)(BvMenuManager& menus);
        // Read only when there is no action.
        BvScreenId screen;
    };
    static constexpr Choice kChoices[] = {
        {BvLine::Play, [](BvMenuManager& menus) { menus.StartTourPlay(); }, BvScreenLevelBrowser},
        {BvLine::RandomLevels, [](BvMenuManager& menus) { menus.StartRandomLevels(); }, BvScreenLevelBrowser},
        {BvLine::Online, [](BvMenuManager& menus) { menus.OpenOnline(); }, BvScreenLogin},
        {BvLine::Party, [](BvMenuManager& menus) { menus.OpenParty(); }, BvScreenParty},
        {BvLine::Character, nullptr, BvScreenCharacterSelect},
        {BvLine::Options, nullptr, BvScreenOptions},
        {BvLine::Credits, nullptr, BvScreenCredits},
    };
    for (const Choice& choice : kChoices) {
        if (m_menu.WasItemChosen(LineText(choice.line))) {
            if (choice.action != nullptr) {
                choice.action(*this);
            } else {
                OpenScreen(choice.screen);
            }
            return;
        }
    }
    if (m_menu.WasItemChosen(LineText(BvLine::Quit))) {
        Quit();
    }
}

void BvMenuManager::Navigate()
{
    // One key counts per frame, up before down before back.
    const BvInputActions* actions = m_game.InputActions();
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
    // Reached only after a key was used: the pointer then has to move again before it selects.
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
    // Where the window's change put the pointer it rests; nothing moved.
    if (m_devices.input->PointerRebased()) {
        m_mouseMode = false;
        m_lastMouseX = x;
        m_lastMouseY = y;
        return;
    }
    // Comes before the movement check, so the selection follows from the next frame: a move from
    // (100, 100) to (110, 100) turns the mode on now, and the list hears of the position one frame
    // later.
    if (m_mouseMode) {
        m_menu.List()->MouseMovedTo(x, y);
    }
    if ((x != m_lastMouseX || y != m_lastMouseY) &&
        !(m_lastMouseX == BvScreenPointer::kNoMouse && m_lastMouseY == BvScreenPointer::kNoMouse)) {
        m_mouseMode = true;
    }
    m_lastMouseX = x;
    m_lastMouseY = y;
}

void BvMenuManager::ResetMouse()
{
    // With both at kNoMouse, the next TrackMouse only records where the pointer is and does not
    // take it for a movement.
    m_lastMouseX = BvScreenPointer::kNoMouse;
    m_lastMouseY = BvScreenPointer::kNoMouse;
    m_mouseMode = false;
    m_menu.List()->MouseMovedTo(0.0f, 0.0f);
}

// Blocks the frame until the download has ended; on success the game closes
// at the end of it and the installer runs on its own.
void BvMenuManager::DownloadUpdate()
{
    // The offer was answered: the hold shows the menu's backdrop and logo,
    // not the popup's buttons, which take no input meanwhile.
    const auto holdScreen = [this](KeSurface& target) {
        m_background->DrawPattern(target);
        target.BlitKeyed(*m_logo, target.Width() / 2 - m_logo->Width() / 2, 30, false, KeSurface::KeyColor);
    };
    // On failure the error text is left in m_downloadError, which Run shows as a notice.
    if (BvUpdateDownload::DownloadAndStart(
            m_downloadError, {.screen = m_devices.screen, .frameTime = m_game.FrameTime(), .draw = holdScreen},
            [this] { return m_game.QuitRequestedNow(); })) {
        Quit();
    }
}

// ---- The buttons' actions

// The registration is made with the login, so that the web-service client's
// replies find both.
void BvMenuManager::OpenOnline()
{
    OpenScreen(BvScreenLogin);
    // Only makes the registration screen; the login stays the current one.
    Made(BvScreenRegister);
}

void BvMenuManager::OpenParty()
{
    m_game.Session().gameMode = BvGameModeParty;
    LevelBrowser()->RefreshHeading(false);
    // The browser's ResetMouse also refreshes its previews, so its current level is loaded again
    // here.
    LevelBrowser()->ResetMouse();
    OpenScreen(BvScreenParty);
}

void BvMenuManager::Quit() const
{
    m_game.RequestQuit();
}

// ---- Launchers and screens for others

void BvMenuManager::ShowPartyResults()
{
    // Makes the results screen if needed and updates its title, but does not switch to it.
    As<BvPartyResultsManager>(Made(BvScreenPartyResults))->UpdateTitle();
}

void BvMenuManager::StartTourPlay()
{
    BvGameLinks& game = m_game;
    // The reset below must not lead back into the editor.
    if (OvGameplayManager* gameplay = game.Gameplay()) {
        gameplay->SetStartedFromEditor(false);
    }
    game.ResetGame();
    m_currentScreen = BvScreenLevelBrowser;
    game.Session().gameMode = BvGameModeNormal;
    LevelBrowser()->RefreshHeading(false);
    LevelBrowser()->RefreshTitle();
    // The action menu's edit item follows the level the previews load.
    LevelBrowser()->ResetMouse();
    // The level is loaded by the ResetMouse above, so the menu is built for the right one. The
    // refresh after it then sets the edit and scores items of the new menu.
    LevelBrowser()->BuildActionMenu();
    LevelBrowser()->RefreshPreviews();
    TourEditor()->RefreshTitle();
}

void BvMenuManager::StartRandomLevels() const
{
    BvGameLinks& game = m_game;
    BvSession& session = game.Session();
    session.gameMode = BvGameModeRandomLevels;
    // Cleared before StartSession, so that a new run does not carry on with the time and the count
    // of the last one.
    session.carriedRaceTime = 0;
    session.randomLevelsFinished = 0;
    LevelBrowser()->RefreshHeading(false);
    LevelBrowser()->ResetMouse();
    TourEditor()->RefreshTitle();
    LevelBrowser()->StartSession(false);
    if (KeAudioManager* audio = m_devices.audio) {
        // The old voice must be stopped before its handle is overwritten below. Stopping by name
        // also ends a copy that the session holds no handle for, so the music does not play twice.
        audio->Stop(session.musicVoice);
        audio->StopByName("MusicInGame");
        session.musicVoice = audio->Play("MusicInGame", {.loop = true});
    }
    game.Environment()->SetCameraZoom(OvEnvironmentManager::kIntroZoom);
}

// Removes all blocks and ends a collapse under way; the tile pattern stays.
void BvMenuManager::ClearBackground()
{
    m_background->Clear();
}

// ---- Helpers
