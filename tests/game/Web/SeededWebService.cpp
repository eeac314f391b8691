/*
 * Answers web requests from accounts and levels held in memory, so a change made by one request
 * shows in the next. Handle takes the lock and sorts the request: a GET gets the version reply or
 * a shared file, a multipart body goes to Upload, and other forms are told apart by qcode in
 * FormReply. Login and Register hand out a session, which uploads, deletes and swaps must send
 * back with the user's id before Caller gives them the account. The private helpers take no lock
 * themselves and rely on Handle holding it.
 */
#include "game/Web/SeededWebService.h"

#include "Environment/CoreEnvironmentManager/BvLevelFile.h"
#include "Environment/CoreEnvironmentManager/BvMapText.h"
#include "Web/BvSharedMapList.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace testweb {
namespace {
constexpr int32_t kGrid = 10;
constexpr int32_t kBlock = 1;
constexpr int32_t kStart = 255;
constexpr int32_t kFinish = 254;

// Reads the leading digits and gives 0 when there are none, so "12abc" is 12 and an empty field is
// 0.
int32_t Number(const std::string& text)
{
    return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

// The name the upload's file part gives, when it can name a level file;
// else one of the service's own choosing.
std::string UploadedFileName(const std::vector<Part>& parts, size_t count)
{
    for (const Part& part : parts) {
        if (part.name == "map_file" && BvSharedMapList::IsFitFileName(part.filename) &&
            part.filename.ends_with(".map")) {
            return part.filename;
        }
    }
    // An account with three levels gets Level4.map. Upload still checks the name against those in
    // use.
    return "Level" + std::to_string(count + 1) + ".map";
}
} // namespace

SeededWebService::SeededWebService(TestWebServer& server) : m_server(server)
{
    // These ids stay below 100, where Register starts counting, so a new account can't receive one
    // of them. Empty sessions mean nobody is logged in yet.
    m_accounts = {
        {7,
         "racer7",
         "racer7",
         "",
         false,
         {{"Castle.map", LevelBytes("Castle", 6), ""},
          {"Caves.map", LevelBytes("Caves", 4), ""},
          {"Tower.map", LevelBytes("Tower", 2), ""}}},
        {12, "blue", "blue", "", true, {{"Steps.map", LevelBytes("Steps", 5), ""}}},
        {15, "quiet", "quiet", "", false, {}},
    };
    // Comes after the accounts are filled, since requests can arrive on the server's threads as
    // soon as the handler is set.
    server.SetHandler([this](const Request& request) { return Handle(request); });
}

SeededWebService::~SeededWebService()
{
    // No answer is under way once this returns: the server asks under its lock.
    m_server.SetHandler(nullptr);
}

std::vector<SeededWebService::Account> SeededWebService::Accounts() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_accounts;
}

std::string SeededWebService::LevelBytes(const std::string& name, int32_t ledge)
{
    BvLevelFile level;
    level.hasName = true;
    level.name = name;
    // Depends on the name alone, so levels of the same name share an id between 0 and 99999.
    level.levelId = std::to_string(std::hash<std::string>{}(name) % 100000);
    for (int32_t x = 0; x < kGrid; ++x) {
        level.grid.Set(x, kGrid - 1, kBlock);
    }
    // Columns 3 to 6. With ledge 6 the blocks hang three rows above the floor in row 9.
    for (int32_t x = 3; x < 7; ++x) {
        level.grid.Set(x, ledge, kBlock);
    }
    // Start and finish stand in row 8, directly on the floor, in columns 1 and 8 and so outside
    // the ledge's columns.
    level.grid.Set(1, kGrid - 2, kStart);
    level.grid.Set(kGrid - 2, kGrid - 2, kFinish);
    return FormatDataLines(level.Lines(), true);
}

