// A tour's tour.dat over any bytes: read on its own, and as the tour.dat of a
// small tour at the game's start-up, which must touch nothing outside the
// user's "Maps" and "Cache".
#include "Environment/CoreEnvironmentManager/BvMapText.h"
#include "Environment/CoreEnvironmentManager/BvTourFile.h"
#include "Support/FuzzSupport.h"
#include "Support/MapStoreHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::PrepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = fuzz::Bytes(data, size);
    (void)BvTourFile::Parse(ReadDataLines(bytes)).Lines();
    std::vector<fuzz::MapsFile> files = fuzz::SmallTour();
    for (fuzz::MapsFile& file : files) {
        if (file.first == "T/tour.dat") {
            file.second = bytes;
        }
    }
    fuzz::RunMapStoreStartUp(files);
    return 0;
}
