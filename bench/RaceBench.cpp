// Speed of one race step (BvCoreGameplayManager::UpdateRace) on a full
// 20 x 20 level: with the player and 20 walking cows at most 100 us, with the
// player alone at most 10 us. Runs in a user data folder of its own under the
// temporary folder.
#include "RaceBenchSupport.h"

#include <benchmark/benchmark.h>

namespace {
using benchrace::Race;

// Arg: 1 with the 20 cows, 0 with the player alone.
void RaceStep(benchmark::State& state)
{
    Race race(state.range(0) != 0);
    for (auto _ : state) {
        race.Step();
    }
    state.counters["cows"] = static_cast<double>(race.Cows());
    state.counters["player_alive"] = race.PlayerAlive() ? 1.0 : 0.0;
}
BENCHMARK(RaceStep)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
} // namespace
