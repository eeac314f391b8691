/*
 * Takes a user's shared levels one record after another: the level file is fetched into the cache,
 * read back to see that it is whole, and followed by its data file where the record's flag is 1.
 * Run drives this, Fetch makes each transfer and KeepWholeLevel judges the result. Progress comes
 * back from the transfer through a callback and passes ShownShare before it reaches m_progress.
 * Run resets m_start and m_shownShare before its loop, because the time limits and the bar are
 * reckoned from them.
 */
#include "Web/BvSharedMapDownload.h"

#include "App/KeUtilities.h"
#include "Environment/CoreEnvironmentManager/BvLevelFile.h"
#include "Environment/CoreEnvironmentManager/BvMapFiles.h"
#include "Platform/FileSystem.h"
#include "Platform/HttpDownload.h"
#include "Platform/UserFolders.h"
#include "Web/BvPresentedProgress.h"
#include "Web/ProgressBar.h"
#include "Web/UrlDownload.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {
// An empty list gives 0 instead of a division by zero; index 1 of 4 gives 0.25.
float Share(int32_t index, int32_t count)
{
    return count > 0 ? static_cast<float>(index) / static_cast<float>(count) : 0.0f;
}

// The view is taken by value, so the caller's own keeps its bar.
BvHoldView WithBar(BvHoldView hold)
{
    hold.bar = DrawProgressBar;
    return hold;
}
} // namespace

BvSharedMapDownload::BvSharedMapDownload(std::string host, uint16_t port, BvHoldView hold, BvQuitCheck quitAsked)
    : m_host(std::move(host)), m_port(port), m_quitAsked(std::move(quitAsked)),
      m_progress(std::make_unique<BvPresentedProgress>(WithBar(std::move(hold))))
{
}

std::vector<std::string> BvSharedMapDownload::Run(int32_t userId, const std::vector<BvSharedMapList::Record>& records,
                                                  std::string& downloadError)
{
    const std::string cache = GetUserDataPath() + "Cache/";
    const std::string folder = std::to_string(userId) + "/";
    platform::MakeDirectory(cache);
    std::vector<std::string> arrived;
    // A second Run on the same object needs both resets: without them it would start with the time
    // already used and the bar where the last list left it.
    m_start = GetMilliseconds();
    m_shownShare = 0.0f;
    const auto count = static_cast<int32_t>(records.size());
    for (int32_t i = 0; i < count; ++i) {
        if (QuitAsked(m_quitAsked)) {
            break;
        }
        if (TimeLeftMs() <= 0) {
            std::printf("Shared levels: the time for the list ran out after %i of %i levels.\n", i, count);
            downloadError = kNoAnswerInTime;
            break;
        }
        const BvSharedMapList::Record& record = records[static_cast<size_t>(i)];
        platform::MakeDirectory(cache + folder);
        // The bar of the levels done so far stays on show while this one arrives.
        const auto held = [this, i, count](float share) { ShowProgressWhileHeld(i, count, share); };
        // The read-back is skipped after a failed transfer, so that transfer's error text stands.
        // KeepWholeLevel takes the path relative to the user data folder, Fetch the full one.
        const bool levelArrived = Fetch(userId, record.file, cache + folder + record.file, downloadError, held) &&
                                  KeepWholeLevel("Cache/" + folder + record.file, downloadError);
        // Asked for even when the level itself failed. The result does not touch levelArrived, but
        // a transfer made here replaces the level's error text.
        if (record.flag == 1) {
            const std::string dataFile = BvSharedMapList::DataFileOf(record.file);
            Fetch(userId, dataFile, cache + folder + dataFile, downloadError, held);
        }
        ShowProgress(i, count);
        if (levelArrived) {
            arrived.push_back(folder + record.file);
        }
    }
    return arrived;
}

bool BvSharedMapDownload::Fetch(int32_t userId, const std::string& file, const std::string& localPath,
                                std::string& downloadError, const BvWhileHeld& whileHeld) const
{
    // A cache folder the player linked elsewhere is only read.
    if (platform::IsBehindUserLink(localPath)) {
        return false;
    }
    if (platform::PathExists(localPath)) {
        platform::RemoveFile(localPath);
    }
    // A file never gets more than the list has left: with 28000 ms used, the limit is 2000 ms, not
    // 5000. It can reach zero here although Run has checked the time, since a data file follows
    // its level without another check.
    const int64_t timeLimit = std::min(kFileTimeLimitMs, TimeLeftMs());
    if (timeLimit <= 0) {
        downloadError = kNoAnswerInTime;
        return false;
    }
    platform::HttpDownloadLimits limits;
    limits.maxBytes = kMostBytes;
    limits.connectTimeoutMs = timeLimit;
    limits.idleTimeoutMs = timeLimit;
    limits.totalTimeoutMs = timeLimit;
    limits.redirectsOnlyTo = m_host + ":" + std::to_string(m_port);
    return DownloadUrlToFileWithin(
        BvSharedMapList::FileUrl(m_host, m_port, userId, file), localPath.c_str(), downloadError, limits,
        {.whileHeld = whileHeld, .quitAsked = m_quitAsked, .statusHeading = "Shared level " + file + ": "});
}

bool BvSharedMapDownload::KeepWholeLevel(const std::string& cachePath, std::string& downloadError)
{
    std::vector<std::string> lines;
    // A file that cannot be read and one that is read but incomplete are treated alike. The
    // transfer had succeeded and emptied downloadError, so the reason has to be set again below.
    if (ReadDataFile(cachePath, lines) == BvReadResult::Read && BvLevelFile::IsWhole(lines)) {
        return true;
    }
    std::printf("Shared levels: %s holds no whole level and is not kept.\n", cachePath.c_str());
    platform::RemoveFile(GetUserDataPath() + cachePath);
    downloadError = kNotWholeLevel;
    return false;
}

int64_t BvSharedMapDownload::TimeLeftMs() const
{
    // Goes negative once the limit has passed (after 31000 ms it is -1000), so callers test for
    // zero or less.
    return kListTimeLimitMs - static_cast<int64_t>(GetMilliseconds() - m_start);
}

void BvSharedMapDownload::DrawProgress(KeSurface& surface, int32_t index, int32_t count)
{
    DrawProgressBar(surface, Share(index, count));
}

void BvSharedMapDownload::ShowProgress(int32_t index, int32_t count)
{
    m_progress->AfterLevel(index, count, ShownShare(Share(index, count)));
}

void BvSharedMapDownload::ShowProgressWhileHeld(int32_t index, int32_t count, float share)
{
    // Each level owns 1 / count of the bar. With the second of 4 levels half arrived, 0.25 + 0.5 /
    // 4 gives 0.375; at its end the bar stands at 0.5, and the 0.25 that ShowProgress then offers
    // is held at 0.5 by ShownShare.
    m_progress->WhileHeld(ShownShare(Share(index, count) + (count > 0 ? share / static_cast<float>(count) : 0.0f)));
}

float BvSharedMapDownload::ShownShare(float share)
{
    // The bar after a level stands one level behind the bytes that moved it
    // during that level, and a level's data file starts from nothing again:
    // the bar the player sees never goes back.
    m_shownShare = std::max(m_shownShare, share);
    return m_shownShare;
}
