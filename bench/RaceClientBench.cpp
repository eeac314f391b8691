// One update of the race client that takes 1,000 queued position messages, as
// a server streaming positions to a client that fell behind would queue them.
#include "App/KeUtilities.h"
#include "Network/WzPacket.h"
#include "Network/WzPacketManager.h"
#include "Network/WzPacketType.h"
#include "Network/WzSocket.h"
#include "Top/BvCoordinator.h"
#include "Top/KaApp.h"
#include "Web/BvMultiplayerNetworkManager.h"
#include "Web/BvRaceClientLinks.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

namespace {
constexpr int kMessages = 1000;

// Two players whose positions are only stored; no keyboard.
class BenchRaceLinks : public BvRaceClientLinks {
public:
    explicit BenchRaceLinks(std::array<int32_t, 4>& positions) : m_positions(positions) {}

    int32_t PlayerCount() const override { return 2; }
    void SetPlayerPosition(int32_t index, int32_t x, int32_t y) override
    {
        m_positions[static_cast<size_t>(2 * index)] = x;
        m_positions[static_cast<size_t>(2 * index + 1)] = y;
    }
    const KeInput* Input() const override { return nullptr; }

private:
    std::array<int32_t, 4>& m_positions;
};

class BenchRaceClient : public BvMultiplayerNetworkManager {
public:
    BenchRaceClient(BvGameLinks& game, const BvOnlineSettings& settings) : BvMultiplayerNetworkManager(game, settings)
    {
        SetLinks(std::make_unique<BenchRaceLinks>(positions));
    }

    std::array<int32_t, 4> positions{};
};

void UpdateWithAThousandPositions(benchmark::State& state)
{
    BvOnlineSettings settings;
    settings.SetRaceServer(BvOnlineSettings::kDefaultRaceServer, BvOnlineSettings::kDefaultRacePort, 0);
    // No race starts: the game is only there to be handed.
    KaApp app;
    BvCoordinator game{&app, BvCoordinator::BareForTests{}};
    BenchRaceClient client(game, settings);
    client.Start();
    WzPacketManager* packets = client.GetPacketManager();
    WzSocket* socket = client.GetSocket();
    for (auto _ : state) {
        state.PauseTiming();
        // Nothing really arrives: the connection must not time out meanwhile.
        socket->SetLastReceived(GetMilliseconds(), nullptr);
        client.SetTrafficState(true, false);
        for (int i = 0; i < kMessages; ++i) {
            auto packet = std::make_unique<WzPacket>(socket);
            packet->Set("4.1." + std::to_string(i) + "," + std::to_string(kMessages - i), WzPacketData,
                        client.ServerEndpoint());
            packets->PushIncoming(std::move(packet));
        }
        state.ResumeTiming();
        client.Update();
        benchmark::DoNotOptimize(client.positions);
    }
    client.Stop();
}
} // namespace

BENCHMARK(UpdateWithAThousandPositions)->Name("RaceClientUpdate/1000Positions")->Unit(benchmark::kMicrosecond);
