#pragma once

#include "Web/BvDownloadProgress.h"
#include "Web/BvHoldView.h"
#include "Web/BvSharedMapList.h"
#include "Web/UrlDownload.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class KeSurface;

// Fetches one user's shared levels from the uploads host into
// "Cache/<id>/" below the user data folder, each file within a size cap and a
// time limit, and shows a progress bar after each level and while each
// arrives (through its BvDownloadProgress). Blocks the main thread until the last transfer has ended: nothing
// else is drawn meanwhile, input is dropped, the whole list is held to a time
// limit of its own, and a quit (as its quit check says) ends it at once.
class BvSharedMapDownload {
public:
    static constexpr int64_t kMostBytes = 1024 * 1024;
    // A level or data file of at most kMostBytes, connecting included: a
    // server that sends less than about 200 KiB a second, or not at all, is
    // given up on after this.
    static constexpr int64_t kFileTimeLimitMs = 5000;
    // Every level of one list. A hundred levels of a few KiB each arrive well
    // within it from a server that answers each file in a tenth of a second;
    // from a slower one the levels that came by then are shown.
    static constexpr int64_t kListTimeLimitMs = 30000;
    // The error text of a level file that arrived without all of its grid.
    static constexpr const char* kNotWholeLevel = "Other error: the level arrived incomplete";

    // hold: where the bar is shown, over what (none: nothing is shown); the
    // download hands it the bar. quitAsked: whether the game was asked to
    // quit meanwhile (none: a quit signal only).
    BvSharedMapDownload(std::string host, uint16_t port, BvHoldView hold = BvHoldView(),
                        BvQuitCheck quitAsked = BvQuitCheck());
    ~BvSharedMapDownload() = default;
    BvSharedMapDownload(const BvSharedMapDownload&) = delete;
    BvSharedMapDownload& operator=(const BvSharedMapDownload&) = delete;

    // The "<id>/<file>" of each level whose level file arrived whole (a
    // file short of its grid is removed, and kNotWholeLevel said), in record
    // order; a level whose data file failed stays (it gets a fresh score file
    // when saved). downloadError holds the outcome of the last transfer. The
    // levels not reached within kListTimeLimitMs, or once a quit is asked, are
    // left out.
    std::vector<std::string> Run(int32_t userId, const std::vector<BvSharedMapList::Record>& records,
                                 std::string& downloadError);

    // The bar after the index-th of count levels (from 0): the progress bar
    // (Web/ProgressBar.h) with index / count of it green.
    static void DrawProgress(KeSurface& surface, int32_t index, int32_t count);
    // In place of the bar presented over the hold screen.
    void SetProgress(std::unique_ptr<BvDownloadProgress> progress) { m_progress = std::move(progress); }

private:
    // After the index-th of count levels.
    void ShowProgress(int32_t index, int32_t count);
    // Again and again while a file of the index-th level arrives, share
    // (0 to 1) of it so far: the bar moves on with the bytes from the levels
    // done before, index / count, towards the next step.
    void ShowProgressWhileHeld(int32_t index, int32_t count, float share);
    // A file fetched afresh within the time the list has left: an old copy
    // is removed first, so a failed transfer leaves none. Redirects are
    // followed only to the uploads host.
    bool Fetch(int32_t userId, const std::string& file, const std::string& localPath, std::string& downloadError,
               const BvWhileHeld& whileHeld) const;
    // The share the bar shows: share, or the largest shown so far.
    float ShownShare(float share);
    // Removes a level file that holds no whole level, and says so.
    static bool KeepWholeLevel(const std::string& cachePath, std::string& downloadError);
    // Of the list's time limit, from the start of Run.
    int64_t TimeLeftMs() const;

    std::string m_host;
    uint16_t m_port;
    BvQuitCheck m_quitAsked;
    std::unique_ptr<BvDownloadProgress> m_progress;
    uint64_t m_start = 0;
    float m_shownShare = 0.0f;
};
