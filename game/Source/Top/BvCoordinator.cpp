#include "Top/BvCoordinator.h"

#include "App/KeAssert.h"
#include "App/KeFatalHalt.h"
#include "App/KeRandom.h"
#include "App/KeUtilities.h"
#include "Audio/KeAudioManager.h"
#include "Core/BvAppState.h"
#include "Core/BvCharacterTables.h"
#include "Core/BvInputActions.h"
#include "Core/BvKeyboard.h"
#include "Core/BvLanguageList.h"
#include "Core/BvLine.h"
#include "Core/BvOptions.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenId.h"
#include "Core/BvScreenSize.h"
#include "Core/BvTranslationTable.h"
#include "Core/KaAppCommander.h"
#include "Editor/BvGameEditorRaceLinks.h"
#include "Editor/BvLevelEditor.h"
#include "Environment/BvSpriteSheet.h"
#include "Environment/CoreEnvironmentManager/BvBlockSize.h"
#include "Environment/CoreEnvironmentManager/BvGameStoreLinks.h"
#include "Environment/CoreEnvironmentManager/BvMapFiles.h"
#include "Environment/OvEnvironmentManager.h"
#include "Gameplay/BvHighscoresManager.h"
#include "Gameplay/OvGameplayManager.h"
#include "Input/KeInput.h"
#include "Menus/BvGameBrowserLinks.h"
#include "Menus/BvLevelBrowser.h"
#include "Menus/BvMenuEditorLinks.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvUiContainer.h"
#include "Network/WzSocket.h"
#include "Online/BvOnlineScreens.h"
#include "Online/BvScreenWebLinks.h"
#include "Platform/FileSystem.h"
#include "Platform/QuitSignals.h"
#include "Platform/UserFolders.h"
#include "Screen/KeColours.h"
#include "Screen/KeScreen.h"
#include "Screen/KeTexture.h"
#include "Screen/Surface/KeImage.h"
#include "Text/KeText.h"
#include "Top/BvHotKeys.h"
#include "Top/KaApp.h"
#include "Web/BvGameRaceClientLinks.h"
#include "Web/BvMultiplayerNetworkManager.h"
#include "Web/BvNetworkManager.h"

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace {
// The characters keep their hard pixel edges.
constexpr KeTextureFilter kCharacterFilter = KeTextureFilter::NearestMipmapNearest;

struct CharacterFiles {
    int32_t blockSize;
    const char* image;
    const char* sides;
};

constexpr CharacterFiles kCharacterFiles[] = {
    {kBigBlockSize, "Assets/Characters/Default.png", "Assets/Characters/Default_Sides.png"},
    {kSmallBlockSize, "Assets/Characters/Default_32.png", "Assets/Characters/Default_32_Sides.png"},
    {kThumbnailBlockSize, "Assets/Characters/Default_16.png", "Assets/Characters/Default_16_Sides.png"},
};

struct SoundFile {
    const char* name;
    const char* path;
    float volume;
};

// Every sound of the game is played by its name.
constexpr SoundFile kSoundTable[] = {
    {"Countdown", "Audio/Countdown.wav", 0.32f},
    {"Finish", "Audio/Finish.wav", 1.0f},
    {"Hit", "Audio/Hit.wav", 0.64f},
    {"Fire", "Audio/Fire.wav", 1.0f},
    {"EnemyHit", "Audio/EnemyHit.wav", 0.32f},
    {"Jump", "Audio/Jump.wav", 1.0f},
    {"RoofHit", "Audio/RoofHit.wav", 0.64f},
    {"Select", "Audio/Select.wav", 1.0f},
    {"Start", "Audio/Start.wav", 0.32f},
    {"SuperJump", "Audio/SuperJump.wav", 1.0f},
    {"SpeedUp", "Audio/SpeedUp.wav", 1.0f},
    {"FlipScreen", "Audio/FlipScreen.wav", 0.32f},
    {"OpenGates", "Audio/OpenGates.wav", 0.32f},
    {"Disabled", "Audio/Disabled.wav", 0.32f},
    {"Unlocked", "Audio/Unlocked.wav", 1.0f},
    {"UnlockedTour", "Audio/UnlockedTour.wav", 1.0f},
    {"Hurry", "Audio/Hurry.wav", 0.32f},
    {"HurryMore", "Audio/HurryMore.wav", 0.32f},
    {"Cow", "Audio/Cow.wav", 0.64f},
    {"CowHitPlayer", "Audio/CowHitPlayer.wav", 0.32f},
    {"Click", "Audio/Click.wav", 0.32f},
    {"DoubleClick", "Audio/DoubleClick.wav", 0.32f},
    {"Swap", "Audio/Swap.wav", 0.64f},
    {"LongSwap", "Audio/LongSwap.wav", 0.64f},
    {"Hover", "Audio/Hover.wav", 0.64f},
    {"Confusion", "Audio/Confusion.wav", 1.0f},
    {"MusicInGame", "Audio/Music/Suspicious.wav", 0.64f},
    {"Music", "Audio/Music/MainMenu.wav", 0.32f},
};

// Shared levels are downloaded into the cache for one run only. The path is
// built on the user data folder, which is never empty, and the deletion is
// refused for anything outside it.
void EmptyCache()
{
    const std::string cache = GetUserDataPath() + "Cache";
    DeleteDirectoryTree(cache);
    platform::MakeDirectory(cache);
}

// Every cube face of an enemy shows its own frame: a sheet needs one whole
// row of six tiles.
std::unique_ptr<BvSpriteSheet> LoadCowSheet(const std::string& path, int32_t tileSize)
{
    auto sheet = std::make_unique<BvSpriteSheet>(path, tileSize);
    sheet->RequireTiles(1, KeTexture::FrameCount);
    return sheet;
}

// Apart from these tables the coordinator and the front end free nothing by
// hand: the character tables are plain pointers that the race and the
// renderers read everywhere; the coordinator fills them at start and frees
// them at shut-down, once nothing that draws is left.
template <typename Table>
void DeleteEntries(Table& table)
{
    for (auto& entry : table) {
        for (auto* item : entry.second) {
            delete item;
        }
    }
    table.clear();
}

// The front end with the online floor's screens, on this game.
std::unique_ptr<BvUiContainer> MakeUiContainer(BvGameLinks& game, const BvMenuDevices& devices)
{
    return std::make_unique<BvUiContainer>(game, devices, OnlineScreenMakers());
}

} // namespace

