#pragma once

#include "Core/BvLine.h"
#include "Core/BvOnlineView.h"
#include "Core/BvScreenId.h"
#include "Network/WzClientNetworkManager.h"
#include "Web/BvAwaitedReplies.h"
#include "Web/BvConnectionTries.h"
#include "Web/BvOnlineSettings.h"
#include "Web/BvWebLinks.h"
#include "Web/BvWebReply.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class BvGameLinks;
class WzPacket;

// The game's one HTTP client of the web service: the version check at every
// fresh connection, the account and shared-level requests as form POSTs, and
// the keyword replies handed to the screens they concern.
//
// Every request travels on a TCP connection of its own: queuing one stops the
// client and connects again at once, and the first Update on the new
// connection writes it. A connection the server has closed stays current
// (Connected, with nothing more to read) until the next request replaces it.
//
// A request that gets no reply ends, and its screen says so (the login,
// registration and user-list screens in their own place, any other request
// with the refusal popup), when its connection cannot be made, breaks, ends
// without the reply, or is replaced by another request's, and at the latest
// kReplyTimeLimitMs after it was asked for. Nothing of it is sent again
// unless the player asks again.
// The application polls the client once per frame after the present (Poll),
// and stops it before deleting it. Main thread only; the engine's jobs
// connect and receive on worker threads.
//
// What the client reaches outside itself (menu manager, login and
// registration screens, user list, online view, level browser, popup) goes
// through its BvWebLinks, those of no front end until SetLinks hands it the
// screens' (the application does as it makes the client). The session, the
// options, the application state and the current level are those of the game
// it is made on, which outlives its traffic.
class BvNetworkManager : public WzClientNetworkManager {
public:
    static constexpr int32_t kBuildNumber = 106;
    // The poll restarts a stopped client once more than this has passed.
    static constexpr int64_t kRestartDelayMs = 2000;
    // A reply is a few lines of text, which a service answers within a second
    // or two; one that has not come this long after its request was asked for
    // is not waited for any longer.
    static constexpr int64_t kReplyTimeLimitMs = 10000;

    // Reads the settings from the environment and starts connecting.
    explicit BvNetworkManager(BvGameLinks& game);
    BvNetworkManager(BvGameLinks& game, BvOnlineSettings settings);
    // Stops the client when its owner has not.
    ~BvNetworkManager() override;
    BvNetworkManager(const BvNetworkManager&) = delete;
    BvNetworkManager& operator=(const BvNetworkManager&) = delete;

    // A fresh start with no session and nothing awaited.
    void Start() override;
    void StartConnection();
    void StartTraffic() override;
    // Once per start: the connection ended, its jobs waited for, marked
    // stopped with the stop time. Requests still queued wait for the next one.
    void Stop() override;
    // Every queued request goes out on a fresh connection.
    void OnSendQueued() override;
    // The frame's work while connected: the queued requests, the version
    // request on a fresh connection that carries nothing else, a pending login
    // or registration, and the replies received so far.
    void Update() override;
    // The frame hook's call: Update while running and connected; a restart
    // once the client has been stopped for more than kRestartDelayMs, logged
    // as BvConnectionTries says.
    void Poll();

    std::string GetUsername() const { return m_loginUser; }
    bool IsLoggedIn() const;
    // The log-out: session, user id and the stored passwords are forgotten,
    // and a new login or registration may be sent.
    void ForgetLogin();

    // The requests. Each only queues its text; the reply arrives later. The
    // account details are sent by Update once connected; while the client is
    // stopped they start a connection at once.
    void SetLoginDetails(const std::string& user, const std::string& password);
    void SetRegisterDetails(const std::string& user, const std::string& password, const std::string& email);
    void SendLogin(const std::string& user, const std::string& password);
    void SendRegister(const std::string& user, const std::string& password, const std::string& email);
    void RequestMapUserList();
    void RequestMaps(int32_t userId);
    void DeleteMap(int32_t mapNumber);
    void SwapMapForward(int32_t mapNumber, bool toEnd);
    void SwapMapBackward(int32_t mapNumber, bool toFront);
    // Frames a form body as a POST to the web-service host and queues it;
    // answeredBy is the keyword of the reply it waits for.
    void PostForm(const std::string& body, BvWebReply::Keyword answeredBy);
    // The current level of the environment with its data file, as the
    // browser shows it; the refusal popup when the tour holds no such level
    // or the level cannot travel in a multipart body.
    void PostCurrentLevel();
    // A level upload, answered by a POSTMAP reply. False, and nothing queued,
    // when a name or value is unfit for the body.
    bool PostMultipart(const std::map<std::string, std::string>& fields,
                       const std::map<std::string, std::string>& files);

