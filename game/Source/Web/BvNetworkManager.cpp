#include "Web/BvNetworkManager.h"

#include "App/KeUtilities.h"
#include "Core/BvAppState.h"
#include "Core/BvGameLinks.h"
#include "Core/BvLine.h"
#include "Core/BvOnlineView.h"
#include "Core/BvOptions.h"
#include "Core/BvScreenId.h"
#include "Core/BvSession.h"
#include "Network/WzConnectionSettings.h"
#include "Network/WzPacket.h"
#include "Network/WzPacketManager.h"
#include "Network/WzPacketType.h"
#include "Network/WzReceiveBuffers.h"
#include "Network/WzServerEndpoint.h"
#include "Network/WzSocket.h"
#include "Web/BvLoggedText.h"
#include "Web/BvWebForm.h"

#include <cstdio>
#include <limits>
#include <utility>

namespace {
constexpr int32_t kPacketLogLevel = 3;
constexpr const char* kReplyMarker = "[HP]";
constexpr size_t kReplyMarkerLength = 4;

// The online menu's view of a user's shared levels.

constexpr size_t kDirectionLength = 4;

constexpr int64_t kInt32Highest = std::numeric_limits<int32_t>::max();
constexpr int64_t kInt64Highest = std::numeric_limits<int64_t>::max();
// LOGIN "1", one character, the user id; REGISTER "11", the user id.
constexpr size_t kUserIdStart = 2;

std::string RequestHead(const std::string& requestLine, const std::string& host)
{
    return requestLine + "\r\nHost: " + host + "\r\n";
}
} // namespace

BvNetworkManager::BvNetworkManager(BvGameLinks& game) : BvNetworkManager(game, BvOnlineSettings::FromEnvironment()) {}

BvNetworkManager::BvNetworkManager(BvGameLinks& game, BvOnlineSettings settings)
    : m_game(game), m_settings(std::move(settings))
{
    Init();
    BvNetworkManager::Start();
}

BvNetworkManager::~BvNetworkManager()
{
    BvNetworkManager::Stop();
}

void BvNetworkManager::Start()
{
    m_sessionEstablished = false;
    m_replyAwaited = false;
    m_justStarted = true;
    StartConnection();
}

void BvNetworkManager::StartConnection()
{
    const bool logged = std::exchange(m_logsThisTry, true);
    // Releases what a failed attempt left, resets the flags, log level 0.
    ResetForStart();
    ++m_connectionNumber;
    m_versionWritten = false;
    m_reachedThisTry = false;
    if (logged) {
        std::printf("\n------------------------------------------\n");
        std::printf("Starting Network Manager\n");
        std::printf("------------------------------------------\n");
        std::printf("Protocol set to %s.\n", "TCP");
    }
    WzConnectionSettings connection;
    connection.protocol = kProtocolTcp;
    connection.localPort = m_settings.WebPort();
    connection.remotePort = m_settings.WebPort();
    // Resolved again at every start; an unknown name is never connected to.
    connection.server = WzServerEndpoint(m_settings.VersionHost(), m_settings.WebPort(), logged);
    connection.logged = logged;
    connection.timeout = 0;
    connection.keepAlive = 0;
    connection.packetLogLevel = kPacketLogLevel;
    m_justStarted = true;
    if (OpenConnection(connection)) {
        StartTraffic();
    }
}

void BvNetworkManager::StartTraffic()
{
    StartModeTraffic();
}

void BvNetworkManager::Stop()
{
    if (!BeginStop()) {
        return;
    }
    std::printf("Shutting down Network Manager..\n");
    if (EndConnection()) {
        std::printf("- Disconnected + Stopped Socket.\n");
        WaitForTrafficEnd();
        std::printf("- Traffic Ended.\n");
    }
    ReleaseConnection();
    std::printf("- Socket.\n");
    MarkStopped();
    std::printf("Stop.\n");
}

void BvNetworkManager::OnSendQueued()
{
    Stop();
    Start();
    // The requests written on the connection just ended lose their replies with it.
    FailRequests(m_awaited.TakeWritten());
}