BvCoordinator::BvCoordinator(KaApp* app) : m_app(app)
{
    Initialize();
}

BvCoordinator::BvCoordinator(KaApp* app, BareForTests) : m_app(app)
{
    KaAppCommander::Publish(this, this);
    // A race's level step draws the HUD.
    CreateHudTexts();
}

// A bare coordinator frees only what it made itself; what tests lent it is
// forgotten.
BvCoordinator::~BvCoordinator()
{
    if (m_initialized) {
        Shutdown();
    } else {
        ReleaseFrontEndAndManagers();
        ReleaseTextsAndClients();
    }
    KaAppCommander::Withdraw(this);
}

void BvCoordinator::Initialize()
{
    KE_ASSERT(m_app != nullptr && m_app->Screen() != nullptr && m_app->Input() != nullptr &&
              m_app->AudioManager() != nullptr);
    KeScreen* screen = m_app->Screen();
    std::printf("Initializing Coordinator.\n");
    // The screen's error suffix is the settings table's, given when it was created.
    screen->SetTitle("Blinkvale");
    KaAppCommander::Publish(this, this);
    screen->SetRenderToTexture(true);
    if (!platform::CreateUserDataFolder()) {
        const BvStartProblem problem = FolderNotMade(GetUserDataPath(), errno);
        KeFatalHalt(problem.caption, problem.text);
    }
    const bool wanted3D = LoadOptions();
    screen->SetFullscreen(m_options->Fullscreen(), m_app->Input());
    KeSeedRandom(static_cast<uint32_t>(std::time(nullptr)));
    m_languages.Own(std::make_unique<BvLanguageList>("English"));
    m_translations.Own(std::make_unique<BvTranslationTable>("Lang", m_languages->FileName()));
    ScreenWidth = screen->Width();
    ScreenHeight = screen->Height();
    LoadCharacters();
    LoadEnemies();
    m_session.partyKind = BvPartyVersus;
    CreateManagers();
    if (!screen->IsOpenGLEnabled() && wanted3D) {
        TellThat3DIsOff();
    }
    m_app->SetAppState(BvAppStateMenus);
    m_uiContainer->MenuManager()->SetCurrentScreen(BvScreenSplash);
    CreateHudTexts();
    LoadSounds();
    m_pulse.Reset();
    m_initialized = true;
    std::printf("Coordinator initialized.\n");
}

