// The map store's downloaded shared maps: their order and saving a downloaded
// map back to its own file.

#include "Environment/CoreEnvironmentManager/BvCoreEnvironmentManager.h"

#include "Environment/CoreEnvironmentManager/BvFileNames.h"

#include <utility>

// ---- The downloaded maps

void BvCoreEnvironmentManager::MoveDownloadedMapDown(int32_t index, bool toEnd)
{
    const auto count = static_cast<int32_t>(m_downloadedMaps.size());
    if (index >= 0 && index < count - 1) {
        std::swap(m_downloadedMaps[static_cast<size_t>(index)],
                  m_downloadedMaps[static_cast<size_t>(toEnd ? count - 1 : index + 1)]);
    }
}

void BvCoreEnvironmentManager::MoveDownloadedMapUp(int32_t index, bool toFirst)
{
    const auto count = static_cast<int32_t>(m_downloadedMaps.size());
    if (index > 0 && index < count) {
        std::swap(m_downloadedMaps[static_cast<size_t>(index)],
                  m_downloadedMaps[static_cast<size_t>(toFirst ? 0 : index - 1)]);
    }
}

// ---- Helpers

bool BvCoreEnvironmentManager::SaveDownloadedMap()
{
    // Only back into the file it was read from, inside "Cache".
    if (!IsPlainRelativePath(m_downloadedMapPath) || m_downloadedMapPath.rfind("Cache/", 0) != 0) {
        return false;
    }
    NewLevelId();
    return WriteMapFile(m_downloadedMapPath);
}
