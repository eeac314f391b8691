#include "Gameplay/BvClientGameplayManager.h"

#include "Audio/KeAudioManager.h"
#include "Core/BvCoordinator.h"
#include "Core/BvGameMode.h"
#include "Core/BvInputActions.h"
#include "Core/BvOptions.h"
#include "Environment/OvEnvironmentManager.h"
#include "Gameplay/Entities/OvPlayer.h"

BvClientGameplayManager::BvClientGameplayManager() : m_inputActions(std::make_unique<BvInputActions>())
{
    LoadResources();
}

BvClientGameplayManager::~BvClientGameplayManager()
{
    ReleaseResources();
}

void BvClientGameplayManager::LoadResources()
{
    m_ghost = new OvPlayer(false, 0.0f, 0.0f, 300.0f);
    ResetRace();
    m_recorded = {};
    m_ghostControls = {};
    m_tempo = 1.0f;
    m_hurryPauseTime = 0;
    m_flipScreen = false;
    // The centre texts join here.
    LoadScoreFile("");
    // The badge images, the blink clock, the character frames and eyes join here.
    m_fade = 1.0f;
    // The cows' skin joins here.
    LoadProfile();
}

void BvClientGameplayManager::ReleaseResources()
{
    DeleteEntities();
    // The text objects, badge images, animation frames and eye images are released here.
    delete m_ghost;
    m_ghost = nullptr;
}

void BvClientGameplayManager::PlacePlayerAtCell(int32_t column, int32_t row)
{
    BvCoreGameplayManager::PlacePlayerAtCell(column, row);
    if (m_ghost == nullptr) {
        return;
    }
    const OvEnvironmentManager* map = C()->Environment();
    const float blockSize = map != nullptr ? static_cast<float>(map->BlockSize()) : 0.0f;
    m_ghost->SetPosition(blockSize * static_cast<float>(column), blockSize * static_cast<float>(row));
}

void BvClientGameplayManager::ToggleFlipScreen()
{
    m_flipScreen = !m_flipScreen;
}

void BvClientGameplayManager::SaveScore(const BvInputRecording& recording, bool saveRecording, bool freshFile,
                                        std::string name, bool insert)
{
    WriteScoreFile(GetScoreFilePath(), recording, saveRecording, freshFile, std::move(name), insert);
}

// Menu music loops, as at start-up and in the settings: once only, the menus
// would fall silent when it ends.
void BvClientGameplayManager::StopRace()
{
    if (!StopClockOnce()) {
        return;
    }
    BvCoordinator* coordinator = C();
    BvOptions* options = coordinator->Options();
    KeAudioManager* audio = Audio();
    if (audio == nullptr || options == nullptr || options->Get("Music") != "1" ||
        coordinator->GameMode() == BvGameModeRandomLevels) {
        return;
    }
    audio->Stop(coordinator->MusicVoice());
    audio->StopByName("Music");
    coordinator->SetMusicVoice(audio->Play("Music", {.loop = true, .volume = 1.0f, .spacingMs = 0}));
}

void BvClientGameplayManager::SetScoreData(std::vector<BvScoreEntry> table, BvInputRecording recording,
                                           std::string recordingLine)
{
    m_scoreFile.SetData(std::move(table), std::move(recording), std::move(recordingLine));
    m_playback.Rewind();
}

void BvClientGameplayManager::SetInputActions(std::unique_ptr<BvInputActions> actions)
{
    m_inputActions = std::move(actions);
}
