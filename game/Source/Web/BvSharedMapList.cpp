#include "Web/BvSharedMapList.h"

#include "App/KeUtilities.h"
#include "Web/BvOnlineSettings.h"
#include "Web/BvWebForm.h"
#include "Web/BvWebReply.h"

#include <utility>

namespace {
constexpr size_t kShortestName = 5;
constexpr size_t kExtensionLength = 4;
constexpr unsigned char kDelete = 0x7F;
constexpr unsigned char kFirstPrintable = 0x20;

bool IsForbiddenByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || c == ':' || byte < kFirstPrintable || byte == kDelete;
}
} // namespace

std::optional<std::vector<BvSharedMapList::Record>> BvSharedMapList::Parse(const std::string& payload)
{
    std::vector<Record> records;
    for (const std::string& text : SplitString(payload, ",")) {
        if (text.empty()) {
            continue;
        }
        const size_t colon = text.find(':');
        if (colon == std::string::npos) {
            return std::nullopt;
        }
        Record record;
        record.file = text.substr(0, colon);
        // The name cannot hold a ":", so a second one is a third field.
        const std::optional<int64_t> flag = BvWebReply::ReadNumber(std::string_view(text).substr(colon + 1), 1);
        if (!IsFitFileName(record.file) || !flag) {
            return std::nullopt;
        }
        record.flag = static_cast<int32_t>(*flag);
        records.push_back(std::move(record));
    }
    return records;
}

bool BvSharedMapList::IsFitFileName(const std::string& file)
{
    // A name whose data file is itself ("b.map.dat") would have its level
    // written over by the download of its data file; and as every data file
    // ends in ".dat", no other name's data file can be such a level either.
    if (file.size() < kShortestName || file.find(".map") == std::string::npos || DataFileOf(file) == file) {
        return false;
    }
    for (const char c : file) {
        if (IsForbiddenByte(c)) {
            return false;
        }
    }
    return true;
}

std::string BvSharedMapList::DataFileOf(const std::string& file)
{
    return file.substr(0, file.size() >= kExtensionLength ? file.size() - kExtensionLength : 0) + ".dat";
}

std::string BvSharedMapList::FileUrl(const std::string& host, uint16_t port, int32_t userId, const std::string& file)
{
    return "http://" + BvOnlineSettings::Authority(host, port) + "/uploads/" +
           BvWebForm::PercentEncode(std::to_string(userId)) + "/" + BvWebForm::PercentEncode(file);
}
