// Platform layer: fetching a URL into a file through libcurl (see HttpDownload.h).
#include "Platform/HttpDownload.h"

#include <curl/curl.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <strings.h>

namespace platform {
namespace {

constexpr long kMaxRedirects = 5;
constexpr long kStatusNotFound = 404;
constexpr long kStatusGone = 410;

// The callbacks below write into this and FromTransfer reads it afterwards. libcurl reports just a
// write error when a callback returns a short count, so the flags keep the actual reason.
struct Sink {
    FILE* file = nullptr;
    int64_t written = 0;
    int64_t cap = 0;
    bool overCap = false;
    // The errno of a failed fwrite; 0 means that no write has failed.
    int fileError = 0;
    // Of the transfer's responses: a body longer than its Content-Length, a redirect refused.
    bool pastLength = false;
    bool redirectRefused = false;
    // Compared as plain text with what RedirectTarget builds, so the port must be spelled out even
    // when it is the scheme's default, as in "host:443".
    std::string redirectsOnlyTo;
};

constexpr long kFirstRedirectStatus = 300;
constexpr long kLastRedirectStatus = 399;
// The transfer library drops the bytes past a response's Content-Length and
// says so only in its informational text, which starts with this.
constexpr const char* kExcessText = "Excess found";

// Header names carry no case: an HTTP/2 server sends "location:" where an older one sends
// "Location:".
bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    return strncasecmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

// The "host:port" a redirect's Location leads to, resolved against the URL
// it answers; empty when it cannot be read.
std::string RedirectTarget(CURL* easy, const std::string& location)
{
    const char* current = nullptr;
    // The effective URL is that of the response being read, so on a second hop a relative Location
    // resolves against that hop and not against the URL first asked for.
    curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &current);
    CURLU* url = curl_url();
    std::string target;
    char* host = nullptr;
    char* port = nullptr;
    if (url != nullptr && current != nullptr && curl_url_set(url, CURLUPART_URL, current, 0) == CURLUE_OK &&
        curl_url_set(url, CURLUPART_URL, location.c_str(), 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
        target = std::string(host) + ":" + port;
    }
    // Both frees and the cleanup accept null, so this one exit serves however far the chain above
    // came. An empty result never equals a set redirectsOnlyTo, so an unreadable Location is
    // refused.
    curl_free(host);
    curl_free(port);
    curl_url_cleanup(url);
    return target;
}

struct HeaderContext {
    CURL* easy = nullptr;
    Sink* sink = nullptr;
};

// A redirect to a host other than the allowed one ends the transfer before it is followed.
size_t ReadHeader(char* bytes, size_t size, size_t count, void* context)
{
    const auto* headers = static_cast<HeaderContext*>(context);
    const size_t length = size * count;
    Sink& sink = *headers->sink;
    if (sink.redirectsOnlyTo.empty()) {
        return length;
    }
    // The header bytes come with a length and no terminating zero, hence the copy.
    std::string line(bytes, length);
    if (!StartsWithNoCase(line, "Location:")) {
        return length;
    }
    long status = 0;
    curl_easy_getinfo(headers->easy, CURLINFO_RESPONSE_CODE, &status);
    // Location may also appear in answers that are not redirects, such as a 201; those pass.
    if (status < kFirstRedirectStatus || status > kLastRedirectStatus) {
        return length;
    }
    line = line.substr(std::strlen("Location:"));
    // Strips the blanks and the line end: " /x\r\n" becomes "/x". A value of blanks alone becomes
    // empty, since npos erases everything here and npos + 1 is 0 in the next line.
    line.erase(0, line.find_first_not_of(" \t"));
    line.erase(line.find_last_not_of(" \t\r\n") + 1);
    if (RedirectTarget(headers->easy, line) != sink.redirectsOnlyTo) {
        sink.redirectRefused = true;
        // A count other than length makes libcurl give up the transfer, so no request goes to the
        // refused host.
        return 0;
    }
    return length;
}

// Called by libcurl with each piece of its debug output. The text need not end in a zero, so its
// size is tested before the comparison.
int NoteTransferText(CURL* /*easy*/, curl_infotype type, char* text, size_t size, void* context)
{
    if (type == CURLINFO_TEXT && size >= std::strlen(kExcessText) &&
        std::strncmp(text, kExcessText, std::strlen(kExcessText)) == 0) {
        static_cast<Sink*>(context)->pastLength = true;
    }
    return 0;
}

size_t WriteToSink(char* bytes, size_t size, size_t count, void* context)
{
    auto* sink = static_cast<Sink*>(context);
    const size_t length = size * count;
    // Tested before writing, so the part file never grows past the cap even when no length was
    // announced. With a cap of 100 and 90 written, 10 more bytes fit, while a block of 20 is
    // refused whole.
    if (sink->written + static_cast<int64_t>(length) > sink->cap) {
        sink->overCap = true;
        return 0;
    }
    if (std::fwrite(bytes, 1, length, sink->file) != length) {
        sink->fileError = errno;
        return 0;
    }
    sink->written += static_cast<int64_t>(length);
    return length;
}

void InitialiseOnce()
{
    // Downloads may start on several threads; call_once makes the later ones wait until the
    // library's global set-up is done.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool HasWebScheme(const std::string& url)
{
    return strncasecmp(url.c_str(), "http://", 7) == 0 || strncasecmp(url.c_str(), "https://", 8) == 0;
}

// EDQUOT is a used-up disk quota and EFBIG a file over the size limit; to the caller both mean the
// same as a full disk.
bool IsOutOfRoom(int error)
{
    return error == ENOSPC || error == EDQUOT || error == ENOMEM || error == EFBIG;
}

HttpDownloadResult Outcome(HttpDownloadOutcome outcome, std::string detail = std::string())
{
    return HttpDownloadResult{outcome, std::move(detail)};
}

// Meant for statuses outside 2xx: 404 and 410 give Unreachable, while a 500 gives OtherError with
// "HTTP status 500".
HttpDownloadResult FromStatus(long status)
{
    if (status == kStatusNotFound || status == kStatusGone) {
        return Outcome(HttpDownloadOutcome::Unreachable);
    }
    return Outcome(HttpDownloadOutcome::OtherError, "HTTP status " + std::to_string(status));
}

HttpDownloadResult FromFileError(int error)
{
    if (IsOutOfRoom(error)) {
        return Outcome(HttpDownloadOutcome::NoRoom);
    }
    return Outcome(HttpDownloadOutcome::OtherError, std::strerror(error));
}

HttpDownloadResult FromTransfer(CURLcode code, const Sink& sink, long status)
{
    // Comes before the switch because a refused redirect arrives as CURLE_WRITE_ERROR, with
    // neither overCap nor fileError set, and would end in libcurl's general text.
    if (sink.redirectRefused) {
        return Outcome(HttpDownloadOutcome::OtherError, kHttpRedirectRefused);
    }
    switch (code) {
    case CURLE_OK:
        // CURLOPT_FAILONERROR catches only statuses from 400 up. A 304, or a redirect without a
        // Location, still ends as CURLE_OK and must not count as a finished file.
        if (status < 200 || status >= 300) {
            return FromStatus(status);
        }
        return sink.pastLength ? Outcome(HttpDownloadOutcome::OtherError, kHttpPastLength)
                               : Outcome(HttpDownloadOutcome::Done);
    case CURLE_HTTP_RETURNED_ERROR: return FromStatus(status);
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL: return Outcome(HttpDownloadOutcome::InvalidUrl);
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT: return Outcome(HttpDownloadOutcome::Unreachable);
    case CURLE_OPERATION_TIMEDOUT: return Outcome(HttpDownloadOutcome::TimedOut);
    case CURLE_OUT_OF_MEMORY:
    // libcurl gives this code when the announced length is already over the cap; a body that
    // outgrows it on the way comes through overCap below.
    case CURLE_FILESIZE_EXCEEDED: return Outcome(HttpDownloadOutcome::NoRoom);
    case CURLE_WRITE_ERROR:
        if (sink.overCap) {
            return Outcome(HttpDownloadOutcome::NoRoom);
        }
        if (sink.fileError != 0) {
            return FromFileError(sink.fileError);
        }
        break;
    default: break;
    }
    return Outcome(HttpDownloadOutcome::OtherError, curl_easy_strerror(code));
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// A stop leaves code at CURLE_OK, so stopped has to be looked at first.
struct Transfer {
    CURLcode code = CURLE_OK;
    bool stopped = false;
};

// Turns a failure of the multi interface into an easy code, so that FromTransfer has one kind of
// code to judge.
CURLcode FromMulti(CURLMcode code)
{
    return code == CURLM_OUT_OF_MEMORY ? CURLE_OUT_OF_MEMORY : CURLE_FAILED_INIT;
}

// The transfer runs in short steps, so that a caller blocked in it (the main
// thread of a game that is asked to quit) is heard within one step.
HttpProgress ProgressOf(CURL* easy)
{
    HttpProgress progress;
    curl_off_t received = 0;
    curl_off_t expected = -1;
    if (curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &received) == CURLE_OK) {
        progress.received = static_cast<int64_t>(received);
    }
    if (curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected) == CURLE_OK) {
        progress.expected = static_cast<int64_t>(expected);
    }
    return progress;
}

// Drives the configured handle through a multi handle, because curl_easy_perform would block until
// the end. Each round moves the transfer on, looks whether it has ended, asks the caller if that
// is due, and waits for the network.
Transfer Perform(CURL* easy, const HttpStopCheck& stopRequested)
{
    Transfer transfer;
    const std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (multi == nullptr) {
        transfer.code = CURLE_OUT_OF_MEMORY;
        return transfer;
    }
    if (const CURLMcode added = curl_multi_add_handle(multi.get(), easy); added != CURLM_OK) {
        transfer.code = FromMulti(added);
        return transfer;
    }
    // Asked at the first step, then about every kHttpStopCheckMs of real time,
    // however often bytes arrive: the caller may draw a frame each time.
    const auto checkEvery = std::chrono::milliseconds(kHttpStopCheckMs);
    // Set one interval back so that the first test below already passes.
    auto lastAsked = std::chrono::steady_clock::now() - checkEvery;
    for (;;) {
        int running = 0;
        if (const CURLMcode step = curl_multi_perform(multi.get(), &running); step != CURLM_OK) {
            transfer.code = FromMulti(step);
            break;
        }
        // The end is looked for before the caller is asked, so a transfer that has just completed
        // is not reported as stopped. Its result comes only through the message queue.
        if (running == 0) {
            int left = 0;
            while (const CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
                if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
                    transfer.code = message->data.result;
                }
            }
            break;
        }
        if (stopRequested && std::chrono::steady_clock::now() - lastAsked >= checkEvery) {
            // Taken before the call, so the caller's own time counts: if it draws for 30 ms, the
            // next question is due 20 ms later.
            lastAsked = std::chrono::steady_clock::now();
            if (stopRequested(ProgressOf(easy))) {
                transfer.stopped = true;
                break;
            }
        }
        // Returns early when the network has something, else after one interval; without this wait
        // the loop would spin.
        curl_multi_poll(multi.get(), nullptr, 0, kHttpStopCheckMs, nullptr);
    }
    // The easy handle belongs to the caller and must leave the multi handle before either is
    // cleaned up.
    curl_multi_remove_handle(multi.get(), easy);
    return transfer;
}

// libcurl keeps the addresses of sink and headers, so both must outlive the transfer.
void Configure(CURL* easy, const std::string& url, const HttpDownloadLimits& limits, Sink& sink, HeaderContext& headers)
{
    // Rounds up to whole seconds: 1500 ms gives 2, and 200 ms gives 1. It must not reach 0, which
    // would switch libcurl's idle check off.
    const int64_t idleSeconds = limits.idleTimeoutMs <= 1000 ? 1 : (limits.idleTimeoutMs + 999) / 1000;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    // Worker threads of the game run beside the transfer: no signals for time-outs.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeoutMs));
    // Less than one byte a second over idleSeconds counts as idle and ends as
    // CURLE_OPERATION_TIMEDOUT.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(idleSeconds));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    if (limits.totalTimeoutMs > 0) {
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeoutMs));
    }
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteToSink);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, ReadHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &headers);
    // The informational text goes to NoteTransferText alone, never to the terminal.
    curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, NoteTransferText);
    curl_easy_setopt(easy, CURLOPT_DEBUGDATA, &sink);
    // libcurl calls the debug function only while this is on; without it pastLength would never be
    // set.
    curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L);
}

