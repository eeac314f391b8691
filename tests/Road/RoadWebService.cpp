/*
 * Runs the test web server as a child process, points a game at it and asks it which levels a user
 * has. The constructor starts the program and polls its log for the port it chose; the game's
 * settings and the requests here all depend on that port. Each request uses a connection of its
 * own, and its answer is the text between two markers, from which the level list is then parsed.
 * The destructor ends the process and collects it.
 */
#include "Road/RoadWebService.h"

#include "Road/RoadFiles.h"
#include "Road/RoadGame.h"
#include "Road/RoadProcess.h"

#include "Platform/Sockets.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace road {
namespace {
constexpr auto kStartWait = std::chrono::seconds(20);
constexpr auto kStopWait = std::chrono::seconds(10);
constexpr auto kPoll = std::chrono::milliseconds(20);
constexpr int kReplyWaitMs = 5000;
constexpr size_t kChunk = 4096;
constexpr const char* kLoopback = "127.0.0.1";
// The line the service prints once it listens: "... on 127.0.0.1:<port>.".
constexpr std::string_view kListening = "127.0.0.1:";

// 0 until the whole line is out.
uint16_t PortIn(const std::filesystem::path& log)
{
    const std::string text = BytesOf(log);
    const size_t at = text.find(kListening);
    if (at == std::string::npos || text.find('.', at + kListening.size()) == std::string::npos) {
        return 0;
    }
    return static_cast<uint16_t>(std::strtoul(text.c_str() + at + kListening.size(), nullptr, 10));
}

// Empty parts are dropped: "7;;9;" gives "7" and "9".
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator)) {
        if (!part.empty()) {
            parts.push_back(part);
        }
    }
    return parts;
}

// The payload of a reply that begins with keyword and the status "1"; nothing when it does not.
bool PayloadOf(const std::string& reply, const std::string& keyword, std::string& payload)
{
    // For "MAPUSERLIST1" followed by records, the payload is the records alone. On any other
    // status payload is left untouched.
    const std::string success = keyword + "1";
    if (!reply.starts_with(success)) {
        return false;
    }
    payload = reply.substr(success.size());
    return true;
}
} // namespace

RoadWebService::RoadWebService(std::filesystem::path log, const std::string& fault) : m_log(std::move(log))
{
    std::filesystem::create_directories(m_log.parent_path());
    // A line left in the log by an earlier run would give PortIn a stale port.
    std::filesystem::remove(m_log);
    const std::string program = std::string(BLINKVALE_DATA_DIR) + "/blinkvale_test_server";
    // Port 0: any free one, which it prints.
    std::vector<std::string> arguments = {program, "0"};
    if (!fault.empty()) {
        arguments.insert(arguments.end(), {"--fault", fault});
    }
    m_pid = StartProgram(program, arguments, environ, m_log);
    const auto deadline = std::chrono::steady_clock::now() + kStartWait;
    // Ends at once when the program did not start. After that or a timeout the port is still 0 and
    // no error is raised here.
    while (m_pid > 0 && m_port == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kPoll);
        m_port = PortIn(m_log);
    }
}

RoadWebService::~RoadWebService()
{
    // Without a child there is nothing to stop, and kill with 0 or -1 would signal a whole group
    // of processes instead of one.
    if (m_pid <= 0) {
        return;
    }
    kill(m_pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kStopWait;
    // With WNOHANG, waitpid gives 0 while the child still runs; any other result means it was
    // collected or cannot be waited for.
    while (waitpid(m_pid, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(m_pid, SIGKILL);
            // This wait blocks, so the killed child does not stay behind as a zombie.
            waitpid(m_pid, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(kPoll);
    }
}

void RoadWebService::ServeGame(RoadGame& game) const
{
    const std::string port = std::to_string(m_port);
    game.SetEnvironment("BLINKVALE_VERSION_HOST", kLoopback);
    game.SetEnvironment("BLINKVALE_WEB_HOST", kLoopback);
    game.SetEnvironment("BLINKVALE_WEB_PORT", port);
    game.SetEnvironment("BLINKVALE_UPLOADS_HOST", kLoopback);
    game.SetEnvironment("BLINKVALE_UPLOADS_PORT", port);
}

// The form is sent as given, so the caller encodes it. No socket, no connection, a timeout before
// the end marker and missing markers all give an empty string.
std::string RoadWebService::Ask(const std::string& form) const
{
    const platform::SocketHandle socket = platform::OpenSocket(platform::SocketKind::Stream);
    if (socket < 0) {
        return {};
    }
    std::string answer;
    if (platform::ConnectSocket(socket, platform::ParseIPv4(kLoopback), m_port)) {
        const std::string request = "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                    "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                    std::to_string(form.size()) + "\r\nConnection: close\r\n\r\n" + form;
        platform::SendOnSocket(socket, request.data(), request.size());
        char chunk[kChunk];
        // The service may keep the connection open after its answer: the end marker ends the wait.
        while (answer.find("[HP&]") == std::string::npos && platform::WaitUntilReadable(socket, kReplyWaitMs)) {
            const int64_t got = platform::ReceiveOnSocket(socket, chunk, sizeof chunk);
            if (got <= 0) {
                break;
            }
            answer.append(chunk, static_cast<size_t>(got));
        }
    }
    platform::CloseSocket(socket);
    const size_t begin = answer.find("[HP]");
    const size_t end = answer.find("[HP&]");
    // The 4 is the length of "[HP]". In "[HP]MAPUSERLIST1[HP&]" begin is 0 and end is 16, which
    // leaves the 12 characters between; HTTP headers before the marker fall away.
    return begin != std::string::npos && end != std::string::npos && end > begin
               ? answer.substr(begin + 4, end - begin - 4)
               : std::string();
}

std::vector<std::string> RoadWebService::LevelsOf(const std::string& userName) const
{
    std::string users;
    if (!PayloadOf(Ask("qcode=mapuserlist"), "MAPUSERLIST", users)) {
        return {};
    }
    std::string id;
    for (const std::string& record : Split(users, ';')) {
        const std::vector<std::string> fields = Split(record, ',');
        if (fields.size() >= 2 && fields[1] == userName) {
            // The search goes on after a match, so the last record with this name decides.
            id = fields[0];
        }
    }
    std::string maps;
    // An unknown user leaves id empty, and the second request is then not sent.
    if (id.empty() || !PayloadOf(Ask("qcode=requestmaps&uid=" + id), "REQUESTMAPS", maps)) {
        return {};
    }
    std::vector<std::string> files;
    for (const std::string& record : Split(maps, ',')) {
        // Keeps what stands before the first colon; without a colon, find gives npos and the whole
        // record is kept.
        files.push_back(record.substr(0, record.find(':')));
    }
    return files;
}

} // namespace road