void BvNetworkManager::Update()
{
    if (!HasTraffic() || m_stopping.load()) {
        m_trafficEnded.store(true);
        return;
    }
    m_trafficEnded.store(false);
    if (!std::exchange(m_reachedThisTry, true)) {
        m_tries.Reached();
    }
    // A server answers one request per "Connection: close" connection: the
    // version request goes only where no other request went.
    const bool carriesRequests = !m_sendQueue.empty();
    FlushSendQueue();
    m_awaited.MarkWritten();
    if (m_justStarted && !carriesRequests && AutoUpdatesOn()) {
        m_versionWritten = Send(VersionRequest(), WzPacketHeaderless, WzEncryptionNone);
    }
    SendPendingAccountRequests();
    // Read before the packets are taken: whatever came before the end is then among them.
    const WzSocket* socket = CurrentSocket();
    const bool ended = socket != nullptr && socket->ReceiveDrained();
    const uint64_t connection = m_connectionNumber;
    HandleIncoming();
    if (ended && connection == m_connectionNumber) {
        FailRequests(m_awaited.TakeWritten());
    }
    m_justStarted = false;
}

void BvNetworkManager::Poll()
{
    CheckAwaitedReplies();
    if (IsRunning()) {
        if (HasTraffic()) {
            Update();
        }
        return;
    }
    const auto elapsed = static_cast<int64_t>(GetMilliseconds() - StopTime());
    if (elapsed > kRestartDelayMs) {
        if (!m_reachedThisTry) {
            m_tries.Failed(GetMilliseconds());
        }
        m_logsThisTry = m_tries.LogsNextTry();
        Start();
    }
}

void BvNetworkManager::CheckAwaitedReplies()
{
    if (m_awaited.Empty()) {
        return;
    }
    if (!IsRunning()) {
        // The connection that was to carry them could not be made (refused,
        // no such host) or was dropped (a reply over the receive cap).
        m_sendQueue.clear();
        FailRequests(m_awaited.TakeAll());
    } else if (m_awaited.Overdue(GetMilliseconds(), kReplyTimeLimitMs)) {
        // A server that stalls, drips or floods is left.
        m_sendQueue.clear();
        Stop();
        FailRequests(m_awaited.TakeAll());
    }
}

void BvNetworkManager::FailRequests(const std::vector<BvWebReply::Keyword>& requests)
{
    if (requests.empty()) {
        return;
    }
    std::printf("\nNo reply from the web service.\n");
    bool refusal = false;
    for (const BvWebReply::Keyword keyword : requests) {
        switch (keyword) {
        case BvWebReply::Keyword::Login:
            m_replyAwaited = false;
            m_links->OnLoginUnanswered();
            break;
        case BvWebReply::Keyword::Register:
            m_replyAwaited = false;
            m_links->OnRegisterUnanswered();
            break;
        case BvWebReply::Keyword::MapUserList: m_links->OnUserListUnanswered(); break;
        default: refusal = true; break;
        }
    }
    if (refusal) {
        ShowRefusal();
    }
}

bool BvNetworkManager::IsLoggedIn() const
{
    return m_game.Session().loggedIn;
}

void BvNetworkManager::ForgetLogin()
{
    m_sessionEstablished = false;
    m_replyAwaited = false;
    m_loginPassword.clear();
    m_registerPassword.clear();
    m_game.Session().ClearLogin();
}

std::string BvNetworkManager::VersionRequest() const
{
    return RequestHead("GET /blinkvale HTTP/1.1",
                       BvOnlineSettings::Authority(m_settings.VersionHost(), m_settings.WebPort())) +
           "Connection: close\r\n\r\n";
}

bool BvNetworkManager::AutoUpdatesOn() const
{
    BvOptions* options = m_game.Options();
    return options != nullptr && options->AutoUpdates();
}

void BvNetworkManager::SendPendingAccountRequests()
{
    if (!m_sessionEstablished && !m_replyAwaited && m_links->HasLoginScreen() && m_links->LoginRequested()) {
        SendLogin(m_loginUser, m_loginPassword);
    }
    if (!m_sessionEstablished && !m_replyAwaited && m_links->HasRegisterScreen() && m_links->RegisterRequested()) {
        SendRegister(m_registerUser, m_registerPassword, m_registerEmail);
    }
}

void BvNetworkManager::HandleIncoming()
{
    WzPacketManager* packets = GetPacketManager();
    if (packets == nullptr) {
        return;
    }
    const uint64_t connection = m_connectionNumber;
    for (const WzPacket* packet : packets->TakeIncoming()) {
        HandleResponse(*packet);
        // A reply that queued a request restarted the client: the packets
        // still to come were deleted with their connection.
        if (m_connectionNumber != connection) {
            return;
        }
    }
    packets->DiscardTakenPackets(false);
}

void BvNetworkManager::SetLoginDetails(const std::string& user, const std::string& password)
{
    m_loginUser = user;
    m_loginPassword = password;
    m_replyAwaited = false;
    AskForAccount(BvWebReply::Keyword::Login);
}

