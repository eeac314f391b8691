/*
 * Wraps the platform's blocking download: a callback reports progress and answers whether to stop,
 * and the outcome is then turned into the player's text. An empty text is what counts as success,
 * so each failure must have words of its own.
 */
#include "Web/UrlDownload.h"

#include "Platform/QuitSignals.h"

#include <algorithm>
#include <cstdio>

namespace {
std::string ErrorText(const platform::HttpDownloadResult& result)
{
    switch (result.outcome) {
    case platform::HttpDownloadOutcome::Done: return "";
    case platform::HttpDownloadOutcome::InvalidUrl: return "URL is invalid";
    case platform::HttpDownloadOutcome::Unreachable: return kWebsiteOffline;
    case platform::HttpDownloadOutcome::TimedOut: return kNoAnswerInTime;
    case platform::HttpDownloadOutcome::NoRoom: return "Buffer length invalid, or insufficient memory";
    case platform::HttpDownloadOutcome::Stopped: return "Other error: the game is closing";
    case platform::HttpDownloadOutcome::OtherError: break;
    }
    // The fixed prefix keeps this text from being empty, and so from passing as success, even when
    // detail is.
    return "Other error: " + result.detail;
}

float ShareOf(const platform::HttpProgress& progress)
{
    // Without a known length there is nothing to divide by. Otherwise 512 of 2048 bytes give 0.25,
    // and the clamp holds the share at 1 if more arrives than was expected.
    if (progress.expected <= 0) {
        return 0.0f;
    }
    return std::clamp(static_cast<float>(progress.received) / static_cast<float>(progress.expected), 0.0f, 1.0f);
}
} // namespace

bool QuitAsked(const BvQuitCheck& quitAsked)
{
    // A given check replaces the signal test altogether, so it has to cover quit signals itself if
    // they are to count.
    return quitAsked ? quitAsked() : platform::QuitSignalReceived();
}

bool DownloadUrlToFile(const std::string& url, const char* localPath, std::string& errorText)
{
    return DownloadUrlToFileWithin(url, localPath, errorText, platform::HttpDownloadLimits{});
}

bool DownloadUrlToFileWithin(const std::string& url, const char* localPath, std::string& errorText,
                             const platform::HttpDownloadLimits& limits, const BvTransferWatch& watch)
{
    // Progress is shown before the quit check is asked, so the check can see what happened during
    // the drawing.
    const auto held = [&watch](const platform::HttpProgress& progress) {
        if (watch.whileHeld) {
            watch.whileHeld(ShareOf(progress));
        }
        return QuitAsked(watch.quitAsked);
    };
    const platform::HttpDownloadResult result =
        platform::DownloadHttp(url, localPath != nullptr ? localPath : "", limits, held);
    // The heading can hold a file name from the level list, so it goes through "%s" and a percent
    // sign in it is printed as it is.
    std::printf("%s", watch.statusHeading.c_str());
    errorText = ErrorText(result);
    if (errorText.empty()) {
        std::printf("Download OK\n");
        return true;
    }
    std::printf("%s\n", errorText.c_str());
    return false;
}
