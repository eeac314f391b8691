// PNG files over any bytes, as pictures and as sprite sheets cut into the
// tile size the first byte picks. A refused file halts with its box, which
// here is a handled refusal.
#include "Environment/BvSpriteSheet.h"
#include "Screen/Surface/KePNGFile.h"
#include "Support/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::PrepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes = fuzz::Bytes(data, size);
    const int32_t tileSizes[] = {16, 32, 64};
    const int32_t tileSize = tileSizes[fuzz::TakeByte(bytes) % 3];
    const std::string path = fuzz::ScratchFolder() + "/input.png";
    fuzz::WriteFile(path, bytes);
    fuzz::Refusable([&] {
        const KePNGFile file(path);
        uint32_t mixed = 0;
        for (size_t k = 0; k < size_t{file.Width()} * file.Height(); ++k) {
            mixed ^= file.Pixels()[k];
        }
        if ((mixed & 0xFF000000u) != 0) {
            fuzz::Broken("a decoded pixel carries more than its colour");
        }
    });
    fuzz::Refusable([&] {
        BvSpriteSheet sheet(path, tileSize);
        sheet.RequireTiles(1, 1);
        KeImage* tile = sheet.Tile(sheet.RowCount() - 1, sheet.Columns() - 1);
        (void)tile->Pixels()[0];
    });
    return 0;
}