void BvNetworkManager::SetRegisterDetails(const std::string& user, const std::string& password,
                                          const std::string& email)
{
    m_registerUser = user;
    m_registerPassword = password;
    m_registerEmail = email;
    m_replyAwaited = false;
    AskForAccount(BvWebReply::Keyword::Register);
}

void BvNetworkManager::AskForAccount(BvWebReply::Keyword keyword)
{
    m_awaited.Ask(keyword, GetMilliseconds(), false);
    // A fresh attempt, not the one that failed before, tells whether the service can be reached.
    if (!IsRunning()) {
        Start();
    }
}

void BvNetworkManager::SendLogin(const std::string& user, const std::string& password)
{
    PostForm(BvWebForm()
                 .Add("qcode", "login")
                 .Add("username", user)
                 .Add("password", password)
                 .Add("build", kBuildNumber)
                 .Body(),
             BvWebReply::Keyword::Login);
    m_replyAwaited = true;
}

void BvNetworkManager::SendRegister(const std::string& user, const std::string& password, const std::string& email)
{
    PostForm(BvWebForm()
                 .Add("qcode", "register")
                 .Add("username", user)
                 .Add("password", password)
                 .Add("email", email)
                 .Add("build", kBuildNumber)
                 .Body(),
             BvWebReply::Keyword::Register);
    m_replyAwaited = true;
}

void BvNetworkManager::RequestMapUserList()
{
    PostForm(BvWebForm().Add("qcode", "mapuserlist").Body(), BvWebReply::Keyword::MapUserList);
}

void BvNetworkManager::RequestMaps(int32_t userId)
{
    m_requestedMapsUser = userId;
    PostForm(BvWebForm().Add("qcode", "requestmaps").Add("uid", userId).Body(), BvWebReply::Keyword::RequestMaps);
}

void BvNetworkManager::DeleteMap(int32_t mapNumber)
{
    PostForm(BvWebForm()
                 .Add("qcode", "deletemap")
                 .Add("user_id", m_game.Session().userId)
                 .Add("mapno", mapNumber)
                 .Add("prevtimems", m_previousTimeStamp)
                 .Add("timems", static_cast<int64_t>(GetMilliseconds()))
                 .Add("s", m_game.Session().session)
                 .Body(),
             BvWebReply::Keyword::DeleteMap);
}

void BvNetworkManager::SwapMapForward(int32_t mapNumber, bool toEnd)
{
    PostSwap(mapNumber, toEnd ? "L" : "1");
}

void BvNetworkManager::SwapMapBackward(int32_t mapNumber, bool toFront)
{
    PostSwap(mapNumber, toFront ? "F" : "-1");
}

void BvNetworkManager::PostSwap(int32_t mapNumber, const char* offset)
{
    PostForm(BvWebForm()
                 .Add("qcode", "swapmaps")
                 .Add("user_id", m_game.Session().userId)
                 .Add("mapno", mapNumber)
                 .Add("map2offset", offset)
                 .Add("prevtimems", m_previousTimeStamp)
                 .Add("timems", static_cast<int64_t>(GetMilliseconds()))
                 .Add("s", m_game.Session().session)
                 .Body(),
             BvWebReply::Keyword::SwapMaps);
}

void BvNetworkManager::PostForm(const std::string& body, BvWebReply::Keyword answeredBy)
{
    const std::string request =
        RequestHead("POST / HTTP/1.1", BvOnlineSettings::Authority(m_settings.WebHost(), m_settings.WebPort())) +
        "Content-Type: application/x-www-form-urlencoded\r\n" + "Content-Length: " + std::to_string(body.size()) +
        "\r\n" + "Connection: close\r\n\r\n" + body;
    QueueRequest(request, answeredBy);
}

void BvNetworkManager::QueueRequest(const std::string& request, BvWebReply::Keyword answeredBy)
{
    // Before the queue restarts the connection, which settles the requests it carried.
    m_awaited.Ask(answeredBy, GetMilliseconds(), true);
    QueueSend(WzPacketHeaderless, WzEncryptionNone, request);
}

void BvNetworkManager::HandleResponse(const WzPacket& packet)
{
    HandleReplyBytes(packet.Type(), packet.Payload());
}

