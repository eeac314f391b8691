// Speed of the shared-level user list: one frame of the list with 17 rows
// (darkening, titles, markers, names, counts, selection frame, page row,
// arrows and buttons) at most 1 ms, and a MAPUSERLIST reply of 10,000 and of
// 100,000 users (about 0.2 and 2.3 MB) from a loopback web service, from the
// request to the list's entries. Each reply benchmark first reads the same
// answer from the same service over a plain socket (connect, request, read to
// the end marker; the best of kPlainReads) and gives that as plain_read_ms,
// its own mean as shown_ms and their ratio as ratio. shown_ms was about 3 ms
// for 10,000 users and 14 to 17 ms for 100,000 on a quiet machine (ratio about
// 15 and 10), and up to 11 and 36 ms at a load average of 20 to 80 (the client
// starts a fresh connection with its jobs for each request and parses every
// record, the plain read neither):
//   build/bin/blinkvale_bench --benchmark_filter='UserList'
#include "BenchMenus.h"
#include "Online/BvOnlineMenu.h"
#include "Online/BvOnlineScreens.h"
#include "Online/BvScreenWebLinks.h"
#include "Online/BvUserListScreen.h"
#include "Platform/Sockets.h"
#include "QuietStdout.h"
#include "Web/BvNetworkManager.h"
#include "Web/BvOnlineSettings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {
using benchmenus::Menus;

// "1" and records of users 1000 on, every fifth marked.
std::string UserRecords(int count)
{
    std::string payload = "1";
    for (int i = 0; i < count; ++i) {
        payload += std::to_string(1000 + i) + ",player" + std::to_string(i) + "," + std::to_string(i % 100) + "," +
                   (i % 5 == 0 ? "1" : "0") + ";";
    }
    return payload;
}

// A web service on a loopback port that answers every request on a
// connection of its own: the user list to a "mapuserlist" form, the version
// to anything else; it keeps the connection until the client closes it.
class LoopbackService {
public:
    explicit LoopbackService(const std::string& userList)
        : m_listener(platform::ListenOnLoopback(0)), m_userList(Marked("MAPUSERLIST" + userList)),
          m_version(Marked("VERSION106")), m_thread([this] { Serve(); })
    {
    }
    ~LoopbackService()
    {
        m_stop.store(true);
        platform::ShutDownSocket(m_listener);
        m_thread.join();
        platform::CloseSocket(m_listener);
    }
    LoopbackService(const LoopbackService&) = delete;
    LoopbackService& operator=(const LoopbackService&) = delete;

    uint16_t Port() const { return platform::LocalPort(m_listener); }

private:
    static std::string Marked(const std::string& reply)
    {
        const std::string body = "[HP]" + reply + "[HP&]";
        return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    }

    void Serve()
    {
        while (!m_stop.load()) {
            const platform::SocketHandle peer = platform::AcceptConnection(m_listener);
            if (peer < 0) {
                continue;
            }
            const std::string request = ReadRequest(peer);
            const std::string& answer = request.find("qcode=mapuserlist") != std::string::npos ? m_userList : m_version;
            if (!request.empty()) {
                platform::SendOnSocket(peer, answer.data(), answer.size());
                // The client closes the connection when its next request starts one.
                char rest[256];
                while (!m_stop.load() && platform::ReceiveOnSocket(peer, rest, sizeof rest) > 0) {
                }
            }
            platform::ShutDownSocket(peer);
            platform::CloseSocket(peer);
        }
    }

    // The head and as much body as its Content-Length names; "" when the peer left first.
    static std::string ReadRequest(platform::SocketHandle peer)
    {
        std::string bytes;
        char buffer[4096];
        while (true) {
            const size_t head = bytes.find("\r\n\r\n");
            if (head != std::string::npos) {
                const size_t length = bytes.find("Content-Length: ");
                const size_t body =
                    length == std::string::npos || length > head ? 0 : std::stoul(bytes.substr(length + 16));
                if (bytes.size() >= head + 4 + body) {
                    return bytes;
                }
            }
            if (!platform::WaitUntilReadable(peer, 2000)) {
                return "";
            }
            const int64_t read = platform::ReceiveOnSocket(peer, buffer, sizeof buffer);
            if (read <= 0) {
                return "";
            }
            bytes.append(buffer, static_cast<size_t>(read));
        }
    }

