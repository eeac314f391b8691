#include "Menus/BvUpdateDownload.h"

#include "App/KeUtilities.h"
#include "Online/BvOnlineSettings.h"
#include "Online/UrlDownload.h"
#include "Platform/FileSystem.h"
#include "Platform/ProgramStart.h"
#include "Platform/SignedFiles.h"

namespace {
bool DefaultFetch(const std::string& url, const std::string& path, std::string& error)
{
    return DownloadUrlToFile(url, path.c_str(), error);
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

void BvUpdateDownload::SetFetch(Fetch fetch)
{
    CurrentFetch() = fetch ? std::move(fetch) : Fetch(DefaultFetch);
}

bool BvUpdateDownload::Fail(std::string& error, const std::string& text)
{
    RemoveBoth();
    if (!text.empty()) {
        error = text;
    }
    return false;
}

bool BvUpdateDownload::DownloadAndStart(std::string& error)
{
    const BvOnlineSettings settings = BvOnlineSettings::FromEnvironment();
    const std::string url = "http://" + settings.UpdateHost() + kPath;
    const std::string installer = InstallerPath();
    RemoveBoth();
    error.clear();
    if (!CurrentFetch()(url, installer, error) || !CurrentFetch()(url + ".sig", SignaturePath(), error)) {
        // The fetch's own text says why.
        return Fail(error, error.empty() ? "Website offline" : "");
    }
    // Fetched over plain HTTP: only the signature says who made the file.
    if (!settings.UpdateKey() ||
        !platform::VerifyDetachedSignature(installer, SignaturePath(), *settings.UpdateKey())) {
        return Fail(error, kNotVerified);
    }
    platform::RemoveFile(SignaturePath());
    if (!platform::MakeOwnerExecutable(installer) || !platform::StartProgram(installer)) {
        return Fail(error, kNotStarted);
    }
    error.clear();
    return true;
}
