#include "Gameplay/Entities/OvEntity.h"

#include "Core/BvScreenSize.h"
#include "Gameplay/Entities/OvEnemy.h"
#include "Gameplay/Entities/OvPlayer.h"
#include "game/Gameplay/RaceTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using racetest::RaceWorld;

namespace {
constexpr float kSteadyMs = 16.0f;
constexpr float kSlowMs = 120.0f;
constexpr uint32_t kShortestMs = 10;
constexpr uint32_t kLongestMs = 300;
// At 16 ms a frame, right and jump held from the start, the first jump on
// TUTORIAL ends at the first step's face and the second lands on it by this frame.
constexpr int32_t kJumpFrames = 80;
constexpr int64_t kRaceMs = 2500;
constexpr int32_t kJumpTapEvery = 9;
constexpr int32_t kFailuresShown = 20;
constexpr uint32_t kFirstSeed = 45;
constexpr int32_t kRandomSequences = 16;
constexpr int32_t kRandomFrames = 1000;

// Frame times of a loaded machine: a steady run with one spike at every frame
// of the first jumps in turn (one sequence per frame), frames that alternate,
// or frames at random.
struct Family {
    std::string name;
    int32_t sequences;
    // Milliseconds of that frame of that sequence.
    std::function<float(int32_t sequence, int32_t frame)> ms;
};

void PrintTo(const Family& family, std::ostream* out)
{
    *out << family.name;
}

Family Spikes(int32_t spikeMs)
{
    return {"Spike" + std::to_string(spikeMs), kJumpFrames, [spikeMs](int32_t sequence, int32_t frame) {
                return frame == sequence ? static_cast<float>(spikeMs) : kSteadyMs;
            }};
}

// One sequence from each of a run of fixed seeds; the standard fixes this
// generator's numbers, so the runs are the same everywhere.
Family AtRandom()
{
    auto times = std::make_shared<std::vector<std::vector<float>>>();
    for (int32_t sequence = 0; sequence < kRandomSequences; ++sequence) {
        std::minstd_rand generator(kFirstSeed + static_cast<uint32_t>(sequence));
        std::vector<float>& frames = times->emplace_back();
        for (int32_t frame = 0; frame < kRandomFrames; ++frame) {
            frames.push_back(static_cast<float>(kShortestMs + generator() % (kLongestMs - kShortestMs + 1)));
        }
    }
    return {"Random10To300", kRandomSequences, [times](int32_t sequence, int32_t frame) {
                return (*times)[static_cast<size_t>(sequence)][static_cast<size_t>(frame % kRandomFrames)];
            }};
}

std::vector<Family> LoadedMachine()
{
    return {Spikes(50),
            Spikes(100),
            Spikes(250),
            Spikes(500),
            // Either frame first.
            {"Alternating16And120", 2,
             [](int32_t sequence, int32_t frame) { return (frame + sequence) % 2 == 0 ? kSteadyMs : kSlowMs; }},
            AtRandom()};
}

struct Script {
    const char* name;
    bool right;
    std::function<bool(int32_t frame)> jump;
};

// The player idle at the Start leaves the cows walking for the whole run.
const Script kScripts[] = {
    {"right and jump held", true, [](int32_t) { return true; }},
    {"right held, jump tapped", true, [](int32_t frame) { return frame % kJumpTapEvery == 0; }},
    {"idle", false, [](int32_t) { return false; }},
};

std::vector<std::string> ShippedLevelFiles(RaceWorld& world)
{
    std::vector<std::string> files;
    for (int32_t tour = 0; tour < world.Map().TourCount(); ++tour) {
        world.Map().SelectTour(tour);
        for (const std::string& file : world.Map().CurrentTourLevels()) {
            files.push_back(file);
        }
    }
    return files;
}

// Why an actor cannot be seen where it stands: outside the play area, or in
// a cell that stops it (a cube in 3D hides it whole).
std::optional<std::string> Hidden(const OvEntity& actor, const OvEnvironmentManager& map)
{
    const auto blockSize = static_cast<float>(map.BlockSize());
    const auto where = [&actor] {
        std::ostringstream text;
        text << "at (" << actor.X() << ", " << actor.Y() << ")";
        return text.str();
    };
    if (actor.X() < 0.0f || actor.Y() < 0.0f || actor.X() > static_cast<float>(ScreenWidth) - blockSize ||
        actor.Y() > static_cast<float>(ScreenHeight) - blockSize) {
        return where() + " outside the play area";
    }
    // The box can reach into its own cell and the next one on each axis.
    const auto firstColumn = static_cast<int32_t>(actor.X() / blockSize);
    const auto firstRow = static_cast<int32_t>(actor.Y() / blockSize);
    for (int32_t column = firstColumn; column <= firstColumn + 1; ++column) {
        for (int32_t row = firstRow; row <= firstRow + 1; ++row) {
            if (!map.IsPassable(column, row, actor.IsLive()) &&
                actor.OverlapsTile(actor.X(), actor.Y(), static_cast<float>(column), static_cast<float>(row))) {
                return where() + " inside cell (" + std::to_string(column) + ", " + std::to_string(row) + ")";
            }
        }
    }
    return std::nullopt;
}

// A fresh attempt on the level, as the coordinator makes one for every try:
// a new race, the level read again with its Start and its cows.
void NewAttempt(RaceWorld& world)
{
    world.NewRace();
    world.Map().ReloadLevel();
    world.StartRacing();
}

// The first frame of the run in which the live player or a cow cannot be seen.
std::optional<std::string> FirstHiddenActor(RaceWorld& world, const Family& family, int32_t sequence,
                                            const Script& script)
{
    NewAttempt(world);
    OvGameplayManager& race = world.Race();
    for (int32_t frame = 0; race.GetRaceTimeMs() < kRaceMs && !race.IsFinished(); ++frame) {
        world.SetFrameTime(family.ms(sequence, frame) / 1000.0f);
        // The race step alone: the screen's drawing moves nobody.
        world.StepRace({.jump = script.jump(frame), .right = script.right});
        if (!world.Player().IsAlive()) {
            // A cow or fire met on the way; the cows stand still from now on.
            return std::nullopt;
        }
        const std::string inFrame = " in frame " + std::to_string(frame);
        if (const auto hidden = Hidden(world.Player(), world.Map())) {
            return "player " + *hidden + inFrame;
        }
        for (const OvEnemy* cow : race.Enemies()) {
            if (const auto hidden = Hidden(*cow, world.Map())) {
                return "cow " + *hidden + inFrame;
            }
        }
    }
    return std::nullopt;
}

class OvEntityFrameTimes : public testing::TestWithParam<Family> {};
} // namespace

// However long or uneven the frames, a move ends at the face of what stops
// it: the live player and the cows never stand in a block or leave the level.
TEST_P(OvEntityFrameTimes, NoFrameLeavesThePlayerOrACowInsideABlockOnAnyShippedLevel)
{
    const Family& family = GetParam();
    RaceWorld world(RaceWorld::ShippedMaps{}, kSteadyMs / 1000.0f);
    const std::vector<std::string> levels = ShippedLevelFiles(world);
    ASSERT_EQ(levels.front(), "Tutorial.map");
    int32_t failures = 0;
    for (const std::string& level : levels) {
        ASSERT_TRUE(world.LoadLevelNamed(level));
        for (const Script& script : kScripts) {
            for (int32_t sequence = 0; sequence < family.sequences; ++sequence) {
                const auto hidden = FirstHiddenActor(world, family, sequence, script);
                if (hidden && ++failures <= kFailuresShown) {
                    ADD_FAILURE() << level << ", " << script.name << ", " << family.name << " #" << sequence << ": "
                                  << *hidden;
                }
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(LoadedMachine, OvEntityFrameTimes, testing::ValuesIn(LoadedMachine()),
                         [](const testing::TestParamInfo<Family>& info) { return info.param.name; });
