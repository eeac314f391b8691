/*
 * Loads and releases what one race attempt needs, picks the actors' pictures from the character
 * tables, and switches the music as the race starts and stops. The constructor loads everything,
 * so the later calls find the centre texts and the ghost in place. StartRace and StopRace share
 * the session's musicVoice: each stops the voice stored there and stores the one it starts. Score
 * data goes on to m_scoreFile, whose loaded run the ghost replays.
 */
#include "Gameplay/BvClientGameplayManager.h"

#include "Audio/KeAudioManager.h"
#include "Core/BvCharacterTables.h"
#include "Core/BvGameLinks.h"
#include "Core/BvGameMode.h"
#include "Core/BvInputActions.h"
#include "Core/BvOptions.h"
#include "Core/BvSession.h"
#include "Environment/CoreEnvironmentManager/BvBlockSize.h"
#include "Environment/OvEnvironmentManager.h"
#include "Gameplay/Entities/OvPlayer.h"
#include "Screen/KeColours.h"
#include "Screen/Surface/KeImage.h"
#include "Text/KeText.h"

#include <string>

namespace {
constexpr int32_t kBlinkFrameCount = 6;

// The picture of a skin in a table, skin 0 for one the table does not hold.
template <typename Table>
auto SkinEntry(const Table& table, int32_t blockSize, int32_t skin) -> typename Table::mapped_type::value_type
{
    // A size without pictures gives null, so users of the result must check it.
    const auto entry = table.find(blockSize);
    if (entry == table.end() || entry->second.empty()) {
        return nullptr;
    }
    // With four skins, 3 gives entry 3, while 4 and -1 give entry 0. The sign is tested first,
    // since -1 cast to size_t would be a huge index.
    const bool held = skin >= 0 && static_cast<size_t>(skin) < entry->second.size();
    return entry->second[held ? static_cast<size_t>(skin) : 0];
}

bool MusicOn(const BvGameLinks& game)
{
    // Without an options object the music counts as off.
    const BvOptions* options = game.Options();
    return options != nullptr && options->Music();
}
} // namespace

BvClientGameplayManager::BvClientGameplayManager(BvGameLinks& game, OvEnvironmentManager& map)
    : BvCoreGameplayManager(game, map), m_inputActions(std::make_unique<BvInputActions>())
{
    LoadResources();
}

BvClientGameplayManager::~BvClientGameplayManager()
{
    // Runs while the members and the base class are still alive, which the release needs.
    ReleaseResources();
}

void BvClientGameplayManager::LoadResources()
{
    m_ghost = std::make_unique<OvPlayer>(*this, m_map, false, 0.0f, 0.0f, 300.0f);
    ResetRace();
    m_recorded = {};
    m_ghostControls = {};
    m_tempo = 1.0f;
    m_hurryPauseTime = 0;
    m_flipScreen = false;
    m_centreText = std::make_unique<KeText>(
        kWhite, KeTextLook{.size = 12, .weight = 12, .letterSpacing = 12, .mixedCase = true}, "");
    m_centreShadow = std::make_unique<KeText>(
        kBlack, KeTextLook{.size = 12, .weight = 18, .letterSpacing = 6, .mixedCase = true}, "");
    LoadScoreFile("");
    const char* const badges[] = {"Assets/Badges/Gold.png", "Assets/Badges/Silver.png", "Assets/Badges/Bronze.png",
                                  "Assets/Badges/Badge.png"};
    // The index pairs path and slot, so the list must have as many paths as m_badgeImages has
    // slots, in the order of the thresholds.
    for (size_t i = 0; i < m_badgeImages.size(); ++i) {
        m_badgeImages[i] = std::make_unique<KeImage>(nullptr, 0, 0, nullptr, badges[i]);
    }
    // BlinkFrame measures from here, so the first blink comes more than 2000 ms after loading.
    m_blinkStart = Now();
    LoadFaceFrames();
    m_fade = 1.0f;
    // Sets only the cows' picture and texture; the player's stay null until ApplySkin runs with
    // cows false.
    ApplySkin(true, 0);
    LoadProfile();
}

void BvClientGameplayManager::LoadFaceFrames()
{
    // Both sizes are loaded whatever the map's block size, because DrawEyes paints both faces.
    for (const int32_t size : {kSmallBlockSize, kBigBlockSize}) {
        // Only the small frames have a subfolder: DefaultAnimation/32/0.png against
        // DefaultAnimation/0.png.
        const std::string sizeFolder = size == kSmallBlockSize ? std::to_string(size) + "/" : "";
        std::vector<std::unique_ptr<KeImage>>& frames = m_animationFrames[size];
        for (int32_t frame = 0; frame < kBlinkFrameCount; ++frame) {
            const std::string path =
                "Assets/Characters/DefaultAnimation/" + sizeFolder + std::to_string(frame) + ".png";
            // Frames are appended, so a second call without clearing the map first would leave
            // twelve and change the timing in BlinkFrame.
            frames.push_back(std::make_unique<KeImage>(nullptr, 0, 0, nullptr, path));
        }
        const std::string eye = size == kSmallBlockSize ? "Assets/Characters/Eye_32.png" : "Assets/Characters/Eye.png";
        m_eyeImages[size] = std::make_unique<KeImage>(nullptr, 0, 0, nullptr, eye);
    }
}

