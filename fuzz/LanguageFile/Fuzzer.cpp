// Language files over any bytes, with an English file beside them or not:
// with it, every line the game uses is there; without it, a missing line is
// refused with its box.
#include "Core/BvTranslationTable.h"
#include "Support/FuzzSupport.h"

namespace {
constexpr int32_t kLines = 191;

const std::string& Folder()
{
    static const std::string folder = fuzz::ScratchFolder() + "/Lang";
    return folder;
}

void WriteEnglish(bool present)
{
    std::string english;
    for (int32_t n = 1; n <= (present ? kLines : 0); ++n) {
        english += "Line " + std::to_string(n) + "\r\n";
    }
    fuzz::WriteFile(Folder() + "/English.lang", english);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::PrepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes = fuzz::Bytes(data, size);
    const bool withEnglish = (fuzz::TakeByte(bytes) & 1) != 0;
    WriteEnglish(withEnglish);
    fuzz::WriteFile(Folder() + "/Fuzzed.lang", bytes);
    fuzz::Refusable([&] {
        const BvTranslationTable table(Folder(), "Fuzzed.lang");
        for (int32_t n = 1; n <= kLines; ++n) {
            bool found = false;
            fuzz::Refusable([&] {
                if (table.GetTranslation(n).find('\n') != std::string::npos) {
                    fuzz::Broken("a translation holds a line end");
                }
                found = true;
            });
            if (withEnglish && !found) {
                fuzz::Broken("line " + std::to_string(n) + " is missing though English has it");
            }
        }
    });
    return 0;
}