// Returns whether the player had the 3D view on before this machine was asked.
bool BvCoordinator::LoadOptions()
{
    m_options.Own(std::make_unique<BvOptions>());
    m_options->Load();
    m_options->SetOn(BvOptions::Flag::Shadows, true);
    const bool wanted3D = m_options->ThreeDChosen();
    if (!m_app->Screen()->IsOpenGLEnabled()) {
        std::printf("OpenGL Disabled.\n");
        m_options->SetOn(BvOptions::Flag::ThreeD, false);
        m_options->Save();
    }
    return wanted3D;
}

void BvCoordinator::LoadCharacters()
{
    for (const CharacterFiles& files : kCharacterFiles) {
        KeTexture* texture = LoadCharacterSprites(files.blockSize, files.image, false);
        LoadCharacterSideSprites(texture, files.sides, 1);
        BuildCharacterTextures(texture);
    }
}

void BvCoordinator::LoadEnemies()
{
    m_cowSheet16 = LoadCowSheet("Assets/Characters/Cow/Cow_16.png", kThumbnailBlockSize);
    m_cowSheet32 = LoadCowSheet("Assets/Characters/Cow/Cow_32.png", kSmallBlockSize);
    m_cowSheet64 = LoadCowSheet("Assets/Characters/Cow/Cow_64.png", kBigBlockSize);
    BvSpriteSheet* const sheets[] = {m_cowSheet16.get(), m_cowSheet32.get(), m_cowSheet64.get()};
    // The first tile is the enemy's picture and is owned by the table from now
    // on; the sheet still owns (and frees) the other tiles, which the textures
    // show as their further frames.
    for (BvSpriteSheet* sheet : sheets) {
        EnemyImageTable[sheet->TileSize()].push_back(sheet->TakeTile(0, 0));
    }
    for (BvSpriteSheet* sheet : sheets) {
        EnemyTextureTable[sheet->TileSize()].push_back(
            new KeTexture(EnemyImageTable[sheet->TileSize()].back(), kCharacterFilter));
    }
    // Frame 0 is the first tile, given when the texture was made.
    for (int32_t column = 1; column < m_cowSheet64->Columns() && column < KeTexture::FrameCount; ++column) {
        for (BvSpriteSheet* sheet : sheets) {
            EnemyTextureTable[sheet->TileSize()].back()->SetFrame(sheet->Tile(0, column), column);
        }
    }
    const int32_t faceFrames[KeTexture::FrameCount] = {0, 1, 2, 3, 4, 5};
    for (BvSpriteSheet* sheet : sheets) {
        EnemyTextureTable[sheet->TileSize()].back()->SetFaceFrames(faceFrames);
    }
}

// Each manager may use what was created before it, never what comes after.
void BvCoordinator::CreateManagers()
{
    m_inputActions.Own(std::make_unique<BvInputActions>());
    m_environment.Own(std::make_unique<OvEnvironmentManager>(*this));
    HandLinks();
    m_uiContainer.Own(MakeUiContainer(*this, Devices()));
    HandLinks();
    // The palette counts the environment's block and decoration sprites.
    m_editor.Own(std::make_unique<BvLevelEditor>(*this, Devices()));
    HandLinks();
    m_gameplay.Own(MakeGameplay());
    HandLinks();
}

void BvCoordinator::HandLinks()
{
    HandRaceToEnvironment();
    HandPopupToEnvironment();
    HandEditorLinks();
    HandFrontEndLinks();
    HandClientLinks();
}

// A notice of the map store goes to the current front end's popup.
void BvCoordinator::HandPopupToEnvironment() const
{
    if (m_environment != nullptr) {
        m_environment->SetStoreLinks(std::make_unique<BvGameStoreLinks>(Popup(), Devices().audio));
    }
}

void BvCoordinator::HandEditorLinks() const
{
    if (!m_editor.Owns()) {
        return;
    }
    BvLevelBrowser* browser = m_uiContainer != nullptr ? m_uiContainer->MenuManager()->LevelBrowser() : nullptr;
    if (browser != nullptr) {
        m_editor->SetLinks(std::make_unique<BvMenuEditorLinks>(*browser));
    } else {
        m_editor->SetLinks(std::make_unique<BvEditorLinks>());
    }
    m_editor->SetRaceLinks(
        std::make_unique<BvGameEditorRaceLinks>(m_gameplay.Get(), Highscores(), m_environment.Get()));
}