std::optional<Response> SeededWebService::Handle(const Request& request)
{
    // The server calls in with its own lock held, so the order is the server's lock first, then
    // this one. A server method that locks must not be called from here: it would wait for its own
    // thread.
    const std::lock_guard<std::mutex> lock(m_lock);
    if (request.method == "GET" && request.path == "/blinkvale") {
        return MarkedReply("VERSION106");
    }
    if (request.method == "GET") {
        const std::optional<std::string> bytes = File(PercentDecode(request.path));
        return bytes ? Response{200, *bytes, "", true} : Response{404, "not here", "", true};
    }
    const std::vector<Part> parts = MultipartParts(request);
    return MarkedReply(parts.empty() ? FormReply(request) : Upload(parts));
}

std::string SeededWebService::FormReply(const Request& request)
{
    const std::string qcode = request.Field("qcode");
    if (qcode == "login") {
        return Login(request.Field("username"), request.Field("password"));
    }
    if (qcode == "register") {
        return Register(request.Field("username"), request.Field("password"));
    }
    if (qcode == "mapuserlist") {
        // The seeded accounts give "MAPUSERLIST17,racer7,3,0;12,blue,1,1;", where the first id
        // follows the keyword's 1 directly. An account without levels is left out.
        std::string reply = "MAPUSERLIST1";
        for (const Account& account : m_accounts) {
            if (!account.levels.empty()) {
                reply += std::to_string(account.id) + "," + account.name + "," + std::to_string(account.levels.size()) +
                         "," + (account.marked ? "1" : "0") + ";";
            }
        }
        return reply;
    }
    if (qcode == "requestmaps") {
        return MapList(request.Field("uid"));
    }
    if (qcode == "deletemap") {
        return Delete(request);
    }
    if (qcode == "swapmaps") {
        return Swap(request);
    }
    return "UNKNOWN";
}

std::string SeededWebService::Login(const std::string& name, const std::string& password)
{
    for (Account& account : m_accounts) {
        if (account.name == name && account.password == password) {
            // A first login by account 7 gives "LOGIN1A7_t7x1": the id, an underscore and the new
            // session.
            return "LOGIN1A" + std::to_string(account.id) + "_" + NewSession(account.id);
        }
    }
    return "LOGIN0";
}

std::string SeededWebService::Register(const std::string& name, const std::string& password)
{
    if (std::any_of(m_accounts.begin(), m_accounts.end(), [&](const Account& a) { return a.name == name; })) {
        return "REGISTERNAME_EXISTS";
    }
    const int32_t id = m_nextId++;
    // The account must be in the list before NewSession runs, which looks it up by id and uses it
    // without a null check.
    m_accounts.push_back({id, name, password, "", false, {}});
    return "REGISTER11" + std::to_string(id) + "_" + NewSession(id);
}

std::string SeededWebService::MapList(const std::string& userId) const
{
    std::string reply = "REQUESTMAPS1";
    // An unknown user gets the bare keyword, the same as one without levels. A level's flag is 1
    // when it has a data file, as in "Castle.map:0,Caves.map:0".
    if (const Account* account = Find(Number(userId))) {
        for (size_t i = 0; i < account->levels.size(); ++i) {
            const Level& level = account->levels[i];
            reply += (i > 0 ? "," : "") + level.file + ":" + (level.data.empty() ? "0" : "1");
        }
    }
    return reply;
}

std::string SeededWebService::Upload(const std::vector<Part>& parts)
{
    Account* account = Caller(PartBytes(parts, "user_id"), PartBytes(parts, "s"));
    const std::string bytes = PartBytes(parts, "map_file");
    if (account == nullptr || PartBytes(parts, "qcode") != "postmap" || bytes.empty()) {
        return "POSTMAP0";
    }
    std::string file = UploadedFileName(parts, account->levels.size());
    const auto taken = [&](const std::string& name) {
        return std::any_of(account->levels.begin(), account->levels.end(),
                           [&](const Level& level) { return level.file == name; });
    };
    // Names within an account must differ because File returns the first match. With three levels,
    // a second Castle.map becomes Upload4_2.map, or Upload4_3.map if that is taken too.
    for (int32_t n = 2; taken(file); ++n) {
        file = "Upload" + std::to_string(account->levels.size() + 1) + "_" + std::to_string(n) + ".map";
    }
    account->levels.push_back({file, bytes, PartBytes(parts, "dat_file")});
    return "POSTMAP1";
}

