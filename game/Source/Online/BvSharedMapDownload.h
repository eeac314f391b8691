#pragma once

#include "Online/BvSharedMapList.h"

#include <cstdint>
#include <string>
#include <vector>

class KeSurface;

// Fetches one user's shared levels from the uploads host into
// "Cache/<id>/" below the user data folder, each file within a size cap, and
// shows a progress bar after each level. Blocks the main thread until the
// last transfer has ended: nothing else is drawn or read meanwhile.
class BvSharedMapDownload {
public:
    static constexpr int64_t kMostBytes = 1024 * 1024;

    BvSharedMapDownload(std::string host, uint16_t port);
    virtual ~BvSharedMapDownload() = default;
    BvSharedMapDownload(const BvSharedMapDownload&) = delete;
    BvSharedMapDownload& operator=(const BvSharedMapDownload&) = delete;

    // The "<id>/<file>" of each level whose level file arrived, in record
    // order; a level whose data file failed stays (it gets a fresh score file
    // when saved). downloadError holds the outcome of the last transfer.
    std::vector<std::string> Run(int32_t userId, const std::vector<BvSharedMapList::Record>& records,
                                 std::string& downloadError);

    // The bar after the index-th of count levels (from 0), centred on the
    // surface: white, green index / count of its 100 pixels, a black outline.
    static void DrawProgress(KeSurface& surface, int32_t index, int32_t count);

protected:
    // The bar drawn over the application's back buffer and presented; nothing
    // without a screen.
    virtual void ShowProgress(int32_t index, int32_t count);

private:
    // A file fetched afresh: an old copy is removed first, so a failed
    // transfer leaves none.
    bool Fetch(int32_t userId, const std::string& file, const std::string& localPath, std::string& downloadError) const;

    std::string m_host;
    uint16_t m_port;
};