// Closes the part file; a late write error (a full disk often shows only here) fails the transfer.
HttpDownloadResult Finish(HttpDownloadResult result, Sink& sink, const std::string& partPath,
                          const std::string& targetPath)
{
    // The file is closed whatever the result, and before the rename, so that buffered bytes are
    // written out first. errno is saved at once because later calls may change it.
    const bool closed = std::fclose(sink.file) == 0;
    const int closeError = errno;
    if (result.outcome == HttpDownloadOutcome::Done && !closed) {
        result = FromFileError(closeError);
    }
    if (result.outcome == HttpDownloadOutcome::Done && std::rename(partPath.c_str(), targetPath.c_str()) != 0) {
        result = FromFileError(errno);
    }
    // Also reached when the close or the rename has just turned a Done into a failure.
    if (result.outcome != HttpDownloadOutcome::Done) {
        std::remove(partPath.c_str());
    }
    return result;
}

} // namespace

// The checks that need neither network nor disk come first. Once the part file is open, control
// must reach Finish, which closes it and then renames or removes it.
HttpDownloadResult DownloadHttp(const std::string& url, const std::string& targetPath, const HttpDownloadLimits& limits,
                                const HttpStopCheck& stopRequested)
{
    if (stopRequested && stopRequested(HttpProgress{})) {
        return Outcome(HttpDownloadOutcome::Stopped);
    }
    if (!HasWebScheme(url)) {
        return Outcome(HttpDownloadOutcome::InvalidUrl);
    }
    if (targetPath.empty()) {
        return Outcome(HttpDownloadOutcome::OtherError, "no file to write to");
    }
    InitialiseOnce();
    const std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (easy == nullptr) {
        return Outcome(HttpDownloadOutcome::NoRoom);
    }
    const std::string partPath = targetPath + kHttpPartSuffix;
    Sink sink;
    sink.cap = limits.maxBytes;
    sink.redirectsOnlyTo = limits.redirectsOnlyTo;
    HeaderContext headers{easy.get(), &sink};
    // "w" empties a part file left from an earlier run; "e" closes the descriptor in programs
    // started meanwhile.
    sink.file = std::fopen(partPath.c_str(), "wbe");
    if (sink.file == nullptr) {
        return FromFileError(errno);
    }
    Configure(easy.get(), url, limits, sink, headers);
    const Transfer transfer = Perform(easy.get(), stopRequested);
    long status = 0;
    // Stays 0 when no response arrived.
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
    const HttpDownloadResult result =
        transfer.stopped ? Outcome(HttpDownloadOutcome::Stopped) : FromTransfer(transfer.code, sink, status);
    return Finish(result, sink, partPath, targetPath);
}

} // namespace platform
