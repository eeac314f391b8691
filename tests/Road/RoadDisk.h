#pragma once

#include <filesystem>

namespace road {

// The player's "Maps" on a small file system of its own (a tmpfs mounted over
// it, with what it held), which can be filled to the last byte as a full disk
// is. Mounting takes the right to mount: without it Mounted() is false.
class RoadDisk {
public:
    RoadDisk(const std::filesystem::path& maps, unsigned megabytes);
    // Puts what the small disk holds back in place of it.
    ~RoadDisk();
    RoadDisk(const RoadDisk&) = delete;
    RoadDisk& operator=(const RoadDisk&) = delete;

    bool Mounted() const { return m_mounted; }
    // Takes every byte that is left; Free gives them back.
    void Fill();
    void Free();

private:
    std::filesystem::path m_maps;
    bool m_mounted = false;
};

} // namespace road
