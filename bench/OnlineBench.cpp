// Speed of the shared-level user list: one frame of the list with 17 rows
// (darkening, titles, markers, names, counts, selection frame, page row,
// arrows and buttons) at most 1 ms, and a MAPUSERLIST reply of 10,000 users
// from a loopback web service, from the request to the list's entries, at
// most 50 ms (the transport reads a stream 128 bytes at a time with a
// millisecond's pause, which alone takes about 1.5 s for its 180 kB; the
// handling once the bytes are in is measured on its own):
//   build/bin/blinkvale_bench --benchmark_filter='UserList'
#include "BenchMenus.h"
#include "Network/WzPacketType.h"
#include "Online/BvNetworkManager.h"
#include "Online/BvOnlineMenu.h"
#include "Online/BvOnlineSettings.h"
#include "Online/BvUserListScreen.h"
#include "Platform/Sockets.h"
#include "QuietStdout.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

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
    BvOnlineMenu& online = *menus.Manager().OnlineMenu();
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

void OnlineUserListReply(benchmark::State& state)
{
    constexpr int kUsers = 10000;
    Menus menus;
    const QuietStdout quiet;
    LoopbackService service(UserRecords(kUsers));
    BvOnlineSettings settings;
    settings.SetWebService("127.0.0.1", "web.test", service.Port());
    BvNetworkManager client(settings);
    menus.App().SetWebClientForTests(&client);
    BvUserListScreen& list = *menus.Manager().OnlineMenu()->UserList();
    for (auto _ : state) {
        list.Refresh();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (list.Waiting() && std::chrono::steady_clock::now() < giveUp) {
            client.Poll();
        }
        if (list.Entries().size() != kUsers) {
            state.SkipWithError("the user list did not arrive");
            break;
        }
    }
    state.counters["entries"] = static_cast<double>(list.Entries().size());
    menus.App().SetWebClientForTests(nullptr);
    client.Stop();
}
BENCHMARK(OnlineUserListReply)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same reply once its bytes are in: the client's reply handling, the
// dispatch and the list's parse into entries, without the transport.
void OnlineUserListReplyHandling(benchmark::State& state)
{
    constexpr int kUsers = 10000;
    Menus menus;
    const QuietStdout quiet;
    LoopbackService service("");
    BvOnlineSettings settings;
    settings.SetWebService("127.0.0.1", "web.test", service.Port());
    BvNetworkManager client(settings);
    menus.App().SetWebClientForTests(&client);
    BvUserListScreen& list = *menus.Manager().OnlineMenu()->UserList();
    const std::string reply = "[HP]MAPUSERLIST" + UserRecords(kUsers) + "[HP&]";
    for (auto _ : state) {
        client.HandleReplyBytes(WzPacketHeaderless, reply);
        benchmark::DoNotOptimize(list.Entries().data());
    }
    state.counters["entries"] = static_cast<double>(list.Entries().size());
    menus.App().SetWebClientForTests(nullptr);
    client.Stop();
}
BENCHMARK(OnlineUserListReplyHandling)->Unit(benchmark::kMillisecond)->MinTime(2.0);
} // namespace
