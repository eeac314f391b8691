/*
 * Checks what happens around the end of a race: the hits of several cows, the final time, the
 * change from race music to menu music, and also the ghost's start and the flipped screen.
 * MusicWorld joins a race world to an audio manager whose device moves only when Pump is called.
 * Whether the music was started again is read from the session's voice handle, which changes with
 * a new voice.
 */
#include "Gameplay/BvClientGameplayManager.h"

#include "Audio/KeAudioManager.h"
#include "Core/BvGameMode.h"
#include "Core/BvOptions.h"
#include "Environment/CoreEnvironmentManager/BvTileCode.h"
#include "Gameplay/Entities/OvPlayer.h"
#include "RaceTestSupport.h"
#include "Top/BvCoordinator.h"
#include "engine/Audio/ManualAudioDevice.h"
#include "engine/Audio/TestWav.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using racetest::Floor;
using racetest::RaceWorld;

namespace {
// A world whose race plays its music on a hand-pumped device: "Music" and
// the race's "MusicInGame" are sounds far shorter than one buffer, so a voice
// that does not loop is gone after one pump.
class MusicWorld {
public:
    explicit MusicWorld(const std::vector<rendertest::Cell>& cells) : world(cells)
    {
        auto device = std::make_unique<ManualAudioDevice>();
        // The audio manager takes ownership of the device in the next line, so this plain pointer
        // is kept for Pump and is valid only as long as audio lives.
        m_device = device.get();
        audio = std::make_unique<KeAudioManager>(false, "", std::move(device));
        TestWav wav;
        wav.samples.assign(2 * 64, 1000);
        for (const char* music : {"Music", "MusicInGame"}) {
            const std::string path = (m_folder.Path() / (std::string(music) + ".wav")).string();
            wav.Write(path);
            audio->LoadWav(music, path, 1.0f);
        }
        world.Options().SetOn(BvOptions::Flag::Music, true);
        world.Race().SetAudio(audio.get());
        world.Coordinator().Session().musicVoice = audio->Play("Music", {.loop = true, .volume = 1.0f, .spacingMs = 0});
    }
    // Members are destroyed in reverse order, audio before world, so the race has to drop its
    // pointer while both still exist.
    ~MusicWorld() { world.Race().SetAudio(nullptr); }

    void Pump() { m_device->Pump(); }

    testenv::ScopedFolder m_folder{"music"};
    RaceWorld world;
    std::unique_ptr<KeAudioManager> audio;

private:
    ManualAudioDevice* m_device = nullptr;
};
} // namespace

TEST(BvClientGameplayManager, TwoCowsAtOnceAreHeardTwiceButStopTheRaceOnce)
{
    // Two cows spawned on either side of the player's cell, both overlapping it.
    MusicWorld music(Floor());
    RaceWorld& world = music.world;
    // With cows 64 wide, these cover 100 to 164 and 160 to 224, and the player's cell 128 to 192
    // touches both.
    world.Race().SpawnEnemies({{100.0f, 512.0f}, {160.0f, 512.0f}});
    world.StartRacing();
    RaceWorld::Place(world.Player(), 128.0f, 512.0f);
    world.Clock().Advance(700);
    const KeVoiceHandle before = world.Coordinator().Session().musicVoice;
    world.Frame();
    EXPECT_FALSE(world.Player().IsAlive());
    EXPECT_EQ(world.Count("CowHitPlayer"), 2);
    EXPECT_EQ(world.Count("EnemyHit"), 2);
    const KeVoiceHandle menuMusic = world.Coordinator().Session().musicVoice;
    EXPECT_NE(menuMusic, before);
    const int64_t finalTime = world.Race().FinalTime();
    EXPECT_GE(finalTime, 700);
    // The exit prompt's kill after the death changes nothing either.
    world.Clock().Advance(500);
    // A second stop would take a final time 500 ms later and start another voice, so both values
    // are compared with those kept from the first death.
    world.Player().Kill();
    EXPECT_EQ(world.Race().FinalTime(), finalTime);
    EXPECT_EQ(world.Coordinator().Session().musicVoice, menuMusic);
}

TEST(BvClientGameplayManager, TheMenuMusicAfterARaceLoopsAndIsLeftAloneInTheRandomLevelsMode)
{
    for (const bool randomLevels : {false, true}) {
        MusicWorld music(Floor());
        RaceWorld& world = music.world;
        world.Coordinator().Session().gameMode = randomLevels ? BvGameModeRandomLevels : BvGameModeNormal;
        const KeVoiceHandle before = world.Coordinator().Session().musicVoice;
        world.StartRacing();
        world.Race().StopRace();
        for (int i = 0; i < 4; ++i) {
            music.Pump();
        }
        // The handle stays the same exactly in the random levels mode. In both modes it must still
        // play after four pumps, which a voice without looping would not survive.
        EXPECT_EQ(world.Coordinator().Session().musicVoice == before, randomLevels);
        EXPECT_TRUE(music.audio->IsPlaying(world.Coordinator().Session().musicVoice)) << randomLevels;
        world.Coordinator().Session().gameMode = BvGameModeNormal;
    }
}

TEST(BvClientGameplayManager, TheGhostStandsOnTheStartWithThePlayerAndFlipVisionTogglesBack)
{
    RaceWorld world(Floor());
    world.Race().PlacePlayerAtCell(3, 8);
    EXPECT_EQ(world.Race().Ghost()->X(), 192.0f);
    EXPECT_EQ(world.Race().Ghost()->Y(), 512.0f);
    EXPECT_FALSE(world.Race().Ghost()->IsLive());
    EXPECT_EQ(world.Player().X(), 192.0f);
    for (const bool flipped : {true, false}) {
        // The tile is set again for each pass, so the second touch does not depend on it
        // outlasting the first.
        world.Map().SetCell(4, 8, BvTile::FlipVision);
        RaceWorld::Place(world.Player(), 256.0f, 512.0f);
        world.StartRacing();
        world.Frame();
        EXPECT_EQ(world.Race().FlipScreen(), flipped);
    }
}
