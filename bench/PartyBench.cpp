// Speed of the Marathon draw that fails: a user folder of 10 tours of 100
// levels in which only levels 0 and 1 of each tour are 10 x 10, the only size
// allowed, so that the third slot spends all its 501 attempts, each reading
// the drawn level's size (from its file, once per level and draw). It runs
// inside one frame of the map-size screen: at most 50 ms.
//   build/bin/blinkvale_bench --benchmark_filter=PartyMarathon
// Runs in a user data folder of its own under the temporary folder.
#include "App/KeRandom.h"
#include "App/KeUtilities.h"
#include "BenchCoordinator.h"
#include "Core/BvPartyMode.h"
#include "Environment/CoreEnvironmentManager/BvLevelFile.h"
#include "Environment/CoreEnvironmentManager/BvMapFiles.h"
#include "Environment/CoreEnvironmentManager/BvTourFile.h"
#include "Environment/OvEnvironmentManager.h"
#include "Menus/BvPartyMenu.h"
#include "QuietStdout.h"
#include "Screen/Surface/KeSurface.h"
#include "Top/BvCoordinator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr int32_t kTours = 10;
constexpr int32_t kLevels = 100;

// Every tour's levels 0 and 1 are 10 x 10, the others 20 x 20, each with a floor.
void WriteMixedTours()
{
    std::vector<std::string> folders;
    for (int32_t t = 0; t < kTours; ++t) {
        folders.push_back("Tour" + std::to_string(t));
        const std::string path = "Maps/" + folders.back() + "/";
        fs::create_directories(GetUserDataPath() + path);
        BvTourFile tour;
        tour.entry.name = folders.back();
        tour.entry.tourId = std::to_string(200 + t);
        for (int32_t l = 0; l < kLevels; ++l) {
            BvLevelFile level;
            level.blockSize = l < 2 ? 64 : 32;
            level.hasName = true;
            level.name = "Level " + std::to_string(l);
            level.levelId = std::to_string(5000 + kLevels * t + l);
            level.hasTourId = true;
            level.tourId = tour.entry.tourId;
            for (int32_t x = 0; x < 20; ++x) {
                level.grid.Set(x, 9, 1);
            }
            tour.levels.push_back("Level" + std::to_string(l) + ".map");
            WriteDataFile(path + tour.levels.back(), level.Lines(), true);
        }
        WriteDataFile(path + "tour.dat", tour.Lines(), false);
    }
    WriteDataFile("Maps/tours.dat", folders, false);
}

// The party's state on a bare coordinator over those tours, Marathon chosen.
class MarathonDraw : public benchmenus::BareCoordinator {
public:
    MarathonDraw()
    {
        m_coordinator.Session().partyKind = BvPartyMarathon;
        WriteMixedTours();
        BvRenderTarget target;
        target.backBuffer = &m_screen;
        m_environment = std::make_unique<OvEnvironmentManager>(m_coordinator, target);
        m_coordinator.SetEnvironmentForTests(m_environment.get());
        m_party =
            std::make_unique<BvPartyMenu>(m_coordinator, nullptr, BvMenuDevices{&m_screen, nullptr, nullptr, nullptr});
        KeSeedRandom(3);
    }

    ~MarathonDraw()
    {
        m_party.reset();
        m_coordinator.SetEnvironmentForTests(nullptr);
        m_environment.reset();
    }

    MarathonDraw(const MarathonDraw&) = delete;
    MarathonDraw& operator=(const MarathonDraw&) = delete;

    BvPartyMenu& Party() { return *m_party; }

private:
    KeSurface m_screen{640, 640};
    std::unique_ptr<OvEnvironmentManager> m_environment;
    std::unique_ptr<BvPartyMenu> m_party;
};

void PartyMarathonFailedDraw(benchmark::State& state)
{
    QuietStdout quiet;
    MarathonDraw draw;
    for (auto _ : state) {
        if (draw.Party().BuildRandomLevels(false, true)) {
            state.SkipWithError("a third level of 10 x 10 was drawn");
            break;
        }
    }
}
BENCHMARK(PartyMarathonFailedDraw)->Unit(benchmark::kMillisecond)->MinTime(2.0);
} // namespace
