/*
 * Downloads a URL to a local file through the platform layer and reduces the outcome to a bool and
 * a message, both entry points sharing one path.
 */
#include "Online/UrlDownload.h"

#include <cstdio>

namespace {
// Empty text is what the caller takes as success, so every failure must return something
// non-empty.
std::string ErrorText(const platform::HttpDownloadResult& result)
{
    switch (result.outcome) {
    case platform::HttpDownloadOutcome::Done: return "";
    case platform::HttpDownloadOutcome::InvalidUrl: return "URL is invalid";
    case platform::HttpDownloadOutcome::Unreachable: return "Website offline";
    case platform::HttpDownloadOutcome::NoRoom: return "Buffer length invalid, or insufficient memory";
    case platform::HttpDownloadOutcome::OtherError: break;
    }
    // The prefix keeps this a failure even when detail is empty.
    return "Other error: " + result.detail;
}
} // namespace

bool DownloadUrlToFile(const std::string& url, const char* localPath, std::string& errorText)
{
    return DownloadUrlToFileWithin(url, localPath, errorText, platform::HttpDownloadLimits{});
}

bool DownloadUrlToFileWithin(const std::string& url, const char* localPath, std::string& errorText,
                             const platform::HttpDownloadLimits& limits)
{
    const platform::HttpDownloadResult result =
        platform::DownloadHttp(url, localPath != nullptr ? localPath : "", limits);
    std::printf("Update Download Status: ");
    // Overwritten on every call, so a success clears an earlier message.
    errorText = ErrorText(result);
    if (errorText.empty()) {
        std::printf("Download OK\n");
        return true;
    }
    std::printf("%s\n", errorText.c_str());
    return false;
}
