#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The level list of a REQUESTMAPS reply and where its files live. The names
// come from the web service and become file names in the user's cache, so a
// record is taken only when its name can name nothing but a file of that one
// folder. Works on the bytes alone.
class BvSharedMapList {
public:
    struct Record {
        std::string file;
        // 1: the server also holds the level's data file; else 0.
        int32_t flag = 0;
    };

    // Records are "name:flag", separated by ","; an empty record is skipped.
    // None, the whole reply refused, when a record is not a fit name, ":" and
    // a flag of 0 or 1 written as a service number (BvWebReply::ReadNumber):
    // a list read in part would show levels the service did not mean, or
    // hide some it did.
    static std::optional<std::vector<Record>> Parse(const std::string& payload);
    // At least "x.map", holding ".map", not its own data file (so not ending
    // in ".dat"), and no "/", "\", ":" or control byte.
    static bool IsFitFileName(const std::string& file);
    // The data file beside a level file (or a path to one): its last four
    // bytes become ".dat".
    static std::string DataFileOf(const std::string& file);
    // "http://host[:port]/uploads/U/F", with U and F percent-encoded.
    static std::string FileUrl(const std::string& host, uint16_t port, int32_t userId, const std::string& file);
};