void BvNetworkManager::HandleReplyBytes(int32_t type, std::string_view bytes)
{
    switch (type) {
    case WzPacketData: return;
    case WzPacketDisconnection: std::printf("\nServer disconnected.\n"); return;
    case WzPacketCloseNotice: std::printf("\nConnection timeout.\n"); return;
    default: break;
    }
    // A reply that comes in one packet, as they do, is read where it lies.
    std::string_view text = bytes;
    if (!m_replyBuffer.empty() || bytes.find(kReplyMarker) == std::string_view::npos) {
        AppendToReplyBuffer(bytes);
        text = m_replyBuffer;
    }
    const size_t marker = text.find(kReplyMarker);
    if (marker == std::string_view::npos) {
        return;
    }
    const std::string_view reply = text.substr(marker + kReplyMarkerLength);
    LogReply(reply);
    // Parsed before the buffer is emptied: the reply's payload is its own copy.
    const BvWebReply parsed = BvWebReply::Parse(reply);
    m_replyBuffer.clear();
    // Settled before its effects run: they may ask for more, which restarts the connection.
    if (!TakeAnswer(parsed.keyword)) {
        // A peer's say over who the player is, or over another request's
        // outcome, comes only as the answer to that request.
        std::printf("Reply refused: no request on this connection asked for it.\n");
        return;
    }
    Dispatch(parsed);
}

void BvNetworkManager::LogReply(std::string_view reply)
{
    // A reply is logged once; of a long one (a user list) its start and its
    // size. Masking the shown start alone hides as much: a session follows
    // the first "_".
    std::printf("\nMessage from server:\n");
    PrintLoggedText(BvWebReply::Masked(reply.substr(0, kLoggedTextLength)), reply.size());
}

bool BvNetworkManager::TakeAnswer(BvWebReply::Keyword keyword)
{
    switch (keyword) {
    case BvWebReply::Keyword::None: return false;
    case BvWebReply::Keyword::Version: return std::exchange(m_versionWritten, false);
    default: return m_awaited.Answer(keyword);
    }
}

void BvNetworkManager::AppendToReplyBuffer(std::string_view bytes)
{
    m_replyBuffer.append(bytes);
    // A peer that never sends the marker must not grow the buffer without
    // bound; the tail is kept in case a marker begins in it.
    if (m_replyBuffer.size() > WzReceiveBuffers::kCapacity) {
        m_replyBuffer.erase(0, m_replyBuffer.size() - (kReplyMarkerLength - 1));
    }
}

void BvNetworkManager::Dispatch(const BvWebReply& reply)
{
    const std::string& x = reply.payload;
    switch (reply.keyword) {
    case BvWebReply::Keyword::Version: OnVersion(x); break;
    case BvWebReply::Keyword::Login: OnLogin(x); break;
    case BvWebReply::Keyword::Register: OnRegister(x); break;
    case BvWebReply::Keyword::MapUserList: m_links->OnUserList(x); break;
    case BvWebReply::Keyword::RequestMaps: OnRequestMaps(x); break;
    case BvWebReply::Keyword::PostMap: OnPostMap(x); break;
    case BvWebReply::Keyword::DeleteMap: OnDeleteMap(x); break;
    case BvWebReply::Keyword::SwapMaps: OnSwapMaps(x); break;
    case BvWebReply::Keyword::None: break;
    }
}

void BvNetworkManager::OnVersion(const std::string& x)
{
    const std::optional<int64_t> newest = BvWebReply::ReadNumber(x, kInt32Highest);
    if (!newest) {
        std::printf("Reply refused: the newest build is no number.\n");
        return;
    }
    if (*newest > kBuildNumber) {
        m_links->RaiseUpdateAvailable();
    }
}

void BvNetworkManager::OnLogin(const std::string& x)
{
    bool refused = true;
    if (x.starts_with("1")) {
        if (x.size() > 1 && x[1] == 'U') {
            m_links->RaiseUpdateRequired();
            refused = false;
        } else if (!m_links->HasOnlineMenu()) {
            refused = false;
        } else if (AcceptSession(x)) {
            refused = false;
            if (MaySwitchScreen(BvScreenLogin)) {
                m_links->SetScreenId(BvScreenOnlineMenu);
            }
        } else {
            // An acceptance the client cannot use says nothing about the
            // password: it is no failed attempt.
            refused = false;
            ShowRefusal();
        }
    }
    if (m_links->HasLoginScreen()) {
        m_links->OnLoginResponse(refused);
    }
    m_replyAwaited = false;
}

void BvNetworkManager::OnRegister(const std::string& x)
{
    if (x.starts_with("11")) {
        if (m_links->ScreenId() == BvScreenLogin) {
            // The player went back to choose whom to log in as; a logged-in
            // player is never shown that screen. The account stands, and
            // logging in with it is the player's to do.
            std::printf("Registered, but not logged in: the player went back to the login screen.\n");
        } else if (!AcceptSession(x)) {
            ShowRefusal();
        } else {
            // The player is now logged in under the name just registered.
            m_loginUser = m_registerUser;
            if (MaySwitchScreen(BvScreenRegister)) {
                m_links->SetScreenId(BvScreenOnlineMenu);
            }
        }
    } else if (x.starts_with("1")) {
        // The build is outdated: the login screen asks for the update.
        if (m_links->HasLoginScreen() && MaySwitchScreen(BvScreenRegister)) {
            m_links->SetScreenId(BvScreenLogin);
        }
        m_links->RaiseUpdateRequired();
    }
    if (m_links->HasRegisterScreen()) {
        m_links->OnRegisterResponse(x);
    }
    m_replyAwaited = false;
}

