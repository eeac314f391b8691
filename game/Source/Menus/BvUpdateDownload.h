#pragma once

#include "Web/BvHoldView.h"
#include "Web/UrlDownload.h"

#include <cstdint>
#include <functional>
#include <string>

// The update the main menu offers when a newer build exists: the installer
// and its detached signature are fetched into the user data folder, and only
// an installer whose signature verifies against the update key is made
// executable and started. Everything else is removed again and reported.
class BvUpdateDownload {
public:
    static constexpr const char* kPath = "/files/blinkvale_update.exe";
    static constexpr const char* kFileName = "LatestUpdate.exe";
    static constexpr const char* kNotVerified = "Update could not be verified";
    static constexpr const char* kNotStarted = "Update could not be started";
    // Each of the two files, connecting included: the game stands still
    // meanwhile, and an installer of the size cap needs about half a MiB a
    // second to arrive in time.
    static constexpr int64_t kTimeLimitMs = 120000;

    // (URL, local path, error text out) -> whether the file was fetched; on
    // failure the error text says why.
    using Fetch = std::function<bool(const std::string&, const std::string&, std::string&)>;

    // Blocks until both files are fetched and checked, the download's bar
    // shown on the hold's screen meanwhile (none: nothing is shown), ended
    // as a failure once quitAsked says so (none: a quit signal); true when
    // the installer was started (the game should close), else the error text
    // is set.
    static bool DownloadAndStart(std::string& error, BvHoldView hold = BvHoldView(),
                                 BvQuitCheck quitAsked = BvQuitCheck());
    // Replaces the fetch (none: back to the default, DownloadUrlToFile).
    static void SetFetch(Fetch fetch);
    // The installer's place in the user data folder.
    static std::string InstallerPath();
    // What a run ended during the download left of its files; at start-up.
    static void RemoveLeftovers();

private:
    static bool FetchAndStart(std::string& error);
    static bool Fail(std::string& error, const std::string& text);
};
