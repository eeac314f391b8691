#pragma once

#include "Platform/Sockets.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A web service of the tests' own on a free loopback port: a thread per
// connection, each complete request recorded and answered in order. Form
// POSTs are answered by their qcode, everything else by its path (the version
// GET is "/blinkvale"; shared-level files live under "/uploads/"). Every wait
// is bounded.
namespace testweb {

inline constexpr std::chrono::milliseconds kArrives{3000};

struct Request {
    int connection = 0; // connections are counted from 0 in the order they came
    std::string method;
    std::string path;
    std::string body;
    std::string raw; // the bytes as they came
    // The form field's value, percent-decoded; "" when the body has no such field.
    std::string Field(const std::string& name) const;
    bool HasField(const std::string& name) const;
};

struct Response {
    int status = 200;
    std::string body;
    std::string extraHeaders;  // whole lines, each ended by CR LF ("Location: ...\r\n")
    bool contentLength = true; // false: the body ends where the connection closes
};

// One part of a multipart/form-data body.
struct Part {
    std::string name;
    std::string filename; // as the header gives it, still encoded
    bool isFile = false;  // the header names a file
    std::string contentType;
    std::string bytes;
};

// One user of the service who shares levels.
struct User {
    int32_t id = 0;
    std::string name;
    int32_t maps = 0;
    bool marked = false;
};

enum class Fault {
    None,
    Close,           // the connection is closed without an answer
    Garbage,         // bytes with neither marker
    NoEndMarker,     // "[HP]VERSION107" and then nothing
    Stall,           // the request is read and never answered
    Drip,            // the answer goes out one byte every kDripInterval, and the connection stays
    Flood,           // a 200 answer whose body never ends and holds no marker
    Reset,           // the first half of the answer, then the connection reset
    NulBeforeMarker, // the answer with zero bytes in its body before the "[HP]"
    OtherKind,       // every form but the login answered by kOtherKindReply, a login acceptance
    PastLength,      // a file's whole body behind a Content-Length of kPastLengthAnnounced
    ShortBody,       // a file's body cut to half of the length its Content-Length announces
    LongNames,       // the user list of kLongNameUsers users, each name kLongNameLength characters
    SlowFiles,       // a file (any GET but the version's) dripped as by Drip; the forms answered at once
};

inline constexpr const char* kOtherKindReply = "LOGIN1A7_racer7session";
inline constexpr size_t kPastLengthAnnounced = 10;
inline constexpr size_t kLongNameUsers = 17;
inline constexpr size_t kLongNameLength = 50000;

inline constexpr std::chrono::milliseconds kDripInterval{250};

class TestWebServer {
public:
    // Port 0 takes any free one.
    explicit TestWebServer(uint16_t port = 0);
    ~TestWebServer();
    TestWebServer(const TestWebServer&) = delete;
    TestWebServer& operator=(const TestWebServer&) = delete;

    uint16_t Port() const { return m_port; }
    std::string Url(const std::string& path) const;

    // Answers the form of that qcode with "[HP]" reply "[HP&]" in a 200 response.
    void AnswerForm(const std::string& qcode, const std::string& reply);
    // Answers "mapuserlist" with these users, as the service lists them.
    void AnswerUserList(const std::vector<User>& users);
    // Answers every other request of that path (the version GET's is "/blinkvale").
    void AnswerPath(const std::string& path, const Response& response);
    // The REQUESTMAPS reply for that user: "1" and the payload.
    void ShareMapList(int32_t userId, const std::string& payload);
    // A file of that user under "/uploads/<id>/<file>" (the request's path is
    // percent-decoded before it is looked up).
    void ShareFile(int32_t userId, const std::string& file, const std::string& bytes);
    // Asked first for every request, on the connection's thread; none hands
    // the request on to the answers above.
    using Handler = std::function<std::optional<Response>(const Request&)>;
    void SetHandler(Handler handler);
    // A marked reply split in two writes, a moment apart.
    void SplitReplies(bool split) { m_split.store(split); }
    void SetFault(Fault fault) { m_fault.store(fault); }
    // The connection is closed after each answer.
    void CloseAfterReply(bool close) { m_closeAfterReply.store(close); }

    std::vector<Request> Requests() const;
    bool WaitForRequests(size_t count, std::chrono::milliseconds timeout = kArrives) const;
    int Connections() const { return m_connections.load(); }
    bool WaitForConnections(int count, std::chrono::milliseconds timeout = kArrives) const;

private:
    void AcceptLoop();
    void Serve(platform::SocketHandle handle, int connection);
    // True while the connection stays open; false after a reset, which
    // closed the handle already.
    bool Answer(platform::SocketHandle handle, const Request& request, bool& reset);
    // Sends for as long as the peer takes bytes and the server runs.
    void Drip(platform::SocketHandle handle, const std::string& bytes) const;
    void Flood(platform::SocketHandle handle) const;
    Response ResponseFor(const Request& request) const;
    // The answer of a fault that concerns only some requests; none for the others.
    std::optional<std::string> FaultyAnswer(const Request& request, const Response& response) const;

    platform::SocketHandle m_listener;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<Fault> m_fault{Fault::None};
    std::atomic<bool> m_closeAfterReply{false};
    std::atomic<bool> m_split{false};
    std::atomic<int> m_connections{0};
    mutable std::mutex m_lock;
    std::map<std::string, std::string> m_formReplies;
    std::map<std::string, Response> m_pathResponses;
    Handler m_handler;
    std::map<int32_t, std::string> m_mapLists;
    std::map<std::string, std::string> m_files;
    std::vector<Request> m_requests;
    std::vector<std::thread> m_threads;
    std::thread m_acceptThread;
};

// A 200 response of "[HP]" reply "[HP&]".
Response MarkedReply(const std::string& reply);
std::string PercentDecode(const std::string& text);
// The parts of a multipart/form-data request in body order, split at the
// boundary its Content-Type header announces. The client ends a field's value
// with one CR LF and a file's bytes with two: the line end before each
// delimiter belongs to the delimiter, and the extra one after a file is
// dropped, so the bytes are what was sent. Empty for any other request.
std::vector<Part> MultipartParts(const Request& request);
// The bytes of the first part of that name, "" for none.
std::string PartBytes(const std::vector<Part>& parts, const std::string& name);

} // namespace testweb