// The menus' own browser, not a stand-in a test lent in its slot.
void BvCoordinator::HandFrontEndLinks() const
{
    BvMenuManager* menus = m_uiContainer != nullptr ? m_uiContainer->MenuManager() : nullptr;
    if (menus == nullptr) {
        return;
    }
    BvNetworkManager* web = m_app != nullptr ? m_app->WebClient() : nullptr;
    menus->SetWebClient(web);
    if (BvLevelBrowser* browser = menus->OwnLevelBrowser()) {
        browser->SetLinks(std::make_unique<BvGameBrowserLinks>(BvGameBrowserLinks::Objects{.menus = *menus,
                                                                                           .editor = m_editor.Get(),
                                                                                           .highscores = Highscores(),
                                                                                           .gameplay = m_gameplay.Get(),
                                                                                           .web = web}));
    }
}

void BvCoordinator::HandClientLinks()
{
    if (m_app != nullptr && m_app->OwnsWebClient()) {
        BvMenuManager* menus = m_uiContainer != nullptr ? m_uiContainer->MenuManager() : nullptr;
        m_app->WebClient()->SetLinks(std::make_unique<BvScreenWebLinks>(menus, Popup(), m_translations.Get()));
    }
    if (m_multiplayer != nullptr) {
        m_multiplayer->SetLinks(std::make_unique<BvGameRaceClientLinks>(m_gameplay.Get(), *this, Devices().input));
    }
}

// A race is run on the environment's map store: the environment is made first and freed last.
std::unique_ptr<OvGameplayManager> BvCoordinator::MakeGameplay()
{
    KE_ASSERT(m_environment != nullptr);
    return std::make_unique<OvGameplayManager>(*this, *m_environment);
}

// The environment reaches the race only through the gameplay manager held here.
void BvCoordinator::HandRaceToEnvironment() const
{
    if (m_environment != nullptr) {
        m_environment->SetRaceLinks(m_gameplay.Get());
    }
}

void BvCoordinator::TellThat3DIsOff()
{
    const auto width = static_cast<int32_t>(static_cast<float>(m_app->Screen()->Width()) * 0.7f);
    m_uiContainer->Popup()->Show(BvPopup::Notice, false, width, "",
                                 m_translations->GetTranslation(BvLine::No3DExplained),
                                 m_translations->GetTranslation(BvLine::No3DGraphics));
}

void BvCoordinator::CreateHudTexts()
{
    // With these sizes and spacings both texts advance equally per character,
    // so the white text lies on the bolder black one.
    m_hudShadowText = std::make_unique<KeText>(kBlack, KeTextLook{.size = 2, .weight = 3, .upperCase = true}, "");
    m_hudText =
        std::make_unique<KeText>(kWhite, KeTextLook{.size = 2, .weight = 2, .letterSpacing = 2, .upperCase = true}, "");
}

