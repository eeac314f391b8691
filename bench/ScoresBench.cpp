// Speed of the best times and the ghost: reading a score file of ten entries
// and a 10,000-event recording (at most 5 ms), writing it (at most 5 ms), and
// one frame's ghost playback and step (at most 5 us). Runs in a user data
// folder of its own under the temporary folder.
#include "Gameplay/BvScoreFile.h"
#include "QuietStdout.h"
#include "RaceBenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {
constexpr int32_t kEvents = 10000;
// About one event a frame, as a player's run has at most.
constexpr int64_t kEventSpacingMs = 17;
const std::string kPath = "Maps/T/Level.dat";
const std::string kLevelId = "123456789";

// Right and jump pressed and released in turn, from a race time on.
BvInputRecording LongRun(int64_t from)
{
    BvInputRecording run;
    for (int32_t i = 0; i < kEvents; ++i) {
        run.Set(from + i * kEventSpacingMs, i % 2 == 0 ? (i / 2) % 2 * 3 + 2 : (i / 2) % 2 * 3);
    }
    return run;
}

BvScoreTable TenEntries()
{
    BvScoreTable table;
    for (int32_t i = 1; i <= 10; ++i) {
        table.emplace_back("PLAYER NUMBER " + std::to_string(i), FormatScoreTime(30000 + i * 1234));
    }
    return table;
}

// A user data folder with the level's tour folder, removed afterwards.
class ScoreFolder {
public:
    ScoreFolder()
        : m_base(fs::temp_directory_path() / ("blinkvale-scores-bench-" + std::to_string(std::random_device{}())))
    {
        setenv("XDG_DATA_HOME", m_base.c_str(), 1);
        fs::create_directories(m_base / "Blinkvale" / "Maps" / "T");
    }
    ~ScoreFolder()
    {
        std::error_code ignored;
        fs::remove_all(m_base, ignored);
    }
    ScoreFolder(const ScoreFolder&) = delete;
    ScoreFolder& operator=(const ScoreFolder&) = delete;

private:
    fs::path m_base;
};

// A score file of ten entries and the long run, as the game writes it.
struct WrittenScoreFile {
    WrittenScoreFile()
    {
        file.SetData(TenEntries(), {}, "");
        Write();
    }
    bool Write() { return file.Write(kPath, kLevelId, {.recording = &run, .saveRecording = true}); }

    const ScoreFolder folder;
    const QuietStdout quiet;
    const BvInputRecording run = LongRun(0);
    BvScoreFile file;
};

void ScoreFileRead(benchmark::State& state)
{
    WrittenScoreFile written;
    for (auto _ : state) {
        written.file.Load(kPath, kLevelId);
        benchmark::DoNotOptimize(written.file.LoadedRecording().Size());
    }
    state.counters["entries"] = static_cast<double>(written.file.Table().size());
    state.counters["events"] = static_cast<double>(written.file.LoadedRecording().Size());
}
BENCHMARK(ScoreFileRead)->Unit(benchmark::kMillisecond);

void ScoreFileWrite(benchmark::State& state)
{
    WrittenScoreFile written;
    bool ok = true;
    for (auto _ : state) {
        ok = written.Write() && ok;
    }
    state.counters["written"] = ok ? 1.0 : 0.0;
}
BENCHMARK(ScoreFileWrite)->Unit(benchmark::kMillisecond);

// The ghost replays a long run on the race's full level; a run that ends
// starts again from the race time it has reached.
void GhostFrame(benchmark::State& state)
{
    benchrace::Race race(false);
    OvGameplayManager& manager = race.Manager();
    manager.SetScoreData({}, LongRun(manager.GetRaceTimeMs()), "");
    int32_t frames = 0;
    for (auto _ : state) {
        if (++frames % kEvents == 0) {
            state.PauseTiming();
            manager.SetScoreData({}, LongRun(manager.GetRaceTimeMs()), "");
            state.ResumeTiming();
        }
        platform::AdvanceManualClock(kEventSpacingMs);
        manager.UpdateGhost(race.FrameTime());
    }
    benchmark::DoNotOptimize(manager.Ghost()->X());
}
BENCHMARK(GhostFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
} // namespace
