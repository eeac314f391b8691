/*
 * Builds an upload's whole body as one string in memory. Body checks names and field values
 * through IsFitText, opens every part with PartHead and ends with the delimiter plus "--". An
 * unfit text abandons the body with nullopt, while an unreadable file only leaves its part without
 * content.
 */
#include "Web/BvMultipartForm.h"

#include "App/KeUtilities.h"
#include "Platform/FileSystem.h"

#include <cstddef>

namespace {
constexpr const char* kLineEnd = "\r\n";
constexpr const char* kDisposition = "Content-Disposition: form-data; name=\"";
// A level's score file is the largest file of the user's an upload sends;
// anything larger is no file of the game's and goes empty, as a missing one.
constexpr size_t kMostFileBytes = size_t{4} << 20;

std::string PartHead(const std::string& name)
{
    // Left without a line end, so that a file part can add its filename to the same header line.
    return std::string(BvMultipartForm::kDelimiter) + kLineEnd + kDisposition + name + "\"";
}
} // namespace

std::string BvMultipartForm::HeaderBoundary()
{
    return std::string(kDelimiter).substr(2);
}

bool BvMultipartForm::IsFitText(const std::string& text)
{
    // The search is for the form without the two leading dashes, which also finds the full
    // delimiter.
    return text.find_first_of("\r\n") == std::string::npos && text.find(HeaderBoundary()) == std::string::npos;
}

std::string BvMultipartForm::FileNameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    std::string name;
    // With no slash the copy starts at 0: maps/a"b.txt and a"b.txt both give a%22b.txt.
    for (const char c : path.substr(slash == std::string::npos ? 0 : slash + 1)) {
        switch (c) {
        case '"': name += "%22"; break;
        case '\r': name += "%0D"; break;
        case '\n': name += "%0A"; break;
        default: name += c; break;
        }
    }
    return name;
}

std::optional<std::string> BvMultipartForm::Body(const std::map<std::string, std::string>& fields,
                                                 const std::map<std::string, std::string>& files)
{
    std::string body;
    for (const auto& [name, value] : fields) {
        // A quote would end the quoted name early; a value may hold one, as it stands outside the
        // header.
        if (!IsFitText(name) || name.find('"') != std::string::npos || !IsFitText(value)) {
            return std::nullopt;
        }
        body += PartHead(name) + kLineEnd + kLineEnd + value + kLineEnd;
    }
    for (const auto& [name, path] : files) {
        if (!IsFitText(name) || name.find('"') != std::string::npos) {
            return std::nullopt;
        }
        std::string bytes;
        if (!platform::ReadWholeFile(GetUserDataPath() + path, bytes, kMostFileBytes)) {
            bytes.clear();
        }
        body += PartHead(name) + "; filename=\"" + FileNameOf(path) + "\"" + kLineEnd +
                "Content-Type: application/octet-stream" + kLineEnd + kLineEnd + bytes + kLineEnd + kLineEnd;
    }
    return body + kDelimiter + "--" + kLineEnd;
}
