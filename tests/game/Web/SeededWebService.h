#pragma once

#include "game/Web/TestWebServer.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testweb {

// A small web service of the tests' own on a TestWebServer, to try the
// online screens by hand (the program in tests/Server/): users who register
// and log in, each with shared levels kept in memory, uploads that join the
// uploader's levels, and deletes and reorders of one's own. It starts with a
// few users and levels. Replies are the keyword replies the game reads.
class SeededWebService {
public:
    struct Level {
        std::string file;
        std::string bytes;
        std::string data; // the data file; none when empty
    };
    struct Account {
        int32_t id = 0;
        std::string name;
        std::string password;
        std::string session; // of the last login, empty before
        bool marked = false;
        std::vector<Level> levels;
    };

    // Answers every request of server from now on.
    explicit SeededWebService(TestWebServer& server);
    // The server answers on its own again.
    ~SeededWebService();
    SeededWebService(const SeededWebService&) = delete;
    SeededWebService& operator=(const SeededWebService&) = delete;

    std::vector<Account> Accounts() const;
    // The bytes of a level file as the game writes one: a Start, a Finish and
    // a floor, with a row of blocks at the given height.
    static std::string LevelBytes(const std::string& name, int32_t ledge);

private:
    std::optional<Response> Handle(const Request& request);
    std::string FormReply(const Request& request);
    std::string Upload(const std::vector<Part>& parts);
    std::string Login(const std::string& name, const std::string& password);
    std::string Register(const std::string& name, const std::string& password);
    std::string MapList(const std::string& userId) const;
    std::string Delete(const Request& request);
    std::string Swap(const Request& request);
    std::optional<std::string> File(const std::string& path) const;
    // The account that the request's user_id and s fields name, if they match.
    Account* Caller(const std::string& userId, const std::string& session);
    Account* Find(int32_t id);
    const Account* Find(int32_t id) const { return const_cast<SeededWebService*>(this)->Find(id); }
    std::string NewSession(int32_t id);

    TestWebServer& m_server;
    mutable std::mutex m_lock;
    std::vector<Account> m_accounts;
    int32_t m_nextId = 100;
    int32_t m_sessions = 0;
};

} // namespace testweb
