// Level files (".map") over any bytes: what the reader takes from a file, the
// game writes back so that it reads the same again.
#include "Environment/CoreEnvironmentManager/BvLevelFile.h"
#include "Environment/CoreEnvironmentManager/BvMapText.h"
#include "Support/FuzzSupport.h"

namespace {
// Compares the two grids cell by cell over Size by Size cells; the first difference settles the
// answer.
bool SameGrid(const BvTileGrid& a, const BvTileGrid& b)
{
    for (int32_t x = 0; x < BvTileGrid::Size; ++x) {
        for (int32_t y = 0; y < BvTileGrid::Size; ++y) {
            if (a.Get(x, y) != b.Get(x, y)) {
                return false;
            }
        }
    }
    return true;
}

void RequireSame(const BvLevelFile& read, const BvLevelFile& again)
{
    if (read.name != again.name || read.blockSize != again.blockSize || read.locked != again.locked ||
        read.editable != again.editable || read.levelId != again.levelId || read.tourId != again.tourId) {
        fuzz::Broken("a level's properties change when it is saved again");
    }
    // The start coordinates count only when there is a start. By the time they are compared,
    // hasStart is known to be equal in both, so testing the first read is enough.
    if (!SameGrid(read.grid, again.grid) || read.hasStart != again.hasStart ||
        (read.hasStart && (read.startX != again.startX || read.startY != again.startY))) {
        fuzz::Broken("a level's cells change when it is saved again");
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::PrepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const BvLevelFile read = BvLevelFile::Parse(ReadDataLines(fuzz::Bytes(data, size)));
    if (read.name.size() > BvLevelFile::NameLength || fuzz::HasControlByte(read.name)) {
        fuzz::Broken("a level name is longer than names may be, or holds a byte below 0x20");
    }
    // The second read is held against the first one, not against the input bytes. Input that the
    // reader drops or alters is therefore no failure, but whatever it kept must pass through
    // Lines, FormatDataLines, ReadDataLines and Parse unchanged.
    const BvLevelFile again = BvLevelFile::Parse(ReadDataLines(FormatDataLines(read.Lines(), true)));
    RequireSame(read, again);
    return 0;
}