std::string SeededWebService::Delete(const Request& request)
{
    Account* account = Caller(request.Field("user_id"), request.Field("s"));
    const int32_t map = Number(request.Field("mapno"));
    if (account == nullptr || map < 0 || map >= static_cast<int32_t>(account->levels.size())) {
        return "DELETEMAP0";
    }
    // Later levels move down one index, so a mapno read before the delete may name another level
    // afterwards.
    account->levels.erase(account->levels.begin() + map);
    return "DELETEMAP1" + request.Field("timems");
}

std::string SeededWebService::Swap(const Request& request)
{
    Account* account = Caller(request.Field("user_id"), request.Field("s"));
    const int32_t map = Number(request.Field("mapno"));
    const std::string offset = request.Field("map2offset");
    if (account == nullptr) {
        return "SWAPMAPSNEXT0";
    }
    const auto count = static_cast<int32_t>(account->levels.size());
    // L means the last index and F the first; anything else is a distance from mapno. With three
    // levels, map 0 and offset 1 swap 0 and 1, while map 2 and offset 1 give 3 and are refused. L
    // on an empty list gives -1, refused as well.
    const int32_t other = offset == "L" ? count - 1 : offset == "F" ? 0 : map + Number(offset);
    const char* direction = offset == "L" ? "LAST" : offset == "F" ? "FRST" : Number(offset) < 0 ? "PREV" : "NEXT";
    if (map < 0 || map >= count || other < 0 || other >= count) {
        return std::string("SWAPMAPS") + direction + "0";
    }
    std::swap(account->levels[static_cast<size_t>(map)], account->levels[static_cast<size_t>(other)]);
    return std::string("SWAPMAPS") + direction + "1" + request.Field("timems");
}

std::optional<std::string> SeededWebService::File(const std::string& path) const
{
    const std::string prefix = "/uploads/";
    if (!path.starts_with(prefix)) {
        return std::nullopt;
    }
    const size_t slash = path.find('/', prefix.size());
    // For "/uploads/7/Castle.map" the id is the text between the prefix and the next slash.
    // Without that slash the rest of the path is read as the id, and the check below turns it
    // away.
    const Account* account = Find(Number(path.substr(prefix.size(), slash - prefix.size())));
    if (account == nullptr || slash == std::string::npos) {
        return std::nullopt;
    }
    const std::string file = path.substr(slash + 1);
    for (const Level& level : account->levels) {
        if (level.file == file) {
            return level.bytes;
        }
        if (!level.data.empty() && BvSharedMapList::DataFileOf(level.file) == file) {
            return level.data;
        }
    }
    return std::nullopt;
}

SeededWebService::Account* SeededWebService::Caller(const std::string& userId, const std::string& session)
{
    Account* account = Find(Number(userId));
    // A user who has not logged in has an empty session; testing for that keeps an empty s field
    // from matching it.
    return account != nullptr && !account->session.empty() && account->session == session ? account : nullptr;
}

// The pointer leads into m_accounts and holds only until Register adds an account, which may move
// them all.
SeededWebService::Account* SeededWebService::Find(int32_t id)
{
    const auto found =
        std::find_if(m_accounts.begin(), m_accounts.end(), [id](const Account& a) { return a.id == id; });
    return found != m_accounts.end() ? &*found : nullptr;
}

std::string SeededWebService::NewSession(int32_t id)
{
    Account* account = Find(id);
    // The counter runs across all accounts, so no session repeats. A new login replaces the
    // account's earlier session, which then stops working.
    account->session = "t" + std::to_string(id) + "x" + std::to_string(++m_sessions);
    return account->session;
}

} // namespace testweb
