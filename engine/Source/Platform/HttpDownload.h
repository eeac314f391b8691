#pragma once
// Platform layer: fetching a URL into a file.
// Provides: one blocking HTTP or HTTPS transfer (redirects followed, at most
// five, and only to those two schemes) with a connect time-out, an idle
// time-out, a time limit for the whole transfer and a size cap, which a caller
// may also end early. The bytes go to "<target>.part", which is renamed over
// the target only when the transfer is complete (the server sent no more and
// no less than the length it announced) and answered with a 2xx status; after
// a failure it is removed, so the target is never half written.

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

struct HttpDownloadLimits {
    int64_t connectTimeoutMs = 10000;
    // No byte arriving for this long ends the transfer (counted in whole seconds, at least one).
    int64_t idleTimeoutMs = 20000;
    int64_t maxBytes = 64 * 1024 * 1024;
    // The whole transfer, connecting included, ends after this long (0: no such limit).
    int64_t totalTimeoutMs = 0;
    // A redirect is followed only to this "host:port" (empty: to any host).
    std::string redirectsOnlyTo;
};

enum class HttpDownloadOutcome {
    Done,
    InvalidUrl,  // malformed, or a scheme other than http and https (a redirect's too)
    Unreachable, // no such host, refused, 404 or 410
    TimedOut,    // no connection, no byte or not the whole file within its time
    NoRoom,      // out of memory or disk, or larger than the cap
    Stopped,     // the caller asked for the end
    OtherError,  // detail says what
};

struct HttpDownloadResult {
    HttpDownloadOutcome outcome = HttpDownloadOutcome::OtherError;
    // For OtherError: the transfer library's text, a file error's text, "HTTP status N",
    // kHttpPastLength or kHttpRedirectRefused.
    std::string detail;
};

inline constexpr const char* kHttpPastLength = "the server sent more than it announced";
inline constexpr const char* kHttpRedirectRefused = "a redirect to another host";

// What a transfer's file is named while it arrives: the target's name and this.
inline constexpr const char* kHttpPartSuffix = ".part";

// How often a transfer asks whether it should stop.
inline constexpr int kHttpStopCheckMs = 50;

// How far a transfer has come: the body's bytes received so far, and the
// length its response announced (-1 while none is known).
struct HttpProgress {
    int64_t received = 0;
    int64_t expected = -1;
};

// stopRequested (none: never) is asked on the calling thread when the transfer
// starts and then about every kHttpStopCheckMs, never more often, with how far
// the transfer has come (a caller that holds a window may draw it then); once
// it answers true the transfer ends as Stopped.
using HttpStopCheck = std::function<bool(const HttpProgress&)>;
HttpDownloadResult DownloadHttp(const std::string& url, const std::string& targetPath, const HttpDownloadLimits& limits,
                                const HttpStopCheck& stopRequested = HttpStopCheck());

} // namespace platform