    platform::SocketHandle m_listener;
    std::string m_userList;
    std::string m_version;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

void MenuUserListFrame(benchmark::State& state)
{
    Menus menus;
    BvOnlineMenu& online = *OnlineMenuOf(menus.Manager());
    online.SetView(BvOnlineViewUserList);
    BvUserListScreen& list = *online.UserList();
    list.OnUserList(UserRecords(40));
    list.Select(0, 3);
    for (auto _ : state) {
        list.Run();
        benchmark::DoNotOptimize(menus.Screen().Pixels());
    }
    state.counters["rows"] = list.RowsOnPage();
}
BENCHMARK(MenuUserListFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

using BenchClock = std::chrono::steady_clock;
constexpr int kPlainReads = 20;

double Milliseconds(BenchClock::duration span)
{
    return std::chrono::duration<double, std::milli>(span).count();
}

// The service's user-list answer read over a plain socket, as fast as the
// loopback gives it: connect, the request, every byte up to the end marker.
double PlainReadMs(uint16_t port)
{
    const std::string request = "POST / HTTP/1.1\r\nHost: web.test\r\nContent-Length: 17\r\n"
                                "Connection: close\r\n\r\nqcode=mapuserlist";
    double best = 0.0;
    std::string bytes;
    std::vector<char> buffer(64 * 1024);
    for (int i = 0; i < kPlainReads; ++i) {
        const auto start = BenchClock::now();
        const platform::SocketHandle socket = platform::OpenSocket(platform::SocketKind::Stream);
        platform::ConnectSocket(socket, platform::ParseIPv4("127.0.0.1"), port);
        platform::SendOnSocket(socket, request.data(), request.size());
        bytes.clear();
        while (bytes.size() < 5 || bytes.compare(bytes.size() - 5, 5, "[HP&]") != 0) {
            const int64_t read = platform::ReceiveOnSocket(socket, buffer.data(), buffer.size());
            if (read <= 0) {
                break;
            }
            bytes.append(buffer.data(), static_cast<size_t>(read));
        }
        const double took = Milliseconds(BenchClock::now() - start);
        platform::ShutDownSocket(socket);
        platform::CloseSocket(socket);
        best = i == 0 ? took : std::min(best, took);
    }
    return best;
}

void OnlineUserListReply(benchmark::State& state)
{
    const auto kUsers = static_cast<int>(state.range(0));
    Menus menus;
    const QuietStdout quiet;
    LoopbackService service(UserRecords(kUsers));
    const double plainMs = PlainReadMs(service.Port());
    BvOnlineSettings settings;
    settings.SetWebService("127.0.0.1", "web.test", service.Port());
    BvCoordinator& coordinator = menus.Coordinator();
    BvNetworkManager client(coordinator, settings);
    client.SetLinks(
        std::make_unique<BvScreenWebLinks>(&menus.Manager(), coordinator.Popup(), coordinator.Translations()));
    menus.App().SetWebClientForTests(&client);
    // The application hands its client on to its own coordinator; this one is the fixture's.
    coordinator.HandLinks();
    BvUserListScreen& list = *OnlineMenuOf(menus.Manager())->UserList();
    BenchClock::duration shown{};
    for (auto _ : state) {
        const auto start = BenchClock::now();
        list.Refresh();
        const auto giveUp = start + std::chrono::seconds(10);
        while (list.Waiting() && BenchClock::now() < giveUp) {
            client.Poll();
        }
        shown += BenchClock::now() - start;
        if (list.Entries().size() != static_cast<size_t>(kUsers)) {
            state.SkipWithError("the user list did not arrive");
            break;
        }
    }
    const double shownMs = Milliseconds(shown) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["entries"] = static_cast<double>(list.Entries().size());
    state.counters["plain_read_ms"] = plainMs;
    state.counters["shown_ms"] = shownMs;
    state.counters["ratio"] = plainMs > 0.0 ? shownMs / plainMs : 0.0;
    menus.App().SetWebClientForTests(nullptr);
    coordinator.HandLinks();
    client.Stop();
}
BENCHMARK(OnlineUserListReply)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
} // namespace