bool BvNetworkManager::AcceptSession(const std::string& x)
{
    const size_t underscore = x.find('_');
    if (underscore == std::string::npos || underscore < kUserIdStart) {
        return false;
    }
    const std::optional<int64_t> userId =
        BvWebReply::ReadNumber(std::string_view(x).substr(kUserIdStart, underscore - kUserIdStart), kInt32Highest);
    const std::string_view session = std::string_view(x).substr(underscore + 1);
    if (!userId || !BvWebReply::IsAcceptableSession(session)) {
        return false;
    }
    m_sessionEstablished = true;
    BvSession& login = m_game.Session();
    login.loggedIn = true;
    login.userId = static_cast<int32_t>(*userId);
    login.session = std::string(session);
    return true;
}

bool BvNetworkManager::MaySwitchScreen(BvScreenId asking) const
{
    return m_game.AppState() == BvAppStateMenus && m_links->ScreenId() == asking;
}

void BvNetworkManager::OnRequestMaps(const std::string& x)
{
    if (!x.starts_with("1")) {
        return;
    }
    // The levels belong to the user they were asked for, whoever is selected now.
    if (m_requestedMapsUser) {
        m_links->OnMapList(*m_requestedMapsUser, x.substr(1));
    }
    m_previousTimeStamp = static_cast<int64_t>(GetMilliseconds());
}

void BvNetworkManager::OnPostMap(const std::string& x)
{
    if (x.starts_with("1")) {
        m_links->OnLevelUploaded(m_game.Session().userId, GetUsername());
        m_links->ShowPopup("", BvLine::LevelUploaded, BvLine::Notice);
    } else {
        ShowRefusal();
    }
}

bool BvNetworkManager::ShowsOwnSharedLevels() const
{
    return m_links->HasLevelBrowser() && m_links->OnlineView() == BvOnlineViewSharedMaps &&
           m_links->SelectedUserId() == m_game.Session().userId;
}

std::optional<int64_t> BvNetworkManager::TimeStampOf(std::string_view status)
{
    const std::optional<int64_t> stamp = BvWebReply::ReadNumber(status.substr(1), kInt64Highest);
    if (!stamp) {
        // Whatever the service did, the client cannot tell which list it now holds.
        std::printf("Reply refused: the time stamp is no number.\n");
        ShowRefusal();
    }
    return stamp;
}

void BvNetworkManager::OnDeleteMap(const std::string& x)
{
    if (x.starts_with("1")) {
        const std::optional<int64_t> stamp = TimeStampOf(x);
        if (!stamp) {
            return;
        }
        if (ShowsOwnSharedLevels()) {
            m_links->OnMapDeleted();
        }
        m_links->OnLevelDeleted(m_game.Session().userId);
        m_previousTimeStamp = *stamp;
    } else if (x.starts_with("R")) {
        ShowListChanged();
    } else {
        ShowRefusal();
    }
}

void BvNetworkManager::OnSwapMaps(const std::string& x)
{
    if (x.size() < kDirectionLength) {
        ShowRefusal();
        return;
    }
    const std::string direction = x.substr(0, kDirectionLength);
    const std::string status = x.substr(kDirectionLength);
    if (status.starts_with("1")) {
        const std::optional<int64_t> stamp = TimeStampOf(status);
        if (!stamp) {
            return;
        }
        if (ShowsOwnSharedLevels()) {
            if (direction == "FRST" || direction == "PREV") {
                m_links->MoveSharedMapBackward(direction == "FRST");
            } else if (direction == "NEXT" || direction == "LAST") {
                m_links->MoveSharedMapForward(direction == "LAST");
            }
        }
        m_previousTimeStamp = *stamp;
    } else if (status.starts_with("R")) {
        ShowListChanged();
    } else {
        ShowRefusal();
    }
}

void BvNetworkManager::ShowRefusal()
{
    m_links->ShowPopup("", BvLine::SomethingWentWrong, BvLine::None);
}

void BvNetworkManager::ShowListChanged()
{
    m_links->ShowPopup("REFRESH_SHARED_MAPS", BvLine::ListChanged, BvLine::None);
}
