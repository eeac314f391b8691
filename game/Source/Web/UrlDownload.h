#pragma once

#include "Platform/HttpDownload.h"

#include <cstdint>
#include <functional>
#include <string>

class KeScreen;
class KeSurface;

// The error text of a host that cannot be reached, and of one that does not
// answer in time.
inline constexpr const char* kWebsiteOffline = "Website offline";
inline constexpr const char* kNoAnswerInTime = "Other error: the server did not answer in time";
// How the update's transfers log their end; other transfers name themselves.
inline constexpr const char* kUpdateStatusHeading = "Update Download Status: ";

// Fetches the URL into the file at localPath, blocking until the transfer has
// ended, prints how it ended and words a failure for the player: errorText is
// emptied on success, else it holds "URL is invalid", "Website offline",
// "Buffer length invalid, or insufficient memory" or "Other error: " and what
// went wrong (kNoAnswerInTime for a transfer that ran out of time). True when localPath holds the whole resource; a
// failure leaves whatever file was there before untouched. A quit asked of the game (a quit signal, the window closed)
// ends the transfer within a moment, as a failure.
bool DownloadUrlToFile(const std::string& url, const char* localPath, std::string& errorText);
// Runs while a transfer holds the main thread, with the share (0 to 1) of
// the file that has arrived; 0 while its length is not known.
using BvWhileHeld = std::function<void(float share)>;
// The same within the given time-outs and size cap; whileHeld (none: nothing)
// runs about every kHttpStopCheckMs while the transfer holds the main thread,
// to keep the window drawn; the log's line of how it ended starts with
// statusHeading.
bool DownloadUrlToFileWithin(const std::string& url, const char* localPath, std::string& errorText,
                             const platform::HttpDownloadLimits& limits, const BvWhileHeld& whileHeld = BvWhileHeld(),
                             const std::string& statusHeading = kUpdateStatusHeading);
// What a hold shows under its progress bar: the screen that holds, drawn
// afresh on the whole surface (none: the window's last frame stays under the
// bar).
using BvHoldScreen = std::function<void(KeSurface&)>;
// What a hold shows on: the application's screen (none: nothing is shown),
// the frame time its overlay counts with, and the hold's screen.
struct BvHoldView {
    KeScreen* screen = nullptr;
    float frameTime = 0.0f;
    BvHoldScreen draw;
};
// For work that holds the main thread: the hold's screen with the progress
// bar at share (0 to 1) of its width over it, presented even when the picture
// did not change, so that the window is shown live; nothing without a screen.
void PresentHold(const BvHoldView& hold, float share);
// Whether the game has been asked to quit, for work that holds the main
// thread inside one frame: the application's quit request, a closed window
// noticed at once, or a quit signal.
bool GameAskedToQuit();