void BvClientGameplayManager::ReleaseResources()
{
    // A rumble of a death left within its 200 ms would run on for a minute.
    if (m_rumbleStarted) {
        StopRumble();
    }
    DeleteEntities();
    m_centreText.reset();
    m_centreShadow.reset();
    for (std::unique_ptr<KeImage>& badge : m_badgeImages) {
        badge.reset();
    }
    m_ghost.reset();
    // RaceInput hands out a raw pointer to these actions, so the race's input must not be read
    // from here on.
    m_inputActions.reset();
    // By block size and frame, before the maps' own teardown, whose order is not set.
    for (auto& [size, frames] : m_animationFrames) {
        for (std::unique_ptr<KeImage>& frame : frames) {
            frame.reset();
        }
    }
    m_animationFrames.clear();
    for (auto& [size, eye] : m_eyeImages) {
        eye.reset();
    }
    m_eyeImages.clear();
}

// The 3D view always takes the textures of block size 64.
void BvClientGameplayManager::ApplySkin(bool cows, int32_t skin)
{
    // The flat picture fits the block size of this moment; after a change of size ApplySkin has to
    // run again.
    const int32_t blockSize = m_map.BlockSize();
    if (cows) {
        m_cowImage = SkinEntry(EnemyImageTable, blockSize, skin);
        m_cowTexture = SkinEntry(EnemyTextureTable, kBigBlockSize, skin);
        return;
    }
    m_playerImage = SkinEntry(PlayerImageTable, blockSize, skin);
    m_playerTexture = SkinEntry(PlayerTextureTable, kBigBlockSize, skin);
}

void BvClientGameplayManager::StartRace(bool intro, bool withCountdown)
{
    // Only the clock depends on this flag: the digit, its sound and the music follow either way.
    // Update also comes here from the party prompt, with the countdown but without the intro.
    if (withCountdown) {
        StartCountdown();
    }
    if (intro) {
        m_map.SetCameraZoom(OvEnvironmentManager::kIntroZoom);
    }
    m_runRecording.Clear();
    m_map.SetGatesFlag(false);
    m_map.SetDiscoActive(false);
    UpdateCountdownText(0);
    PlayScreenSound("Countdown");
    KeAudioManager* audio = Audio();
    BvSession& session = m_game.Session();
    if (audio == nullptr || !MusicOn(m_game) || session.gameMode == BvGameModeRandomLevels) {
        return;
    }
    // The stored voice may be the menu's track, so it is stopped by its number and a leftover race
    // track by its name. Storing the new voice lets StopRace end it later.
    audio->Stop(session.musicVoice);
    audio->StopByName("MusicInGame");
    session.musicVoice = audio->Play("MusicInGame", {.loop = true, .speed = 1.0f});
}

void BvClientGameplayManager::PlacePlayerAtCell(int32_t column, int32_t row)
{
    BvCoreGameplayManager::PlacePlayerAtCell(column, row);
    if (m_ghost == nullptr) {
        return;
    }
    // The ghost starts in the player's cell, in pixels: column 5 at block size 64 is x 320.
    const auto blockSize = static_cast<float>(m_map.BlockSize());
    m_ghost->SetPosition(blockSize * static_cast<float>(column), blockSize * static_cast<float>(row));
}

void BvClientGameplayManager::ToggleFlipScreen()
{
    m_flipScreen = !m_flipScreen;
}

bool BvClientGameplayManager::SaveScore(const BvInputRecording& recording, bool saveRecording, bool freshFile,
                                        std::string name, bool insert)
{
    return WriteScoreFile(GetScoreFilePath(), recording, saveRecording, freshFile, std::move(name), insert);
}

// Menu music loops, as at start-up and in the settings: once only, the menus
// would fall silent when it ends.
void BvClientGameplayManager::StopRace()
{
    // The clock stops in every mode, with or without music; only the steps below depend on those.
    if (!StopClockOnce()) {
        return;
    }
    BvSession& session = m_game.Session();
    KeAudioManager* audio = Audio();
    if (audio == nullptr || !MusicOn(m_game) || session.gameMode == BvGameModeRandomLevels) {
        return;
    }
    audio->Stop(session.musicVoice);
    audio->StopByName("Music");
    session.musicVoice = audio->Play("Music", {.loop = true, .volume = 1.0f, .spacingMs = 0});
}

void BvClientGameplayManager::SetScoreData(std::vector<BvScoreEntry> table, BvInputRecording recording,
                                           std::string recordingLine)
{
    m_scoreFile.SetData(std::move(table), std::move(recording), std::move(recordingLine));
    // A position kept from the previous run could skip events at the start of the new one.
    m_playback.Rewind();
}

void BvClientGameplayManager::SetInputActions(std::unique_ptr<BvInputActions> actions)
{
    // The previous actions are destroyed here, so a BvRaceInput taken earlier must not be used
    // afterwards.
    m_inputActions = std::move(actions);
}
