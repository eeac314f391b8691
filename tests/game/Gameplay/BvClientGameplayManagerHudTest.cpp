/*
 * Checks the parts of the race screen that depend on the running time or on a death: the music's
 * tempo, the badge, the greyed screen, the pad's rumble and the HUD switch. Most music and badge
 * cases write a score table first and then call Racing, which makes a new race that plays on a
 * hand-driven audio device. Frames are then placed relative to m_raceStart, so that tests can
 * speak in race time. Drawing is judged by reading single pixels, or by counting those that differ
 * from a known fill.
 */
#include "App/KeScrambler.h"
#include "Audio/KeAudioManager.h"
#include "Core/BvGameMode.h"
#include "Core/BvOptions.h"
#include "Gameplay/Entities/OvPlayer.h"
#include "Screen/Surface/KeImage.h"
#include "Support/TestEnvironment.h"
#include "Top/BvCoordinator.h"
#include "engine/Audio/ManualAudioDevice.h"
#include "engine/Audio/TestWav.h"
#include "game/Gameplay/RaceScreenFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using racetest::RaceScreenTest;

namespace {

// Equality and the stream operator below let googletest compare whole lists of these and print a
// difference as name@time.
struct Jingle {
    std::string name;
    int64_t raceMs;
    bool operator==(const Jingle&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Jingle& jingle)
{
    return out << jingle.name << "@" << jingle.raceMs;
}

class RaceHudTest : public RaceScreenTest {
protected:
    RaceHudTest()
    {
        auto device = std::make_unique<ManualAudioDevice>();
        m_audio = std::make_unique<KeAudioManager>(false, "", std::move(device));
        for (const char* sound : {"MusicInGame", "Music"}) {
            const auto path = m_folder.Path() / (std::string(sound) + ".wav");
            TestWav::Stereo(
                44100, [](int) { return int16_t{100}; }, [](int) { return int16_t{100}; })
                .Write(path);
            m_audio->LoadWav(sound, path.string(), 1.0f);
        }
    }

    ~RaceHudTest() override
    {
        // m_audio belongs to this class and is destroyed before the base fixture's world, so the
        // race must let go of the pointer here or it would outlive the audio manager.
        world.Coordinator().Gameplay()->SetAudio(nullptr);
        m_audio->StopAll();
    }

    // The level's table, as its score file holds it.
    void WriteTable(const std::string& entries)
    {
        // The file has two lines, the table after its "u", level id and "@", and an empty
        // recording. The table has to be written before Racing makes the race that reads it.
        const std::string path = "Maps/Fixture/Fixture.dat";
        int32_t count = 0;
        testenv::WriteTextFile(testenv::UserDataFolder() / path,
                               ScrambleText(kDataFileScrambleLevel, count, "u123@" + entries) + "\n" +
                                   ScrambleText(kDataFileScrambleLevel, count, ""));
    }

    // A race that runs from the next frame on, with the race's music when it is on.
    void Racing()
    {
        m_audio->StopAll();
        world.Coordinator().Session().musicVoice = 0;
        NewRace(false);
        Race().SetAudio(m_audio.get());
        Race().SetSoundListener([this](const char* name, float, float) {
            const std::string sound = name;
            if (sound == "Hurry" || sound == "HurryMore") {
                jingles.push_back({sound, Race().GetRaceTimeMs()});
            }
        });
        Race().StartRace(false, true);
        world.StartRacing();
        // The clock value at which race time is 0: a frame at 5001 + 10000 reads a race time of
        // 10000 ms.
        m_raceStart = 5001;
    }

    // Frames every step ms of race time up to until ms.
    void RaceUntil(int64_t until, int64_t step)
    {
        // The frame time has to match the step, because the frames get the clock and the frame
        // time separately. The end is included: 24000 with a step of 500 gives 48 frames, the last
        // at 24000 ms.
        world.SetFrameTime(static_cast<float>(step) / 1000.0f);
        for (int64_t t = step; t <= until; t += step) {
            FrameAt(m_raceStart + t);
        }
    }

