#pragma once

#include <map>
#include <optional>
#include <string>

// The body of a multipart/form-data upload to the web service: one part per
// field, then one per file (each map walked in byte-wise name order), then
// the closing delimiter. The service splits the body at its fixed boundary,
// so a name or value that holds a line end or the boundary is refused rather
// than sent broken; a file name has its quote and line ends percent-encoded.
class BvMultipartForm {
public:
    // 27 "-" and 28 digits; the header announces it without its first two.
    static constexpr const char* kDelimiter = "---------------------------3845763985746298765429562495";

    static std::string HeaderBoundary();
    // Fields are name to value; files are name to a path below the user data
    // folder with "/" separators. A file that cannot be read gives a part
    // without content bytes. None when a name or field value is unfit.
    static std::optional<std::string> Body(const std::map<std::string, std::string>& fields,
                                           const std::map<std::string, std::string>& files);
    // The part of the path after its last "/", with '"', CR and LF percent-encoded.
    static std::string FileNameOf(const std::string& path);
    static bool IsFitText(const std::string& text);
};
