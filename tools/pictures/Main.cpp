// Makes every picture that the game loads, under <data folder>/Assets/, and a
// contact sheet of them all for review.
// Usage: blinkvale_pictures <data folder> <contact sheet file>
#include "ContactSheet.h"
#include "PictureSet.h"
#include "PngWriter.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool WriteInto(const fs::path& file, const pictures::Canvas& canvas)
{
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    if (error) {
        std::fprintf(stderr, "Could not create the folder %s: %s\n", file.parent_path().c_str(),
                     error.message().c_str());
        return false;
    }
    return pictures::WritePng(file.string(), canvas);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "Usage: %s <data folder> <contact sheet file>\n", argv[0]);
        return 2;
    }
    const fs::path dataFolder = argv[1];
    const pictures::PictureSet set = pictures::MakeAllPictures();
    bool written = true;
    for (const pictures::Picture& picture : set.All()) {
        written = WriteInto(dataFolder / picture.path, picture.canvas) && written;
    }
    written = WriteInto(argv[2], pictures::MakeContactSheet(set)) && written;
    return written ? 0 : 1;
}
