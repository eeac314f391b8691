/*
 * Fetches an installer and its signature one after the other, checks them and starts the
 * installer, blocking the caller throughout. DownloadAndStart puts the hold view and the quit
 * check into a static watch, because the fetch function's parameters have no room for them, and
 * the default fetch reads them from there. FetchAndStart runs the steps in order and sends each
 * failure through Fail, which deletes both files. The watch holds one download at a time, so calls
 * must not overlap.
 */
#include "Menus/BvUpdateDownload.h"

#include "App/KeUtilities.h"
#include "Platform/FileSystem.h"
#include "Platform/HttpDownload.h"
#include "Platform/ProgramStart.h"
#include "Platform/SignedFiles.h"
#include "Web/BvOnlineSettings.h"
#include "Web/ProgressBar.h"
#include "Web/UrlDownload.h"

#include <cstdio>
#include <utility>

namespace {
// The installer, then its signature: the bar shows which of the two arrives.
constexpr int32_t kFiles = 2;

// Where the download in progress shows its bar, over what, and what ends it.
struct Watch {
    BvHoldView hold;
    BvQuitCheck quitAsked;
};

Watch& CurrentWatch()
{
    static Watch watch;
    return watch;
}

bool DefaultFetch(const std::string& url, const std::string& path, std::string& error)
{
    platform::HttpDownloadLimits limits;
    limits.totalTimeoutMs = BvUpdateDownload::kTimeLimitMs;
    // Each file fills half the bar: an installer half done gives (0 + 0.5) / 2 = 0.25, a signature
    // half done gives (1 + 0.5) / 2 = 0.75.
    const float file = path.ends_with(".sig") ? 1.0f : 0.0f;
    const auto whileHeld = [file](float share) {
        PresentHold(CurrentWatch().hold, (file + share) / static_cast<float>(kFiles));
    };
    return DownloadUrlToFileWithin(url, path.c_str(), error, limits,
                                   {.whileHeld = whileHeld, .quitAsked = CurrentWatch().quitAsked});
}

BvUpdateDownload::Fetch& CurrentFetch()
{
    static BvUpdateDownload::Fetch fetch = DefaultFetch;
    return fetch;
}

std::string SignaturePath()
{
    return BvUpdateDownload::InstallerPath() + ".sig";
}

void RemoveBoth()
{
    platform::RemoveFile(BvUpdateDownload::InstallerPath());
    platform::RemoveFile(SignaturePath());
}
} // namespace

std::string BvUpdateDownload::InstallerPath()
{
    return GetUserDataPath() + kFileName;
}

void BvUpdateDownload::RemoveLeftovers()
{
    // A transfer renames its part file only once it is complete.
    for (const std::string& target : {InstallerPath(), SignaturePath()}) {
        const std::string part = target + platform::kHttpPartSuffix;
        if (platform::PathExists(part)) {
            std::printf("Removing an unfinished update download: %s\n", part.c_str());
            platform::RemoveFile(part);
        }
    }
}

void BvUpdateDownload::SetFetch(Fetch fetch)
{
    // Calling an empty std::function throws, so an empty argument brings the default back.
    CurrentFetch() = fetch ? std::move(fetch) : Fetch(DefaultFetch);
}

// An empty text keeps what error already holds. The result is false either way, so a caller can
// return it directly.
bool BvUpdateDownload::Fail(std::string& error, const std::string& text)
{
    RemoveBoth();
    if (!text.empty()) {
        error = text;
    }
    return false;
}

bool BvUpdateDownload::DownloadAndStart(std::string& error, BvHoldView hold, BvQuitCheck quitAsked)
{
    hold.bar = DrawProgressBar;
    CurrentWatch() = {.hold = std::move(hold), .quitAsked = std::move(quitAsked)};
    const bool started = FetchAndStart(error);
    // Drops the callbacks, and whatever they captured, once the download is over.
    CurrentWatch() = Watch();
    return started;
}

bool BvUpdateDownload::FetchAndStart(std::string& error)
{
    const BvOnlineSettings settings = BvOnlineSettings::FromEnvironment();
    const std::string url = "http://" + settings.UpdateHost() + kPath;
    const std::string installer = InstallerPath();
    // A file left by an earlier attempt must not be checked or started in place of this one's.
    RemoveBoth();
    error.clear();
    if (!CurrentFetch()(url, installer, error) || !CurrentFetch()(url + ".sig", SignaturePath(), error)) {
        // The fetch's own text says why.
        return Fail(error, error.empty() ? kWebsiteOffline : "");
    }
    // Fetched over plain HTTP: only the signature says who made the file.
    if (!settings.UpdateKey() ||
        !platform::VerifyDetachedSignature(installer, SignaturePath(), *settings.UpdateKey())) {
        // A missing update key ends here too, so without one the installer is not started.
        return Fail(error, kNotVerified);
    }
    platform::RemoveFile(SignaturePath());
    if (!platform::MakeOwnerExecutable(installer) || !platform::StartProgram(installer)) {
        return Fail(error, kNotStarted);
    }
    // Clears any text a fetch wrote although it succeeded.
    error.clear();
    return true;
}