    // One received packet: its payload joins the reply buffer, and a complete
    // reply (from "[HP]" on) is handled and the buffer emptied.
    void HandleResponse(const WzPacket& packet);
    // The same for a packet's type and bytes.
    void HandleReplyBytes(int32_t type, std::string_view bytes);

    const BvOnlineSettings& Settings() const { return m_settings; }
    int64_t PreviousTimeStamp() const { return m_previousTimeStamp; }
    bool SessionEstablished() const { return m_sessionEstablished; }
    bool ReplyAwaited() const { return m_replyAwaited; }
    const BvAwaitedReplies& AwaitedReplies() const { return m_awaited; }

    void SetLinks(std::unique_ptr<BvWebLinks> links) { m_links = std::move(links); }
    BvWebLinks& Links() const { return *m_links; }

private:
    std::string VersionRequest() const;
    bool AutoUpdatesOn() const;
    void SendPendingAccountRequests();
    // Queues a request that waits for a reply of that keyword.
    void QueueRequest(const std::string& request, BvWebReply::Keyword answeredBy);
    // An account request asked for, to be sent once connected.
    void AskForAccount(BvWebReply::Keyword keyword);
    // The poll's end of the awaited replies: their connection failed, or the time ran out.
    void CheckAwaitedReplies();
    // Each request's screen hears that it got no reply.
    void FailRequests(const std::vector<BvWebReply::Keyword>& requests);
    void HandleIncoming();
    void AppendToReplyBuffer(std::string_view bytes);
    void LogReply(std::string_view reply);
    // Whether a request of that keyword was written on this connection; it
    // is then answered and waits no longer.
    bool TakeAnswer(BvWebReply::Keyword keyword);
    void Dispatch(const BvWebReply& reply);
    void OnVersion(const std::string& x);
    void OnLogin(const std::string& x);
    void OnRegister(const std::string& x);
    void OnRequestMaps(const std::string& x);
    void OnPostMap(const std::string& x);
    void OnDeleteMap(const std::string& x);
    void OnSwapMaps(const std::string& x);
    // The user id and session of an acceptance taken into the login state;
    // false, and nothing changed, when either is missing or unfit.
    bool AcceptSession(const std::string& x);
    // A reply moves the player only from the screen that asked, while it is
    // still on show: a late one must not pull the player out of the screen
    // they went on to (the options, the editor's copy mode, a race). The
    // login or registration itself is kept all the same, but for a
    // registration that finds the player back on the login screen, which a
    // logged-in player never sees: that one registers without logging in.
    bool MaySwitchScreen(BvScreenId asking) const;
    bool ShowsOwnSharedLevels() const;
    // The time stamp after a success's status character; none, and the
    // refusal shown, when it is no number.
    std::optional<int64_t> TimeStampOf(std::string_view status);
    void ShowRefusal();
    void ShowListChanged();
    void PostSwap(int32_t mapNumber, const char* offset);

    BvGameLinks& m_game;
    BvOnlineSettings m_settings;
    std::unique_ptr<BvWebLinks> m_links = std::make_unique<BvWebLinks>();
    bool m_justStarted = true;
    std::string m_replyBuffer;
    bool m_sessionEstablished = false;
    bool m_replyAwaited = false;
    std::string m_loginUser;
    std::string m_loginPassword;
    std::string m_registerUser;
    std::string m_registerPassword;
    std::string m_registerEmail;
    int64_t m_previousTimeStamp = 0;
    // The user whose levels the last RequestMaps asked for, handed over with
    // the reply; none before any.
    std::optional<int32_t> m_requestedMapsUser;
    BvAwaitedReplies m_awaited;
    // Counts the connections started, so that Update sees a restart made
    // while it hands out the packets of the connection before.
    uint64_t m_connectionNumber = 0;
    // The version request went out on this connection and is not yet answered.
    bool m_versionWritten = false;
    // The poll's tries while the service cannot be reached, and whether the
    // current one reached it and is logged in full.
    BvConnectionTries m_tries;
    bool m_reachedThisTry = false;
    bool m_logsThisTry = true;
};