    float MusicSpeed() const
    {
        // Stays 0 when the session has no playing music voice, which is the speed the case with
        // music off expects.
        float speed = 0.0f;
        m_audio->GetSpeed(const_cast<RaceHudTest*>(this)->world.Coordinator().Session().musicVoice, speed);
        return speed;
    }

    uint32_t Pixel(int32_t x, int32_t y) { return world.Screen().Pixels()[y * world.Screen().Pitch() + x] & 0xFFFFFF; }

    testenv::ScopedFolder m_folder{"race-hud"};
    std::unique_ptr<KeAudioManager> m_audio;
    std::vector<Jingle> jingles;
    int64_t m_raceStart = 0;
};

TEST_F(RaceHudTest, TheMusicHurriesTowardsTheRecord)
{
    struct Case {
        const char* table;
        const char* music;
        std::vector<Jingle> jingles;
        float speed;
    };
    // A 20 s record is announced at half its time and again when it is reached, and each step adds
    // 0.25 to the speed: 1 + 2 * 0.25 = 1.5. An 8 s record gets no "Hurry" at 4 s, yet ends at the
    // same speed. With music off there is no jingle and no voice, but Tempo still climbs to 1.5.
    const Case cases[] = {
        {"ann:20000;", "1", {{"Hurry", 10000}, {"HurryMore", 20000}}, 1.5f},
        {"ann:8000;", "1", {{"HurryMore", 8000}}, 1.5f},
        // Without a record the tempo creeps up to its cap in 20 s.
        {"", "1", {{"Hurry", 20000}}, 1.5f},
        {"ann:8000;", "0", {}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table + std::string(" music ") + c.music);
        WriteTable(c.table);
        world.Options().SetOn(BvOptions::Flag::Music, std::string(c.music) == "1");
        jingles.clear();
        Racing();
        RaceUntil(24000, 500);
        EXPECT_EQ(jingles, c.jingles);
        EXPECT_EQ(MusicSpeed(), c.speed);
        EXPECT_FLOAT_EQ(Race().Tempo(), 1.5f);
    }
}

TEST_F(RaceHudTest, AHurryStepRaisesTheSpeedByAQuarterAndMarksThePause)
{
    WriteTable("ann:20000;");
    world.Options().SetOn(BvOptions::Flag::Music, true);
    Racing();
    RaceUntil(10000, 500);
    ASSERT_EQ(jingles.size(), 1u);
    // The pause is marked in clock time, not race time, hence the fixture's start plus 15001 ms.
    EXPECT_EQ(Race().HurryPauseTime(), start + static_cast<uint64_t>(m_raceStart + 10000));
    EXPECT_FLOAT_EQ(MusicSpeed(), 1.25f);
}

TEST_F(RaceHudTest, TheBadgeIsTheBestPlaceTheRunningTimeCanStillReach)
{
    const KeImage gold(nullptr, 0, 0, nullptr, "Assets/Badges/Gold.png");
    const KeImage silver(nullptr, 0, 0, nullptr, "Assets/Badges/Silver.png");
    const KeImage bronze(nullptr, 0, 0, nullptr, "Assets/Badges/Bronze.png");
    const KeImage tenth(nullptr, 0, 0, nullptr, "Assets/Badges/Badge.png");
    const int32_t cx = tenth.Width() / 2;
    const int32_t cy = tenth.Height() / 2;
    const auto centreOf = [&](const KeImage& badge) { return badge.Pixels()[cy * badge.Pitch() + cx] & 0xFFFFFF; };
    const auto badgeAt = [&](int64_t raceMs) {
        world.Screen().Fill(0);
        FrameAt(m_raceStart + raceMs);
        // The badge's top left corner lies at (640 - width - 11, 10), and its centre pixel is
        // compared with the centre of the image file. The screen is cleared before each frame so
        // that an earlier badge cannot be read by mistake.
        return Pixel(640 - tenth.Width() - 11 + cx, 10 + cy);
    };
    // If two badges shared a centre colour, the checks below could not tell them apart.
    ASSERT_NE(centreOf(gold), centreOf(silver));
    world.SetFrameTime(0.0f);
    // One entry: gold under it, then silver (nobody holds second place), never bronze.
    WriteTable("ann:10000;");
    Racing();
    world.SetFrameTime(0.0f);
    EXPECT_EQ(badgeAt(9999), centreOf(gold));
    EXPECT_EQ(badgeAt(10000), centreOf(silver));
    EXPECT_EQ(badgeAt(60000), centreOf(silver));
    WriteTable("ann:10000;bob:12000;cid:14000;");
    Racing();
    world.SetFrameTime(0.0f);
    // A time equal to an entry has already lost that place: 12000 ms no longer beats bob, so
    // bronze is the best left, and at 14000 ms cid's place is gone too.
    EXPECT_EQ(badgeAt(12000), centreOf(bronze));
    EXPECT_EQ(badgeAt(14000), centreOf(tenth));
}

TEST_F(RaceHudTest, ADeathGreysTheScreenAndRumblesFor200Ms)
{
    world.Coordinator().Pulse().Update(1.0f);
    world.StartRacing();
    FrameAt(6000);
    EXPECT_EQ(pad.lowFrequencyMotor, 0.0f);
    world.Player().Kill();
    world.Screen().Fill(0x00FF0000);
    FrameAt(6100);
    EXPECT_EQ(pad.lowFrequencyMotor, 1.0f);
    EXPECT_EQ(pad.highFrequencyMotor, 1.0f);
    // Red greys to a third of its value; the hint lies at three quarters down.
    EXPECT_EQ(Pixel(300, 100), 0x555555u);
    int32_t hint = 0;
    for (int32_t y = 470; y < 510; ++y) {
        for (int32_t x = 0; x < 640; ++x) {
            hint += Pixel(x, y) != 0x555555u ? 1 : 0;
        }
    }
    EXPECT_GT(hint, 100);
    // The 200 ms count from the kill, made while the clock stood at 6000, not from the first
    // rumbling frame at 6100. The motors therefore still run at 6199 and are still at 6201.
    FrameAt(6199);
    EXPECT_EQ(pad.lowFrequencyMotor, 1.0f);
    FrameAt(6201);
    EXPECT_EQ(pad.lowFrequencyMotor, 0.0f);
    EXPECT_EQ(pad.highFrequencyMotor, 0.0f);
}

TEST_F(RaceHudTest, LeavingWithinTheRumbleStopsThePadsMotors)
{
    world.StartRacing();
    FrameAt(6000);
    world.Player().Kill();
    FrameAt(6050);
    ASSERT_EQ(pad.lowFrequencyMotor, 1.0f);
    // The motors must stop with the change of race itself, as no later frame is given here that
    // could end the rumble.
    NewRace();
    EXPECT_EQ(pad.lowFrequencyMotor, 0.0f);
    EXPECT_EQ(pad.highFrequencyMotor, 0.0f);
}

TEST_F(RaceHudTest, WithTheHudOffNeitherBestTimeNorBadgeNorLevelCountIsDrawn)
{
    // Counts the pixels in the top 60 rows that differ from the fill. Mode and switch are set
    // before NewRace so that the race is made under them.
    const auto drawn = [this](bool hud, BvGameMode mode) {
        world.Coordinator().Session().gameMode = mode;
        world.Options().SetOn(BvOptions::Flag::ShowHud, hud);
        NewRace();
        world.StartRacing();
        world.Screen().Fill(0x00123456);
        FrameAt(6000);
        int32_t changed = 0;
        for (int32_t y = 0; y < 60; ++y) {
            for (int32_t x = 0; x < 640; ++x) {
                changed += Pixel(x, y) != 0x123456u ? 1 : 0;
            }
        }
        return changed;
    };
    for (const BvGameMode mode : {BvGameModeNormal, BvGameModeRandomLevels}) {
        EXPECT_GT(drawn(true, mode), 100) << mode;
        EXPECT_EQ(drawn(false, mode), 0) << mode;
    }
    world.Coordinator().Session().gameMode = BvGameModeNormal;
}

} // namespace
