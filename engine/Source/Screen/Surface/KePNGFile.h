#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct png_struct_def;

// What decoding one file gave. Decoding never halts, so it can run on any
// thread; KePNGFile::Load halts on anything but Decoded.
enum class KePNGStatus { Decoded, NotFound, InvalidType, NoReadStruct, NoInfoStruct, BrokenRows };

struct KePNGDecoded {
    KePNGStatus status = KePNGStatus::NotFound;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, top row first
    uint32_t width = 0;
    uint32_t height = 0;
};

// One PNG file decoded into 0x00RRGGBB pixels, top row first. The file's alpha
// and transparency are not carried over, so (255, 0, 255) comes out as the
// surface key colour. Decoding happens in the constructor; a file that cannot
// be decoded halts the program.
class KePNGFile {
public:
    explicit KePNGFile(std::string path);
    KePNGFile(const KePNGFile&) = delete;
    KePNGFile& operator=(const KePNGFile&) = delete;

    // Takes the file's decoded pixels from the early source when it has
    // them, else decodes the file; halts on every failure.
    void Load(const std::string& path);
    static KePNGDecoded Decode(const std::string& path);

    // Pictures decoded ahead of their Load, each handed out once by path: the
    // start-up loader's while it runs. None: Load decodes every file itself.
    using EarlySource = std::optional<KePNGDecoded> (*)(const std::string& path);
    static void SetEarlySource(EarlySource source);
    // The text a halt ends with, asked for at the halt: the application's error
    // message suffix while there is one (KeApp::SetInstance). None: no text.
    using HaltSuffixSource = std::string (*)();
    static void SetHaltSuffixSource(HaltSuffixSource source);

    // libpng's read function: reads from the file registered as its I/O
    // pointer, and reports a short read as a libpng error.
    static void ReadCallback(png_struct_def* png, unsigned char* destination, size_t length);

    const std::string& Path() const { return m_path; }
    // None once released.
    const uint32_t* Pixels() const { return m_pixels.data(); }
    // Frees the decoded pixels once their owner has copied them; the size and
    // path stay.
    void ReleasePixels() { std::vector<uint32_t>().swap(m_pixels); }
    uint32_t Width() const { return m_width; }
    uint32_t Height() const { return m_height; }

private:
    std::string m_path;
    std::vector<uint32_t> m_pixels;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
};
