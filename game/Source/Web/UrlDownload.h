#pragma once

#include "Platform/HttpDownload.h"

#include <cstdint>
#include <functional>
#include <string>

// The error text of a host that cannot be reached, and of one that does not
// answer in time.
inline constexpr const char* kWebsiteOffline = "Website offline";
inline constexpr const char* kNoAnswerInTime = "Other error: the server did not answer in time";
// How the update's transfers log their end; other transfers name themselves.
inline constexpr const char* kUpdateStatusHeading = "Update Download Status: ";

// Asked again and again while a transfer holds the main thread: true ends it
// at once, as a failure. The work that holds hands the game's (a quit asked of
// the application, a closed window); none asks only whether a quit signal came.
using BvQuitCheck = std::function<bool()>;
// Whether the check says to stop; without one, whether a quit signal came.
bool QuitAsked(const BvQuitCheck& quitAsked);

// Fetches the URL into the file at localPath, blocking until the transfer has
// ended, prints how it ended and words a failure for the player: errorText is
// emptied on success, else it holds "URL is invalid", "Website offline",
// "Buffer length invalid, or insufficient memory" or "Other error: " and what
// went wrong (kNoAnswerInTime for a transfer that ran out of time). True when localPath holds the whole resource; a
// failure leaves whatever file was there before untouched. A quit signal ends the transfer within a moment, as a
// failure.
bool DownloadUrlToFile(const std::string& url, const char* localPath, std::string& errorText);
// Runs while a transfer holds the main thread, with the share (0 to 1) of
// the file that has arrived; 0 while its length is not known.
using BvWhileHeld = std::function<void(float share)>;
// What a transfer that holds the main thread does meanwhile, about every
// kHttpStopCheckMs: whileHeld (none: nothing) keeps the window drawn, and
// quitAsked ends it; the log's line of how it ended starts with
// statusHeading.
struct BvTransferWatch {
    BvWhileHeld whileHeld{};
    BvQuitCheck quitAsked{};
    std::string statusHeading = kUpdateStatusHeading;
};
// The same within the given time-outs and size cap, watched so.
bool DownloadUrlToFileWithin(const std::string& url, const char* localPath, std::string& errorText,
                             const platform::HttpDownloadLimits& limits, const BvTransferWatch& watch = {});
