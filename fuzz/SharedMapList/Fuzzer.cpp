// The web service's REQUESTMAPS list over any bytes: every level it takes
// names one file of the user's cache folder, whose data file is another file
// of that folder and no level's, and whose address names nothing else.
#include "Support/FuzzSupport.h"
#include "Web/BvSharedMapList.h"

#include <algorithm>
#include <optional>
#include <set>

namespace {
// The same number stands in the path of kAddress, so the two must change together. The address has
// no port because the harness asks for port 80.
constexpr int32_t kUser = 7;
const std::string kAddress = "http://uploads.test/uploads/7/";

// True for a single path component: a separator of either kind, or a name that means the folder
// itself or its parent, could lead elsewhere.
bool StaysInTheFolder(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           !fuzz::HasControlByte(name);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::PrepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string payload = fuzz::Bytes(data, size);
    const std::optional<std::vector<BvSharedMapList::Record>> parsed = BvSharedMapList::Parse(payload);
    // A refused list is a valid outcome with nothing further to check.
    if (!parsed) {
        return 0;
    }
    const std::vector<BvSharedMapList::Record>& records = *parsed;
    // Commas part the records, so n of them allow at most n + 1 levels: "Castle.map:1,Caves.map:0"
    // has one comma and may give two.
    if (records.size() > static_cast<size_t>(std::count(payload.begin(), payload.end(), ',')) + 1) {
        fuzz::Broken("more levels than records");
    }
    // All names are gathered before any is checked, since a data file may clash with a level that
    // comes later in the list.
    std::set<std::string> levels;
    for (const BvSharedMapList::Record& record : records) {
        levels.insert(record.file);
    }
    for (const BvSharedMapList::Record& record : records) {
        if (record.flag != 0 && record.flag != 1) {
            fuzz::Broken("a level's flag is neither 0 nor 1");
        }
        const std::string& file = record.file;
        const std::string dataFile = BvSharedMapList::DataFileOf(file);
        if (!BvSharedMapList::IsFitFileName(file) || file.find(".map") == std::string::npos ||
            !StaysInTheFolder(file) || !StaysInTheFolder(dataFile)) {
            fuzz::Broken("a level or its data file names a file outside the user's cache folder");
        }
        if (levels.count(dataFile) != 0) {
            fuzz::Broken("a data file's download would overwrite a level");
        }
        const std::string url = BvSharedMapList::FileUrl("uploads.test", 80, kUser, file);
        // The min keeps substr from throwing when the address is shorter than expected; the tail
        // is then empty and is reported below.
        const std::string tail = url.substr(std::min(url.size(), kAddress.size()));
        // The tail may hold only unreserved URL characters and percent escapes. A slash, "?" or
        // "#" would add a folder, a query or a fragment.
        if (url.compare(0, kAddress.size(), kAddress) != 0 || tail.empty() ||
            tail.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%") !=
                std::string::npos) {
            fuzz::Broken("a level's address names more than its file: " + url);
        }
    }
    return 0;
}
