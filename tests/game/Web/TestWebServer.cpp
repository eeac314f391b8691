/*
 * Serves HTTP on loopback for tests, with replies the test sets up and faults it can switch on.
 * One thread accepts connections and starts another for each. That thread collects bytes until
 * TakeRequest finds a whole request, records it and calls Answer, which sends a proper or a
 * spoiled reply and says whether the connection stays open. ResponseFor picks the proper reply,
 * asking the handler before the stored answers. One lock guards the handler, the stored answers,
 * the recorded requests and the thread list; the stop flag and the fault are read without it.
 */
#include "game/Web/TestWebServer.h"

#include "engine/Threads/BoundedWait.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <strings.h>
#include <utility>

namespace testweb {
namespace {
// The longest wait on a quiet socket before the stop flag is looked at again, and so what an idle
// thread can add to the destructor's time.
constexpr int kPollMs = 20;
// Twice the client's receive cap: a flood is over it whatever the client does with it.
constexpr size_t kFloodBytes = 8 * 1024 * 1024;
// The flood takes 128 sends of this size, with the stop flag checked between them.
constexpr size_t kFloodPiece = 64 * 1024;

std::string StatusText(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 410: return "Gone";
    default: return "Status";
    }
}

// The value of a header (case-insensitive name) in the header block, or none.
std::optional<std::string> HeaderValue(const std::string& head, const std::string& name)
{
    size_t start = 0;
    while (start < head.size()) {
        const size_t end = head.find("\r\n", start);
        // Callers pass the block without its closing blank line, so the last header has no line
        // break and runs to the end.
        const std::string line = head.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // The colon has to follow the name at once, so Content-Type does not match
        // "Content-Type-X: a". The size test comes first to keep the index within the line.
        if (line.size() > name.size() && line[name.size()] == ':' &&
            strncasecmp(line.c_str(), name.c_str(), name.size()) == 0) {
            size_t value = name.size() + 1;
            while (value < line.size() && line[value] == ' ') {
                ++value;
            }
            return line.substr(value);
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 2;
    }
    return std::nullopt;
}

// Takes the first complete request off the buffer.
std::optional<Request> TakeRequest(std::string& buffer, int connection)
{
    const size_t headEnd = buffer.find("\r\n\r\n");
    // The buffer is left as it is, and Serve tries again once more bytes have come.
    if (headEnd == std::string::npos) {
        return std::nullopt;
    }
    const std::string head = buffer.substr(0, headEnd);
    const std::optional<std::string> length = HeaderValue(head, "Content-Length");
    const size_t bodyLength = length ? std::strtoul(length->c_str(), nullptr, 10) : 0;
    // With the blank line at 60 and a Content-Length of 20, the request is 84 bytes long. No
    // length header counts as no body.
    const size_t total = headEnd + 4 + bodyLength;
    if (buffer.size() < total) {
        return std::nullopt;
    }
    Request request;
    request.connection = connection;
    request.raw = buffer.substr(0, total);
    request.body = buffer.substr(headEnd + 4, bodyLength);
    const std::string requestLine = head.substr(0, head.find("\r\n"));
    const size_t space = requestLine.find(' ');
    request.method = requestLine.substr(0, space);
    // A request line without a space gives an empty path.
    const size_t pathStart = space == std::string::npos ? requestLine.size() : space + 1;
    request.path = requestLine.substr(pathStart, requestLine.find(' ', pathStart) - pathStart);
    // Bytes beyond this request stay, as a client may send the next one before it has its answer.
    buffer.erase(0, total);
    return request;
}

std::string ResponseBytes(const Response& response)
{
    std::string bytes = "HTTP/1.1 " + std::to_string(response.status) + " " + StatusText(response.status) +
                        "\r\nContent-Type: text/html\r\n" + response.extraHeaders;
    // Without a length only closing the connection ends the body, which is why Answer returns
    // false after sending such a response normally.
    if (response.contentLength) {
        bytes += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    }
    return bytes + "Connection: close\r\n\r\n" + response.body;
}

bool SendAll(platform::SocketHandle handle, const std::string& bytes)
{
    return platform::SendOnSocket(handle, bytes.data(), bytes.size()) == static_cast<int64_t>(bytes.size());
}
// The value of a parameter of a header value ("boundary" of a Content-Type),
// with its quotes taken off.
std::string HeaderParameter(const std::string& value, const std::string& name)
{
    const size_t start = value.find(name + "=");
    if (start == std::string::npos) {
        return "";
    }
    // In 'form-data; name="a"; x' the match is at 11 and the semicolon at 19, which leaves the
    // three characters "a" with their quotes. Without a semicolon the length is huge and substr
    // stops at the end.
    std::string parameter = value.substr(start + name.size() + 1, value.find(';', start) - start - name.size() - 1);
    if (parameter.size() >= 2 && parameter.front() == '"' && parameter.back() == '"') {
        parameter = parameter.substr(1, parameter.size() - 2);
    }
    return parameter;
}

std::optional<Part> ParsePart(const std::string& text)
{
    const size_t headEnd = text.find("\r\n\r\n");
    if (headEnd == std::string::npos) {
        return std::nullopt;
    }
    const std::string head = text.substr(0, headEnd);
    Part part;
    const std::string disposition = HeaderValue(head, "Content-Disposition").value_or("");
    part.name = HeaderParameter(disposition, "name");
    // The parameter's presence decides, not its value: a part with an empty filename is still a
    // file.
    part.isFile = disposition.find("; filename=") != std::string::npos;
    part.filename = HeaderParameter(disposition, "filename");
    part.contentType = HeaderValue(head, "Content-Type").value_or("");
    part.bytes = text.substr(headEnd + 4);
    // MultipartParts has already cut the line break that belongs to the delimiter. This takes off
    // one more, from file parts only.
    if (part.isFile && part.bytes.ends_with("\r\n")) {
        part.bytes.resize(part.bytes.size() - 2);
    }
    return part;
}
} // namespace

// Gives no parts for a body that isn't multipart, which callers take as the sign of a plain form.
std::vector<Part> MultipartParts(const Request& request)
{
    const size_t headEnd = request.raw.find("\r\n\r\n");
    const std::string type = HeaderValue(request.raw.substr(0, headEnd), "Content-Type").value_or("");
    const std::string boundary = HeaderParameter(type, "boundary");
    if (!type.starts_with("multipart/form-data") || boundary.empty()) {
        return {};
    }
    const std::string delimiter = "--" + boundary;
    const std::string& body = request.body;
    std::vector<Part> parts;
    if (!body.starts_with(delimiter + "\r\n")) {
        return parts;
    }
    // The first delimiter has no line break before it. The later ones are searched for with
    // theirs, so that break doesn't end up in the part.
    size_t start = delimiter.size() + 2;
    for (;;) {
        const size_t next = body.find("\r\n" + delimiter, start);
        // A body that breaks off without a further delimiter keeps its finished parts and drops
        // the last piece.
        if (next == std::string::npos) {
            return parts;
        }
        if (std::optional<Part> part = ParsePart(body.substr(start, next - start))) {
            parts.push_back(std::move(*part));
        }
        const size_t after = next + 2 + delimiter.size();
        // Two dashes behind the delimiter close the body. Otherwise its line break stands there,
        // and the next part starts two bytes on.
        if (body.compare(after, 2, "--") == 0) {
            return parts;
        }
        start = after + 2;
    }
}

// The first part of that name counts. A missing part and an empty one look the same to the caller.
std::string PartBytes(const std::vector<Part>& parts, const std::string& name)
{
    for (const Part& part : parts) {
        if (part.name == name) {
            return part.bytes;
        }
    }
    return "";
}

Response MarkedReply(const std::string& reply)
{
    return Response{200, "[HP]" + reply + "[HP&]", "", true};
}

std::string PercentDecode(const std::string& text)
{
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        // A percent sign without two hex digits after it is copied as it is: "a%20b" becomes "a b"
        // and "50%" stays. The casts matter because isxdigit is undefined for negative char
        // values.
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            decoded += static_cast<char>(std::strtoul(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

bool Request::HasField(const std::string& name) const
{
    // The leading ampersand lets the first field match and makes only whole names count, so uid is
    // not found in "guid=7".
    return ("&" + body + "&").find("&" + name + "=") != std::string::npos;
}

std::string Request::Field(const std::string& name) const
{
    const std::string fields = "&" + body;
    const size_t start = fields.find("&" + name + "=");
    if (start == std::string::npos) {
        return "";
    }
    // For uid in "&qcode=login&uid=7" the match is at 12 and the value at 17: the name's length
    // plus the ampersand and the equals sign.
    const size_t value = start + name.size() + 2;
    const size_t end = fields.find('&', value);
    return PercentDecode(fields.substr(value, end == std::string::npos ? std::string::npos : end - value));
}

TestWebServer::TestWebServer(uint16_t port) : m_listener(platform::ListenOnLoopback(port))
{
    EXPECT_GE(m_listener, 0);
    // Asked of the socket, since port 0 leaves the choice to the system.
    m_port = platform::LocalPort(m_listener);
    m_acceptThread = std::thread([this] { AcceptLoop(); });
}

TestWebServer::~TestWebServer()
{
    m_stop.store(true);
    // Joined first, so that no thread can be added to m_threads after the list is taken below.
    m_acceptThread.join();
    std::vector<std::thread> threads;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        // The joins happen outside the lock because a connection thread may need it to record or
        // answer its last request.
        threads.swap(m_threads);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    platform::CloseSocket(m_listener);
}

std::string TestWebServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void TestWebServer::AnswerForm(const std::string& qcode, const std::string& reply)
{
    const std::lock_guard<std::mutex> lock(m_lock);
    m_formReplies[qcode] = reply;
}

void TestWebServer::SetHandler(Handler handler)
{
    // ResponseFor runs the handler under this lock, so this waits for a call under way and the old
    // handler isn't called after it returns. A handler that called this itself would block
    // forever.
    const std::lock_guard<std::mutex> lock(m_lock);
    m_handler = std::move(handler);
}

void TestWebServer::ShareMapList(int32_t userId, const std::string& payload)
{
    const std::lock_guard<std::mutex> lock(m_lock);
    m_mapLists[userId] = payload;
}

void TestWebServer::ShareFile(int32_t userId, const std::string& file, const std::string& bytes)
{
    const std::lock_guard<std::mutex> lock(m_lock);
    // The plain path is the key, since ResponseFor decodes the request's path before looking here:
    // a space in the name is stored as a space.
    m_files["/uploads/" + std::to_string(userId) + "/" + file] = bytes;
}

void TestWebServer::AnswerPath(const std::string& path, const Response& response)
{
    const std::lock_guard<std::mutex> lock(m_lock);
    // Compared with the path exactly as sent, escapes included, unlike the shared files.
    m_pathResponses[path] = response;
}

std::vector<Request> TestWebServer::Requests() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_requests;
}

bool TestWebServer::WaitForRequests(size_t count, std::chrono::milliseconds timeout) const
{
    // Each check takes the lock anew through Requests, so connection threads can record between
    // checks.
    return boundedwait::BecomesTrue(timeout, [this, count] { return Requests().size() >= count; });
}

bool TestWebServer::WaitForConnections(int count, std::chrono::milliseconds timeout) const
{
    return boundedwait::BecomesTrue(timeout, [this, count] { return Connections() >= count; });
}

void TestWebServer::AcceptLoop()
{
    while (!m_stop.load()) {
        if (!platform::WaitUntilReadable(m_listener, kPollMs)) {
            continue;
        }
        const platform::SocketHandle handle = platform::AcceptConnection(m_listener);
        if (handle < 0) {
            continue;
        }
        const int connection = m_connections.fetch_add(1);
        const std::lock_guard<std::mutex> lock(m_lock);
        m_threads.emplace_back([this, handle, connection] { Serve(handle, connection); });
    }
}

void TestWebServer::Serve(platform::SocketHandle handle, int connection)
{
    std::string buffer;
    char piece[4096];
    bool open = true;
    bool reset = false;
    while (open && !m_stop.load()) {
        if (!platform::WaitUntilReadable(handle, kPollMs)) {
            continue;
        }
        const int64_t count = platform::ReceiveOnSocket(handle, piece, sizeof(piece));
        // Zero means the client closed its side and a negative count is an error; both end the
        // connection.
        if (count <= 0) {
            break;
        }
        buffer.append(piece, static_cast<size_t>(count));
        while (open) {
            const std::optional<Request> request = TakeRequest(buffer, connection);
            if (!request) {
                break;
            }
            {
                const std::lock_guard<std::mutex> lock(m_lock);
                // Recorded before the answer goes out, so a client that has its reply can count on
                // the request being listed, and a stalled one is listed too.
                m_requests.push_back(*request);
            }
            open = Answer(handle, *request, reset);
        }
    }
    // After a reset AbortConnection has dealt with the handle, so it isn't closed a second time.
    if (!reset) {
        platform::CloseSocket(handle);
    }
}

bool TestWebServer::Answer(platform::SocketHandle handle, const Request& request, bool& reset)
{
    // Worked out before the fault is looked at, so a handler's changes take place even when the
    // client never gets the reply.
    const Response response = ResponseFor(request);
    switch (m_fault.load()) {
    case Fault::Close: return false;
    // Nothing is sent and the connection stays open, until the client leaves or the server stops.
    case Fault::Stall: return true;
    case Fault::Drip: Drip(handle, ResponseBytes(response)); return true;
    case Fault::SlowFiles:
        // Forms and the version page keep their normal speed; everything else drips.
        if (request.method != "POST" && request.path != "/blinkvale") {
            Drip(handle, ResponseBytes(response));
            return true;
        }
        break;
    case Fault::Flood: Flood(handle); return false;
    case Fault::Reset: {
        const std::string bytes = ResponseBytes(response);
        SendAll(handle, bytes.substr(0, bytes.size() / 2));
        boundedwait::LetOthersRun();
        platform::AbortConnection(handle);
        reset = true;
        return false;
    }
    case Fault::NulBeforeMarker: {
        Response withZeros = response;
        // The explicit length 2 is needed, as a plain literal would end at its first zero.
        // ResponseBytes then counts both zeros in Content-Length.
        withZeros.body = std::string("\0\0", 2) + withZeros.body;
        SendAll(handle, ResponseBytes(withZeros));
        return !m_closeAfterReply.load();
    }
    case Fault::Garbage:
        // There is no length and, unless m_closeAfterReply is set, no close, so nothing tells the
        // client where the body ends. Neither marker is whole in it.
        SendAll(handle, "HTTP/1.1 200 OK\r\n\r\n\x01\x7f\xfe garbage <html> [HP VERSION107 HP&]");
        return !m_closeAfterReply.load();
    case Fault::NoEndMarker: SendAll(handle, "HTTP/1.1 200 OK\r\n\r\n[HP]VERSION107"); return !m_closeAfterReply.load();
    case Fault::OtherKind:
    case Fault::PastLength:
    case Fault::ShortBody:
    case Fault::LongNames:
        // Empty when the fault doesn't concern this request, which then gets its normal reply
        // below.
        if (const std::optional<std::string> bytes = FaultyAnswer(request, response)) {
            SendAll(handle, *bytes);
            // A length that does not match the body leaves only the close to end it.
            return m_fault.load() == Fault::OtherKind && !m_closeAfterReply.load();
        }
        break;
    case Fault::None: break;
    }
    const std::string bytes = ResponseBytes(response);
    if (m_split.load() && bytes.size() > 1) {
        // Cuts inside the opening marker, so "[H" ends the first piece and "P]" begins the second.
        // A reply without a marker is cut in the middle.
        const size_t half = bytes.find("[HP]") != std::string::npos ? bytes.find("[HP]") + 2 : bytes.size() / 2;
        SendAll(handle, bytes.substr(0, half));
        boundedwait::LetOthersRun();
        SendAll(handle, bytes.substr(half));
    } else {
        SendAll(handle, bytes);
    }
    return response.contentLength && !m_closeAfterReply.load();
}

std::optional<std::string> TestWebServer::FaultyAnswer(const Request& request, const Response& response) const
{
    const bool form = request.method == "POST";
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: ";
    switch (m_fault.load()) {
    case Fault::OtherKind:
        // Login is still answered properly, so a client can get past it and meet the wrong replies
        // afterwards.
        if (form && request.Field("qcode") != "login") {
            return ResponseBytes(MarkedReply(kOtherKindReply));
        }
        break;
    case Fault::PastLength:
        if (!form && response.status == 200) {
            return head + std::to_string(kPastLengthAnnounced) + "\r\n\r\n" + response.body;
        }
        break;
    case Fault::ShortBody:
        if (!form && response.status == 200) {
            // Announces the whole body but sends half: 10 bytes are promised and 5 follow.
            return head + std::to_string(response.body.size()) + "\r\n\r\n" +
                   response.body.substr(0, response.body.size() / 2);
        }
        break;
    case Fault::LongNames:
        if (form && request.Field("qcode") == "mapuserlist") {
            std::string reply = "MAPUSERLIST1";
            for (size_t i = 0; i < kLongNameUsers; ++i) {
                // User 0 has id 100 and a name made of the letter a, user 1 has 101 and b. Names
                // stay letters for up to 26 users.
                reply +=
                    std::to_string(100 + i) + "," + std::string(kLongNameLength, static_cast<char>('a' + i)) + ",1,0;";
            }
            return ResponseBytes(MarkedReply(reply));
        }
        break;
    default: break;
    }
    return std::nullopt;
}

void TestWebServer::Drip(platform::SocketHandle handle, const std::string& bytes) const
{
    for (const char byte : bytes) {
        // The interval starts anew for each byte, so a reply takes at least its size times
        // kDripInterval. The stop flag is read while waiting, so the destructor need not sit
        // through the rest.
        const auto next = std::chrono::steady_clock::now() + kDripInterval;
        while (std::chrono::steady_clock::now() < next) {
            if (m_stop.load()) {
                return;
            }
            boundedwait::LetOthersRun();
        }
        if (!SendAll(handle, std::string(1, byte))) {
            return;
        }
    }
}

void TestWebServer::Flood(platform::SocketHandle handle) const
{
    // No length is announced, so the client can't tell from the headers how much is coming.
    if (!SendAll(handle, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n")) {
        return;
    }
    const std::string piece(kFloodPiece, 'x');
    for (size_t sent = 0; sent < kFloodBytes && !m_stop.load(); sent += piece.size()) {
        if (!SendAll(handle, piece)) {
            return;
        }
    }
}

void TestWebServer::AnswerUserList(const std::vector<User>& users)
{
    std::string reply = "MAPUSERLIST1";
    for (const User& user : users) {
        // User 7 named racer with 3 maps and no mark becomes "7,racer,3,0;".
        reply += std::to_string(user.id) + "," + user.name + "," + std::to_string(user.maps) + "," +
                 (user.marked ? "1" : "0") + ";";
    }
    AnswerForm("mapuserlist", reply);
}

Response TestWebServer::ResponseFor(const Request& request) const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    if (m_handler) {
        // An empty result passes the request on to the stored answers. The handler runs under the
        // lock and must not call methods that take it, such as Requests.
        if (std::optional<Response> response = m_handler(request)) {
            return *response;
        }
    }
    if (request.method == "POST") {
        const std::vector<Part> parts = MultipartParts(request);
        const std::string qcode = parts.empty() ? request.Field("qcode") : PartBytes(parts, "qcode");
        if (qcode == "requestmaps") {
            const auto list = m_mapLists.find(std::atoi(request.Field("uid").c_str()));
            // A missing uid would read as user 0, so the field has to be present. Without a list
            // the request can still get the reply stored for its qcode.
            if (list != m_mapLists.end() && request.HasField("uid")) {
                return MarkedReply("REQUESTMAPS1" + list->second);
            }
        }
        const auto reply = m_formReplies.find(qcode);
        if (reply != m_formReplies.end()) {
            return MarkedReply(reply->second);
        }
    }
    const auto file = m_files.find(PercentDecode(request.path));
    if (request.method == "GET" && file != m_files.end()) {
        return Response{200, file->second, "", true};
    }
    // Open to every method, so a form whose qcode has no stored reply can still be answered by its
    // path.
    const auto found = m_pathResponses.find(request.path);
    if (found != m_pathResponses.end()) {
        return found->second;
    }
    return Response{404, "not here", "", true};
}

} // namespace testweb
