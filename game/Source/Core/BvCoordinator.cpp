#include "Core/BvCoordinator.h"

#include "App/KeAssert.h"
#include "App/KeRandom.h"
#include "App/KeUtilities.h"
#include "Audio/KeAudioManager.h"
#include "Core/BvCharacterTables.h"
#include "Core/BvInputActions.h"
#include "Core/BvLanguageList.h"
#include "Core/BvOptions.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenSize.h"
#include "Core/BvTranslationTable.h"
#include "Core/KaApp.h"
#include "Core/KaAppCommander.h"
#include "Environment/BvSpriteSheet.h"
#include "Menus/BvUiContainer.h"
#include "Platform/FileSystem.h"
#include "Screen/KeScreen.h"
#include "Screen/KeTexture.h"
#include "Screen/Surface/KeImage.h"
#include "Text/KeText.h"

#include <cstdio>
#include <ctime>

namespace {
// GL_NEAREST_MIPMAP_NEAREST: the characters keep their hard pixel edges.
constexpr int32_t kCharacterFilter = 0x2700;

struct CharacterFiles {
    int32_t blockSize;
    const char* image;
    const char* sides;
};

constexpr CharacterFiles kCharacterFiles[] = {
    {64, "Assets/Characters/Default.png", "Assets/Characters/Default_Sides.png"},
    {32, "Assets/Characters/Default_32.png", "Assets/Characters/Default_32_Sides.png"},
    {16, "Assets/Characters/Default_16.png", "Assets/Characters/Default_16_Sides.png"},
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

// The user data folder (0700) and any missing folder above it: on a fresh
// account even the application-data folder may not exist yet, and without it
// nothing the player changes could be kept.
void CreateUserDataFolder()
{
    const std::string base = GetAppDataPath();
    for (size_t slash = base.find('/', 1); slash != std::string::npos; slash = base.find('/', slash + 1)) {
        platform::MakeDirectory(base.substr(0, slash), 0700);
    }
    platform::MakeDirectory(base, 0700);
    platform::MakeDirectory(GetUserDataPath(), 0700);
}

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
BvSpriteSheet* LoadCowSheet(const std::string& path, int32_t tileSize)
{
    auto* sheet = new BvSpriteSheet(path, tileSize);
    sheet->RequireTiles(1, KeTexture::FrameCount);
    return sheet;
}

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
} // namespace

BvCoordinator::BvCoordinator(KaApp* app) : m_app(app)
{
    Initialize();
}

BvCoordinator::BvCoordinator(KaApp* app, BareForTests) : m_app(app)
{
    KaAppCommander::Publish(this);
}

BvCoordinator::~BvCoordinator()
{
    if (m_initialized) {
        Shutdown();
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
    KaAppCommander::Publish(this);
    screen->SetRenderToTexture(true);
    CreateUserDataFolder();
    const bool wanted3D = LoadOptions();
    screen->SetFullscreen(m_options->Get("Fullscreen") == "1", m_app->Input());
    KeSeedRandom(static_cast<uint32_t>(std::time(nullptr)));
    m_languages = new BvLanguageList("English");
    m_translations = new BvTranslationTable("Lang", m_languages->FileName());
    ScreenWidth = screen->Width();
    ScreenHeight = screen->Height();
    LoadCharacters();
    LoadEnemies();
    m_partyKind = 0;
    CreateManagers();
    if (!screen->IsOpenGLEnabled() && wanted3D) {
        TellThat3DIsOff();
    }
    m_app->SetAppState(BvAppStateMenus);
    // The menu manager's screen := the splash screen joins here.
    CreateHudTexts();
    LoadSounds();
    m_pulseScale = 1.0f;
    m_pulseScaleRising = 1;
    m_pulseAlpha = 0.0f;
    m_pulseAlphaRising = 1;
    m_initialized = true;
    std::printf("Coordinator initialized.\n");
}

// Returns whether the player had the 3D view on before this machine was asked.
bool BvCoordinator::LoadOptions()
{
    m_options = new BvOptions;
    m_options->Load();
    m_options->Set("ShadowsEnabled", "1");
    const bool wanted3D = m_options->Get("3DGraphics") == "1";
    if (!m_app->Screen()->IsOpenGLEnabled()) {
        std::printf("OpenGL Disabled.\n");
        m_options->Set("3DGraphics", "0");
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
    m_cowSheet16 = LoadCowSheet("Assets/Characters/Cow/Cow_16.png", 16);
    m_cowSheet32 = LoadCowSheet("Assets/Characters/Cow/Cow_32.png", 32);
    m_cowSheet64 = LoadCowSheet("Assets/Characters/Cow/Cow_64.png", 64);
    BvSpriteSheet* const sheets[] = {m_cowSheet16, m_cowSheet32, m_cowSheet64};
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
    m_inputActions = new BvInputActions;
    // The environment manager (map store and block renderer) joins here.
    m_uiContainer = new BvUiContainer;
    // The level editor joins here.
    // The gameplay manager joins here.
}

void BvCoordinator::TellThat3DIsOff()
{
    const auto width = static_cast<int32_t>(static_cast<float>(m_app->Screen()->Width()) * 0.7f);
    m_uiContainer->Popup()->Show(BvPopup::Notice, false, width, "", m_translations->GetTranslation(172),
                                 m_translations->GetTranslation(171));
}

void BvCoordinator::CreateHudTexts()
{
    // With these sizes and spacings both texts advance equally per character,
    // so the white text lies on the bolder black one.
    m_hudShadowText = new KeText(2, 0x000000, 3, 1, true, false, "");
    m_hudText = new KeText(2, 0xFFFFFF, 2, 2, true, false, "");
}

void BvCoordinator::LoadSounds()
{
    // The audio manager's error suffix is the settings table's, given when it was created.
    KeAudioManager* audio = m_app->AudioManager();
    audio->SetListener(glm::vec3(0.5f, 0.5f, 0.0f), glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    for (const SoundFile& sound : kSoundTable) {
        audio->LoadWav(sound.name, sound.path, sound.volume);
    }
    m_musicVoice = 0;
    if (m_options->Get("Music") == "1") {
        m_musicVoice = audio->PlaySingle("Music", true, false, 0.0f, 0.0f, 0.0f, 0.8f, 1.0f);
    }
}

void BvCoordinator::Shutdown()
{
    m_app->AudioManager()->StopAll();
    DeleteUiScreens();
    // The environment manager, the level editor and the gameplay manager are deleted here.
    delete m_options;
    DeleteRetiredUiContainers();
    delete m_uiContainer;
    DeleteSprites();
    delete m_hudShadowText;
    delete m_hudText;
    delete m_translations;
    delete m_languages;
    // An attached multiplayer client is stopped and deleted here.
    delete m_inputActions;
    EmptyCache();
}

// The front end's screens may reach any manager through KaAppCommander::C(),
// so they go while every manager still stands; the holders go in their turn.
void BvCoordinator::DeleteUiScreens()
{
    for (BvUiContainer* container : m_retiredUiContainers) {
        container->DeleteMembers();
    }
    if (m_uiContainer) {
        m_uiContainer->DeleteMembers();
    }
}

void BvCoordinator::DeleteSprites()
{
    DeleteEntries(PlayerImageTable);
    DeleteEntries(PlayerTextureTable);
    DeleteEntries(EnemyImageTable);
    DeleteEntries(EnemyTextureTable);
    for (KeImage* image : m_sideImages) {
        delete image;
    }
    m_sideImages.clear();
    delete m_cowSheet16;
    delete m_cowSheet32;
    delete m_cowSheet64;
}

void BvCoordinator::Frame()
{
    // A container replaced during the last frame is no longer running.
    DeleteRetiredUiContainers();
}

void BvCoordinator::ReplaceUiContainer()
{
    // The old container's screens may be running right now (the options
    // screen's save replaces it), so they stay until the next frame starts.
    if (m_uiContainer) {
        m_retiredUiContainers.push_back(m_uiContainer);
    }
    m_uiContainer = new BvUiContainer;
}

void BvCoordinator::DeleteRetiredUiContainers()
{
    for (BvUiContainer* container : m_retiredUiContainers) {
        container->DeleteMembers();
        delete container;
    }
    m_retiredUiContainers.clear();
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
    auto* image = new KeImage(nullptr, 0, 0, nullptr, path);
    m_sideImages.push_back(image);
    // The texture uploads a keyed copy; the image itself stays as loaded.
    texture->SetFrame(image, frame);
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
