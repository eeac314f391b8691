// The tour list, tours.dat, over any bytes, beside a small tour at the game's
// start-up, which must end and touch nothing outside the user's "Maps" and
// "Cache".
#include "Support/FuzzSupport.h"
#include "Support/MapStoreHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::PrepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<fuzz::MapsFile> files = fuzz::SmallTour();
    files.front().second = fuzz::Bytes(data, size); // tours.dat
    fuzz::RunMapStoreStartUp(files);
    return 0;
}
