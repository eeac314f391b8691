// The options file over any bytes: it loads, saves and loads again to the
// same values, and stays readable by its owner only.
#include "Core/BvOptions.h"
#include "Platform/UserFolders.h"
#include "Support/FuzzSupport.h"

#include <sys/stat.h>

namespace {
const char* const kKeys[] = {"Language", "Fullscreen", "Music", "Username", "Password", "3DGraphics",
                             "AnimatedMenuBackground", "AutoUpdates"};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::PrepareProcess();
    platform::CreateUserDataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = platform::UserDataFolder() + "options.dat";
    fuzz::WriteFile(path, fuzz::Bytes(data, size));
    BvOptions first;
    first.Load();
    first.Save();
    BvOptions again;
    again.Load();
    for (const char* key : kKeys) {
        const std::string value = first.Get(key);
        // Bytes below 0x20 are not kept in a line of the file.
        if (!fuzz::HasControlByte(value) && again.Get(key) != value) {
            fuzz::Broken(std::string("option ") + key + " changes when it is saved again");
        }
    }
    // It follows 3DGraphics, which must then have kept its value.
    const bool graphicsKept = !fuzz::HasControlByte(first.Get("3DGraphics"));
    if (graphicsKept && again.Get("ShadowsEnabled") != first.Get("ShadowsEnabled")) {
        fuzz::Broken("option ShadowsEnabled changes when it is saved again");
    }
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || (info.st_mode & 0777) != 0600) {
        fuzz::Broken("the saved options file is not its owner's alone");
    }
    return 0;
}