void BvCoordinator::LoadSounds()
{
    // The audio manager's error suffix is the settings table's, given when it was created.
    KeAudioManager* audio = m_app->AudioManager();
    audio->SetListener(glm::vec3(0.5f, 0.5f, 0.0f), glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    for (const SoundFile& sound : kSoundTable) {
        audio->LoadWav(sound.name, sound.path, sound.volume);
    }
    m_session.musicVoice = 0;
    if (m_options->Music()) {
        m_session.musicVoice = audio->PlaySingle("Music", {.loop = true});
    }
}

void BvCoordinator::Shutdown()
{
    m_app->AudioManager()->StopAll();
    ReleaseFrontEndAndManagers();
    DeleteSprites();
    ReleaseTextsAndClients();
    EmptyCache();
}

// The front end's screens hold the game and reach any manager through it, so
// every container (with its screens) goes while every manager still stands.
void BvCoordinator::ReleaseFrontEndAndManagers()
{
    m_retiredUiContainers.clear();
    m_uiContainer.Drop();
    m_editor.Drop();
    // The race is run on the environment's map store.
    m_gameplay.Drop();
    HandRaceToEnvironment();
    m_environment.Drop();
    m_options.Drop();
    // The application's web client and the race client outlive them: left
    // links that reach nothing.
    HandLinks();
}

void BvCoordinator::ReleaseTextsAndClients()
{
    m_hudShadowText.reset();
    m_hudText.reset();
    m_translations.Drop();
    m_languages.Drop();
    if (m_multiplayer != nullptr) {
        m_multiplayer->Stop();
        m_multiplayer.reset();
    }
    m_inputActions.Drop();
    HandLinks();
}

void BvCoordinator::DeleteSprites()
{
    DeleteEntries(PlayerImageTable);
    DeleteEntries(PlayerTextureTable);
    DeleteEntries(EnemyImageTable);
    DeleteEntries(EnemyTextureTable);
    m_sideImages.clear();
    m_cowSheet16.reset();
    m_cowSheet32.reset();
    m_cowSheet64.reset();
}

// ---- The application, as the floors below see it

BvAppState BvCoordinator::AppState() const
{
    return m_app != nullptr ? m_app->AppState() : BvAppStateNone;
}

void BvCoordinator::SetAppState(BvAppState state)
{
    if (m_app != nullptr) {
        m_app->SetAppState(state);
    }
}

BvMenuDevices BvCoordinator::Devices() const
{
    if (m_app == nullptr) {
        return {};
    }
    return {m_app->Screen(), m_app->Input(), m_app->AudioManager(), m_app->Screen()};
}

float BvCoordinator::FrameTime() const
{
    return m_app != nullptr ? m_app->FrameTime() : 0.0f;
}

void BvCoordinator::RequestQuit()
{
    if (m_app != nullptr) {
        m_app->RequestQuit();
    }
}

bool BvCoordinator::QuitRequestedNow()
{
    return m_app != nullptr ? m_app->IsQuitRequestedNow() : platform::QuitSignalReceived();
}

BvPopup* BvCoordinator::Popup() const
{
    return m_uiContainer.Get() != nullptr ? m_uiContainer.Get()->Popup() : nullptr;
}

BvHighscoresManager* BvCoordinator::Highscores() const
{
    return m_uiContainer.Get() != nullptr ? m_uiContainer.Get()->Highscores() : nullptr;
}

void BvCoordinator::ReplaceUiContainer()
{
    // The old container's screens may be running right now (the options
    // screen's save replaces it), so they stay until the next frame starts.
    // A container a test lent stays the test's.
    if (std::unique_ptr<BvUiContainer> old = m_uiContainer.Release()) {
        m_retiredUiContainers.push_back(std::move(old));
    }
    m_uiContainer.Own(MakeUiContainer(*this, Devices()));
    HandLinks();
}

KeTexture* BvCoordinator::LoadCharacterSprites(int32_t blockSize, const std::string& path, bool enemy)
{
    auto* image = new KeImage(nullptr, 0, 0, nullptr, path);
    (enemy ? EnemyImageTable : PlayerImageTable)[blockSize].push_back(image);
    auto* texture = new KeTexture(image, kCharacterFilter);
    (enemy ? EnemyTextureTable : PlayerTextureTable)[blockSize].push_back(texture);
    return texture;
}

void BvCoordinator::LoadCharacterSideSprites(KeTexture* texture, const std::string& path, int32_t frame)
{
    m_sideImages.push_back(std::make_unique<KeImage>(nullptr, 0, 0, nullptr, path));
    // The texture uploads a keyed copy; the image itself stays as loaded.
    texture->SetFrame(m_sideImages.back().get(), frame);
}

void BvCoordinator::BuildCharacterTextures(KeTexture* texture)
{
    const int32_t faceFrames[KeTexture::FrameCount] = {0, 1, 1, 1, 1, 1};
    texture->SetFaceFrames(faceFrames);
}

glm::vec3 BvCoordinator::ToScreenFraction(float x, float y) const
{
    const KeScreen* screen = m_app->Screen();
    return {x / static_cast<float>(screen->Width()), y / static_cast<float>(screen->Height()), 0.0f};
}

// ---- The frame

void BvCoordinator::Frame()
{
    // A container replaced during the last frame is no longer running.
    m_retiredUiContainers.clear();
    KeScreen* screen = m_app->Screen();
    screen->Fill(kBlack);
    screen->SetDisplaySize(1.0f);
    screen->SetColourMultiplier(1.0f);
    PollGamePad();
    // The software path never takes the 3D view, whatever the options say.
    const bool threeD = m_options->ThreeDView(screen->IsOpenGLEnabled());
    const BvAppState state = m_app->AppState();
    const bool shadows = m_options->Shadows() && state != BvAppStateLevelEditor;
    screen->SetRenderToTexture(threeD);
    BvLevelPasses::RedrawFlags redraw;
    if (state == BvAppStateMenus || state == BvAppStateResults) {
        RunMenus(state);
    } else if ((state == BvAppStateLevelEditor || state == BvAppStateRace) && m_environment != nullptr) {
        redraw = DrawLevel(state, threeD, shadows);
    }
    RestartRaceOnRequest();
    QuitFromSplashOnEscape();
    ResetOnRequest();
    HandleHotKeys();
    if (threeD) {
        screen->BindDefaultFramebuffer();
    }
    if (m_environment != nullptr) {
        m_environment->FinishScene(redraw.mapChanged, redraw.pickPass);
    }
    screen->EnableVsync();
    screen->SetFpsOverlay(m_options->ShowFps(), {.text = kRed, .vsyncText = kGreen}, m_app->FrameTime());
    UpdatePulse();
    UpdateMultiplayer();
    // The menus' pad edges compare against this.
    m_inputActions->CapturePadHistory();
}

void BvCoordinator::RunMenus(BvAppState state)
{
    if (KeScreen* screen = m_app->Screen()) {
        screen->ResetViewport();
    }
    m_uiContainer->MenuManager()->Run();
    if (state == BvAppStateResults) {
        m_uiContainer->Highscores()->Run();
    }
}

BvLevelPasses::RedrawFlags BvCoordinator::DrawLevel(BvAppState state, bool threeD, bool shadows)
{
    const BvLevelPasses::RedrawFlags redraw =
        BvLevelPasses::Draw(*m_environment, state, threeD, shadows, [this, state] { DrawStateOverlay(state); });
    m_environment->UpdateAnimations();
    if (state == BvAppStateLevelEditor && m_editor != nullptr) {
        m_editor->Frame();
    }
    if (state == BvAppStateRace && m_gameplay != nullptr) {
        m_gameplay->Update(m_app != nullptr ? m_app->FrameTime() : 0.0f);
    }
    if (state == BvAppStateRace && m_options->ShowHud()) {
        DrawHud();
    }
    // A frame that redrew the map is followed by one that draws the editor's pick picture.
    m_environment->SetPickPass(redraw.mapChanged);
    return redraw;
}

void BvCoordinator::DrawStateOverlay(BvAppState state)
{
    if (state == BvAppStateLevelEditor && m_editor != nullptr) {
        m_editor->DrawMapOverlay();
    }
    if (state == BvAppStateRace && m_gameplay != nullptr) {
        m_gameplay->Draw();
    }
}

void BvCoordinator::DrawHud()
{
    if (const std::optional<int64_t> time = RaceTimeMs()) {
        const std::string text = FormatDuration(static_cast<float>(*time) / 1000.0f);
        for (KeText* hud : {m_hudShadowText.get(), m_hudText.get()}) {
            hud->SetText(text, true);
            hud->Render();
        }
    }
    // The level's picture: the screen's back buffer in the game.
    KeSurface& target = *m_environment->Target().backBuffer;
    target.BlitKeyed(*m_hudShadowText, 10, 10, false, KeSurface::KeyColor);
    target.BlitKeyed(*m_hudText, 10, 10, false, KeSurface::KeyColor);
}

// A paused race keeps the time it showed; one held before its clock ran
// (from its first frame, under a notice) shows its own time, not the time the
// race before it left in the text.
std::optional<int64_t> BvCoordinator::RaceTimeMs() const
{
    if (m_gameplay == nullptr || (m_gameplay->IsPaused() && m_gameplay->RaceRunning())) {
        return std::nullopt;
    }
    return m_gameplay->GetRaceTimeMs();
}

void BvCoordinator::RestartRaceOnRequest()
{
    if (m_app->AppState() != BvAppStateRace) {
        return;
    }
    const bool retry = m_app->Input()->WasPressed(KeKey::R) || m_inputActions->PadYNewlyPressed();
    if (!retry && !RaceRequestsRestart()) {
        return;
    }
    ResetGame();
    m_app->SetAppState(BvAppStateRace);
    if (m_session.gameMode == BvGameModeRandomLevels) {
        // A retry races the same level; a finished one is followed by a new one.
        LevelBrowser()->StartSession(retry);
        return;
    }
    m_gameplay->StartRace(false, true);
}

bool BvCoordinator::RaceRequestsRestart() const
{
    return m_gameplay != nullptr && m_gameplay->RestartRequested();
}

void BvCoordinator::QuitFromSplashOnEscape()
{
    if (m_app->AppState() == BvAppStateMenus && MenuScreenId() == BvScreenSplash &&
        m_app->Input()->WasPressed(KeKey::Escape)) {
        m_app->RequestQuit();
    }
}

BvScreenId BvCoordinator::MenuScreenId() const
{
    const BvMenuManager* menus = m_uiContainer != nullptr ? m_uiContainer->MenuManager() : nullptr;
    return menus != nullptr ? menus->CurrentScreen() : BvScreenSplash;
}

BvLevelBrowser* BvCoordinator::LevelBrowser() const
{
    return m_uiContainer->MenuManager()->LevelBrowser();
}

void BvCoordinator::ResetOnRequest()
{
    if (!m_resetRequested) {
        return;
    }
    const bool restart = m_restartAfterReset;
    ResetGame();
    if (restart) {
        LevelBrowser()->StartSession(true);
    }
    m_resetRequested = false;
    m_restartAfterReset = false;
}

void BvCoordinator::RequestReset(bool restartAfterReset)
{
    m_resetRequested = true;
    m_restartAfterReset = restartAfterReset;
}

void BvCoordinator::HandleHotKeys()
{
    const BvHotKey key = BvHotKeys::Find(*m_app->Input(), [this](KeKey key) { return ScreenUsesKey(key); });
    switch (key) {
    case BvHotKey::Fullscreen: m_app->Screen()->SetFullscreen(!m_app->Screen()->IsFullscreen(), m_app->Input()); break;
    case BvHotKey::Music: ToggleMusic(); break;
    case BvHotKey::Hud: m_options->Toggle(BvOptions::Flag::ShowHud); break;
    case BvHotKey::Ui: m_options->Toggle(BvOptions::Flag::ShowUi); break;
    case BvHotKey::F8: BvHotKeys::PressF8(*m_options); break;
    case BvHotKey::F10: BvHotKeys::PressF10(*m_options); break;
    case BvHotKey::None: break;
    }
}

// A key the current screen acts on in this frame itself is no hot key then:
// the level browser pastes a level with its scores on Ctrl+H (outside its
// online views). The level editor leaves Ctrl+F to the full-screen key: its
// F neither fills nor places while Ctrl is held.
bool BvCoordinator::ScreenUsesKey(KeKey key) const
{
    if (key == KeKey::H && m_app != nullptr && m_app->AppState() == BvAppStateMenus && m_uiContainer != nullptr &&
        m_uiContainer->MenuManager()->CurrentScreen() == BvScreenLevelBrowser && LevelBrowser()->UsedCtrlH()) {
        return true;
    }
    return false;
}

void BvCoordinator::ToggleMusic()
{
    KeAudioManager* audio = m_app->AudioManager();
    if (audio->Stop(m_session.musicVoice)) {
        m_options->SetOn(BvOptions::Flag::Music, false);
        return;
    }
    m_session.musicVoice = audio->Play("Music", {.loop = true});
    m_options->SetOn(BvOptions::Flag::Music, true);
}

// ---- Reset, settings, pulse, durations

void BvCoordinator::ResetGame()
{
    const bool fromEditor = RaceStartedFromEditor();
    ReplaceEditor();
    ReplaceGameplay();
    if (m_session.gameMode != BvGameModeRandomLevels && m_environment != nullptr) {
        // From where it came: a downloaded level is not a level of the current tour.
        m_environment->ReloadLevel();
    }
    if (fromEditor) {
        m_uiContainer->MenuManager()->StartTourPlay();
        BvLevelBrowser::OpenEditor(*this);
        return;
    }
    m_app->SetAppState(BvAppStateMenus);
    if (m_session.gameMode == BvGameModeRandomLevels) {
        m_uiContainer->MenuManager()->SetCurrentScreen(BvScreenMainMenu);
    }
}

// A fresh editor after every leave and every race started from it.
void BvCoordinator::ReplaceEditor()
{
    m_editor.Drop();
    HandLinks();
    m_editor.Own(std::make_unique<BvLevelEditor>(*this, Devices()));
    HandLinks();
}

// The old manager goes first: a manager loads its score file and profile
// when it is made, and nothing may still point into the one it replaces.
void BvCoordinator::ReplaceGameplay()
{
    m_gameplay.Drop();
    HandLinks();
    m_gameplay.Own(MakeGameplay());
    HandLinks();
}

bool BvCoordinator::RaceStartedFromEditor() const
{
    return m_gameplay != nullptr && m_gameplay->StartedFromEditor();
}

void BvCoordinator::ApplySettings()
{
    m_options->Load();
    m_languages->ReadFromOptions();
    m_translations->Load(m_languages->FileName());
    m_app->Screen()->SetFullscreen(m_options->Fullscreen(), m_app->Input());
    KeAudioManager* audio = m_app->AudioManager();
    if (m_options->Music()) {
        m_session.musicVoice = audio->PlaySingle("Music", {.loop = true});
    } else {
        audio->StopByName("Music");
    }
    ReplaceUiContainer();
}

void BvCoordinator::UpdatePulse()
{
    m_pulse.Update(m_app->FrameTime());
}

std::string BvCoordinator::FormatDuration(float seconds) const
{
    float value = seconds;
    int decimals = 3;
    BvLine unit = BvLine::Seconds;
    if (seconds / 3600.0f >= 1.0f) {
        value = seconds / 3600.0f;
        decimals = 7;
        unit = BvLine::Hours;
    } else if (seconds / 60.0f >= 1.0f) {
        value = seconds / 60.0f;
        decimals = 5;
        unit = BvLine::Minutes;
    }
    char number[64];
    std::snprintf(number, sizeof number, "%.*f", decimals, static_cast<double>(value));
    return std::string(number) + " " + m_translations->GetTranslation(unit);
}

void BvCoordinator::UpdateMultiplayer()
{
    if (m_multiplayer == nullptr) {
        return;
    }
    // Its jobs write the running flag, which is read under its state lock.
    if (m_multiplayer->IsRunning()) {
        if (m_multiplayer->Protocol() == kProtocolUdp || m_multiplayer->HasTraffic()) {
            m_multiplayer->Update();
        }
        m_reconnecting = false;
        return;
    }
    DrawConnectionLost();
    // One start per stop: Space does nothing more until the client runs again.
    if (!m_reconnecting && BvKeyboard(m_app->Input()).IsSpacePressed()) {
        m_reconnecting = true;
        m_multiplayer->Start();
    }
}

void BvCoordinator::DrawConnectionLost()
{
    KeScreen* screen = m_app->Screen();
    const int32_t x = screen->Width() / 2;
    const int32_t y = screen->Height() / 2;
    const float alpha = m_pulse.Alpha();
    // A race in 3D lays only its HUD band over the view: the notice needs the whole screen.
    screen->SetDisplaySize(1.0f);
    const char* const lines[] = {"TRANS Network connection lost.", "TRANS Press space to reconnect..."};
    for (int32_t line = 0; line < 2; ++line) {
        const int32_t lineY = y + 30 * line;
        // A bolder black text under the white one shadows it. Mixed case: the
        // capitals alone would leave every lower-case letter blank.
        screen->DrawTextEx(
            kBlack, x, lineY,
            {.size = 2, .weight = 3, .letterSpacing = 1, .centreX = true, .centreY = true, .alpha = alpha}, true,
            lines[line]);
        screen->DrawTextEx(
            kWhite, x, lineY,
            {.size = 2, .weight = 2, .letterSpacing = 2, .centreX = true, .centreY = true, .alpha = alpha}, true,
            lines[line]);
    }
}

// ---- What tests lend

void BvCoordinator::SetOptionsForTests(BvOptions* options)
{
    m_options.Lend(options);
}

void BvCoordinator::SetTranslationsForTests(BvTranslationTable* translations)
{
    m_translations.Lend(translations);
    HandLinks();
}

void BvCoordinator::SetLanguagesForTests(BvLanguageList* languages)
{
    m_languages.Lend(languages);
}

void BvCoordinator::SetUiContainerForTests(BvUiContainer* container)
{
    m_uiContainer.Lend(container);
    HandLinks();
}

void BvCoordinator::SetEnvironmentForTests(OvEnvironmentManager* environment)
{
    m_environment.Lend(environment);
    HandLinks();
}

void BvCoordinator::SetInputActionsForTests(BvInputActions* actions)
{
    m_inputActions.Lend(actions);
}

void BvCoordinator::SetGameplayForTests(OvGameplayManager* gameplay)
{
    m_gameplay.Lend(gameplay);
    HandLinks();
}

void BvCoordinator::SetEditorForTests(BvLevelEditor* editor)
{
    m_editor.Lend(editor);
    HandLinks();
}

void BvCoordinator::AttachMultiplayerForTests(std::unique_ptr<BvMultiplayerNetworkManager> client)
{
    m_multiplayer = std::move(client);
    HandLinks();
}
