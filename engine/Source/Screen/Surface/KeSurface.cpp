/*
 * Draws, blits and recolours 32-bit pixels in memory and uploads them to OpenGL as textures. The
 * pixels live in an owned SDL surface or in a caller's buffer; Pixels() and Pitch() both switch on
 * whether an external buffer is set, so row addresses must be built from the two together. Shapes
 * and blits clip their area to the surface, then apply a per-pixel rule along each row. A texture
 * is made once by CreateGLTexture and can be refreshed by UpdateGLTexture, which share the layout
 * choice and the mip level loop.
 */
#include "Screen/Surface/KeSurface.h"

#include "App/KeAssert.h"
#include "App/KeFatalHalt.h"
#include "Screen/KeTextureSampling.h"
#include "Screen/Surface/KeColor.h"
#include "Screen/Surface/KeMipmaps.h"
#include "Screen/Surface/KePixelRules.h"
#include "Text/KeText.h"

#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

using namespace pixelrules;

namespace {

struct DefaultFormat {
    int32_t bitsPerPixel = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
};

// Shared by all surfaces and read when CreateSdlSurface runs, so a change affects later surfaces
// and leaves existing ones in the layout they were made with.
DefaultFormat g_defaultFormat;

// The halt of primitives drawn with the halt flag outside the surface.
constexpr const char* kOutsideCaption = "Halt: Plotting outside of buffer";

// Whether two surfaces draw into overlapping memory (a sheet and its tiles).
bool SharesMemory(const KeSurface& a, const KeSurface& b)
{
    // The half-open address range from the first pixel to the end of the last row. The last row
    // counts with its width, not its pitch: 10 x 3 pixels at pitch 100 span 100 * 2 + 10 = 210
    // words. Gaps between rows are included, so two tiles side by side in one sheet count as
    // sharing although they have no pixel in common.
    const auto span = [](const KeSurface& s) {
        const auto begin = reinterpret_cast<uintptr_t>(s.Pixels());
        const auto rows = static_cast<uintptr_t>(std::max(s.Height() - 1, 0));
        const auto words = static_cast<uintptr_t>(s.Pitch()) * rows + static_cast<uintptr_t>(s.Width());
        return std::make_pair(begin, begin + words * sizeof(uint32_t));
    };
    const auto [aBegin, aEnd] = span(a);
    const auto [bBegin, bEnd] = span(b);
    return aBegin < bEnd && bBegin < aEnd;
}

// A rectangle of columns [x0, x1) and rows [y0, y1), already clipped.
struct Span {
    int32_t x0, y0, x1, y1;
    // Also true for edges in the wrong order, which ClipToSurface returns for a negative width or
    // height.
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// Clamps both edges to the surface; the 64-bit inputs keep x + w from overflowing. On a surface 10
// wide, x = -5 and w = 20 give columns [0, 10), while x = 12 and w = 4 give [10, 10), which is
// empty. The surface size must not be negative, as std::clamp needs its bounds in order.
Span ClipToSurface(int64_t x, int64_t y, int64_t w, int64_t h, int32_t width, int32_t height)
{
    const auto clamp = [](int64_t v, int32_t hi) { return static_cast<int32_t>(std::clamp<int64_t>(v, 0, hi)); };
    return {clamp(x, width), clamp(y, height), clamp(x + w, width), clamp(y + h, height)};
}

// Takes the last pixel, not the edge behind it. Both corners are tested against both sides because
// an empty rectangle has its last pixel before its first: x = 0 with width 0 gives lastX = -1 and
// counts as outside.
bool InsideSurface(int64_t x, int64_t y, int64_t lastX, int64_t lastY, int32_t width, int32_t height)
{
    return x >= 0 && y >= 0 && lastX >= 0 && lastY >= 0 && x < width && lastX < width && y < height && lastY < height;
}

// Calls copy(out, in, count) for each row of the part of source placed at
// (x, y) that lies inside target.
template <typename RowCopy>
void ForEachPlacedRow(KeSurface& target, const KeSurface& source, int32_t x, int32_t y, const RowCopy& copy)
{
    const Span span = ClipToSurface(x, y, source.Width(), source.Height(), target.Width(), target.Height());
    if (span.Empty()) {
        return;
    }
    // What was clipped off the left and top is skipped in the source too: x = -3 clips to column 0
    // and starts reading at source column 3.
    const int64_t sourceX = int64_t{span.x0} - x;
    const int64_t firstSourceRow = int64_t{span.y0} - y;
    for (int32_t row = span.y0; row < span.y1; ++row) {
        // Each side steps by its own pitch, so a tile inside a wide sheet and a tightly packed
        // surface can be combined.
        const uint32_t* in = source.Pixels() + source.Pitch() * (firstSourceRow + row - span.y0) + sourceX;
        uint32_t* out = target.Pixels() + static_cast<ptrdiff_t>(target.Pitch()) * row + span.x0;
        copy(out, in, span.x1 - span.x0);
    }
}

} // namespace

// ---- Construction and state

KeSurface::KeSurface(int32_t width, int32_t height)
{
    AdoptSdlSurface(CreateSdlSurface(width, height, 0xFF000000u));
}

KeSurface::KeSurface(KeSurface&& other) noexcept
{
    // The member initialisers in the class have already set the pointers to null, so there is
    // nothing to free before the takeover.
    MoveFrom(other);
}

KeSurface& KeSurface::operator=(KeSurface&& other) noexcept
{
    // Without this test a self-move would free the surface and then keep the dangling pointer.
    if (this != &other) {
        SDL_FreeSurface(m_sdlSurface);
        MoveFrom(other);
    }
    return *this;
}

// Overwrites the fields without freeing anything, so the caller must have released its own SDL
// surface first. The source is left null and zero-sized; its destructor then frees nothing, and
// the surface has a single owner.
void KeSurface::MoveFrom(KeSurface& other) noexcept
{
    m_sdlSurface = std::exchange(other.m_sdlSurface, nullptr);
    m_externalPixels = std::exchange(other.m_externalPixels, nullptr);
    m_width = std::exchange(other.m_width, 0);
    m_height = std::exchange(other.m_height, 0);
    m_pitch = std::exchange(other.m_pitch, 0);
    m_pixelCount = std::exchange(other.m_pixelCount, 0);
    m_format = std::exchange(other.m_format, nullptr);
}

KeSurface::~KeSurface()
{
    SDL_FreeSurface(m_sdlSurface);
}

void KeSurface::SetDefaultFormat(int32_t bitsPerPixel, uint32_t redMask, uint32_t greenMask, uint32_t blueMask)
{
    g_defaultFormat = {bitsPerPixel, redMask, greenMask, blueMask};
}

SDL_Surface* KeSurface::CreateSdlSurface(int32_t width, int32_t height, uint32_t alphaMask)
{
    const DefaultFormat& d = g_defaultFormat;
    // Each value falls back on its own: a default format that sets only the masks still gets 32
    // bits per pixel.
    SDL_Surface* surface = SDL_CreateRGBSurface(
        0, width, height, d.bitsPerPixel != 0 ? d.bitsPerPixel : 32, d.redMask != 0 ? d.redMask : 0x00FF0000u,
        d.greenMask != 0 ? d.greenMask : 0x0000FF00u, d.blueMask != 0 ? d.blueMask : 0x000000FFu, alphaMask);
    if (surface == nullptr) {
        KeFatalHalt("Halt: Unable to create surface", "App halted when creating a surface of " + std::to_string(width) +
                                                          " x " + std::to_string(height) +
                                                          " pixels (KeSurface::KeSurface): " + SDL_GetError());
    }
    return surface;
}

void KeSurface::AdoptSdlSurface(SDL_Surface* surface)
{
    // Adopting the surface already held must not free it; that call just refreshes the size and
    // format.
    if (surface != m_sdlSurface) {
        SDL_FreeSurface(m_sdlSurface);
        m_sdlSurface = surface;
    }
    SyncFromSdlSurface();
}

void KeSurface::SetExternalBuffer(uint32_t* pixels, int32_t width, int32_t height, int32_t pitch,
                                  SDL_PixelFormat* format)
{
    if (pixels == nullptr) {
        return;
    }
    // An SDL surface already held stays owned and is freed later, but Pixels() no longer returns
    // it. The pixel count leaves out the gaps between rows, so pitch * height can be larger.
    m_externalPixels = pixels;
    m_width = width;
    m_height = height;
    m_pitch = pitch;
    m_pixelCount = width * height;
    m_format = format;
}

// Does not set m_pitch, since Pitch() returns the width for an owned surface. That holds for
// 32-bit pixels: SDL aligns rows to 4 bytes, which adds no padding to them.
void KeSurface::SyncFromSdlSurface()
{
    if (m_sdlSurface == nullptr) {
        return;
    }
    m_width = m_sdlSurface->w;
    m_height = m_sdlSurface->h;
    m_pixelCount = m_width * m_height;
    m_format = m_sdlSurface->format;
}

void KeSurface::Free()
{
    SDL_FreeSurface(m_sdlSurface);
    m_sdlSurface = nullptr;
    // With an external buffer set, size and format stay as they are, because drawing continues
    // there.
    if (m_externalPixels == nullptr) {
        // Nothing is left to draw into: later drawing must not write through a stale size.
        m_width = m_height = m_pixelCount = 0;
        m_format = nullptr;
    }
}

uint32_t* KeSurface::Pixels()
{
    if (m_externalPixels != nullptr) {
        return m_externalPixels;
    }
    // Null means there is nothing to draw into. Fill and CopyFrom test for it; loops such as those
    // in MultiplyAll and MirrorHorizontally rely on the height being 0 then.
    return m_sdlSurface != nullptr ? static_cast<uint32_t*>(m_sdlSurface->pixels) : nullptr;
}

const uint32_t* KeSurface::Pixels() const
{
    // Keeps the choice of buffer in one place; the writable overload changes no member, so the
    // cast is harmless to a const object.
    return const_cast<KeSurface*>(this)->Pixels();
}

// ---- Single pixels

void KeSurface::SetPixel(int32_t index, uint32_t colour)
{
    Pixels()[index] = colour;
}

void KeSurface::KeyPixel(int32_t index, uint32_t key, bool zeroKey)
{
    uint32_t& pixel = Pixels()[index];
    pixel = KeyWord(pixel, key, zeroKey ? 0u : key);
}

void KeSurface::BlendPixel(int32_t index, uint32_t colour, float alpha)
{
    BlendWord(Pixels()[index], colour, alpha);
}

void KeSurface::BlendPixelAt(int32_t x, int32_t y, uint32_t colour, float alpha)
{
    // The coordinates are tested before they become an index, because afterwards a column past the
    // right edge looks like a valid pixel of the next row.
    if (x >= 0 && x < m_width && y >= 0 && y < m_height) {
        BlendPixel(Pitch() * y + x, colour, alpha);
    }
}

void KeSurface::BlendPixelClipped(int32_t index, uint32_t colour, float alpha)
{
    // Knows only the index: at pitch 10, x = 12 and y = 1 arrive as 22 and pass as column 2 of row
    // 2. Use BlendPixelAt when the column itself has to be clipped.
    if (index >= 0 && index < m_pixelCount) {
        BlendPixel(index, colour, alpha);
    }
}

void KeSurface::MultiplyPixel(int32_t index, float factor)
{
    uint32_t& pixel = Pixels()[index];
    // Sets up a Multiplier for one pixel; the loops over many pixels build it once and reuse it.
    pixel = Multiplier(factor).Apply(pixel);
}

void KeSurface::MultiplyPixelAt(int32_t x, int32_t y, float factor)
{
    MultiplyPixel(Pitch() * y + x, factor);
}

void KeSurface::MultiplyPixelClipped(int32_t x, int32_t y, float factor)
{
    if (x >= 0 && x < m_width && y >= 0 && y < m_height) {
        MultiplyPixelAt(x, y, factor);
    }
}

// ---- Whole surface

bool KeSurface::OpaqueAsTexture() const
{
    constexpr uint32_t kAlphaMask = 0xFF000000u;
    for (int32_t y = 0; y < Height(); ++y) {
        const uint32_t* row = Pixels() + static_cast<ptrdiff_t>(y) * Pitch();
        for (int32_t x = 0; x < Width(); ++x) {
            const uint32_t alpha = row[x] & kAlphaMask;
            // The key needs its own test because its alpha byte is 0, which otherwise passes as
            // opaque. So 0x00FF0000 passes, while 0x00FF00FF and 0x80FF0000 do not. A surface
            // without pixels returns true.
            if (row[x] == KeyColor || (alpha != 0 && alpha != kAlphaMask)) {
                return false;
            }
        }
    }
    return true;
}

void KeSurface::Fill(uint32_t colour)
{
    uint32_t* pixels = Pixels();
    if (pixels == nullptr) {
        return;
    }
    // One memset is enough for owned pixels, which have no gaps between rows. An external buffer
    // goes row by row, so that words between its rows stay untouched.
    if (colour == 0 && m_externalPixels == nullptr) {
        std::memset(pixels, 0, static_cast<size_t>(m_pixelCount) * sizeof(uint32_t));
        return;
    }
    const int32_t pitch = Pitch();
    for (int32_t y = 0; y < m_height; ++y) {
        std::fill_n(pixels + static_cast<ptrdiff_t>(pitch) * y, m_width, colour);
    }
}

void KeSurface::MultiplyAll(float factor)
{
    uint32_t* pixels = Pixels();
    const Multiplier multiplier(factor);
    const auto rule = [&multiplier](uint32_t pixel) { return multiplier.Apply(pixel); };
    const int32_t pitch = Pitch();
    for (int32_t y = 0; y < m_height; ++y) {
        TransformRow(pixels + static_cast<ptrdiff_t>(pitch) * y, m_width, rule);
    }
}

void KeSurface::ApplyColorKey(uint32_t key, bool zeroKey)
{
    uint32_t* pixels = Pixels();
    const uint32_t keyResult = zeroKey ? 0u : key;
    const auto rule = [key, keyResult](uint32_t pixel) { return KeyWord(pixel, key, keyResult); };
    // Owned pixels can be treated as one long row. In an external buffer that run would go through
    // the gaps and stop early: 80 x 10 pixels at pitch 100 are 800 words, which reach only the end
    // of row 7.
    if (m_externalPixels == nullptr) {
        TransformRow(pixels, m_pixelCount, rule);
        return;
    }
    for (int32_t y = 0; y < m_height; ++y) {
        TransformRow(pixels + static_cast<ptrdiff_t>(m_pitch) * y, m_width, rule);
    }
}

void KeSurface::ReplaceColor(uint32_t from, uint32_t to)
{
    uint32_t* pixels = Pixels();
    const int32_t pitch = Pitch();
    for (int32_t y = 0; y < m_height; ++y) {
        uint32_t* row = pixels + static_cast<ptrdiff_t>(pitch) * y;
        for (int32_t x = 0; x < m_width; ++x) {
            // Alpha is ignored in the comparison and kept in the result: replacing 0x00FF0000 by
            // 0x0000FF00 turns 0x80FF0000 into 0x8000FF00.
            if (((row[x] ^ from) & 0x00FFFFFFu) == 0) {
                row[x] = (row[x] & 0xFF000000u) | (to & 0x00FFFFFFu);
            }
        }
    }
}

void KeSurface::MirrorHorizontally()
{
    uint32_t* pixels = Pixels();
    const int32_t pitch = Pitch();
    for (int32_t y = 0; y < m_height; ++y) {
        uint32_t* row = pixels + static_cast<ptrdiff_t>(pitch) * y;
        // Reverses the width, not the pitch; otherwise gap words of an external buffer would move
        // into the picture.
        std::reverse(row, row + m_width);
    }
}

void KeSurface::Rotate180()
{
    uint32_t* pixels = Pixels();
    const int32_t pitch = Pitch();
    // Swaps rows from the outside inwards and reverses both. Height 4 handles the pairs (0, 3) and
    // (1, 2); height 3 handles (0, 2) and then meets itself in row 1.
    for (int32_t top = 0, bottom = m_height - 1; top <= bottom; ++top, --bottom) {
        uint32_t* upper = pixels + static_cast<ptrdiff_t>(pitch) * top;
        uint32_t* lower = pixels + static_cast<ptrdiff_t>(pitch) * bottom;
        // The middle row of an odd height is its own partner. It is reversed once, since a second
        // reversal would restore it.
        if (upper == lower) {
            std::reverse(upper, upper + m_width);
            break;
        }
        std::swap_ranges(upper, upper + m_width, lower);
        std::reverse(upper, upper + m_width);
        std::reverse(lower, lower + m_width);
    }
}

// Greys the pixels inside the rectangle and leaves KeyColor as it is, so transparent parts remain
// transparent.
void KeSurface::GreyscaleRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    // A rectangle that starts at or beyond the right or bottom edge covers nothing.
    if (x >= m_width || y >= m_height) {
        return;
    }
    const int32_t startX = x > 0 ? x : 0;
    const int32_t startY = y > 0 ? y : 0;
    // A width of 0 or less means up to the right edge, not empty; the height works likewise. The
    // end is taken from the original x, so a clipped start does not shift it: x = -10 and w = 30
    // cover columns 0 to 19.
    const int64_t endX = w > 0 ? std::min<int64_t>(int64_t{x} + w, m_width) : m_width;
    const int64_t endY = h > 0 ? std::min<int64_t>(int64_t{y} + h, m_height) : m_height;
    uint32_t* pixels = Pixels();
    const int32_t pitch = Pitch();
    // A select in place of a branch: the rows run as vector code.
    const auto rule = [](uint32_t pixel) { return pixel != KeyColor ? Grey(pixel) : pixel; };
    for (int64_t row = startY; row < endY; ++row) {
        TransformRow(pixels + pitch * row + startX, static_cast<int32_t>(endX - startX), rule);
    }
}

// ---- Shapes

void KeSurface::Rect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, bool filled, bool halt, float alpha)
{
    int64_t left = x, top = y, width = w, height = h;
    // A negative size extends to the left or upwards from the given point: x = 10 and w = -4
    // become left = 6 and width = 4, columns 6 to 9. In 64 bits even the smallest int32_t can be
    // negated.
    if (width < 0) {
        left -= -width;
        width = -width;
    }
    if (height < 0) {
        top -= -height;
        height = -height;
    }
    if (halt && !InsideSurface(left, top, left + width - 1, top + height - 1, m_width, m_height)) {
        KeFatalHalt(kOutsideCaption, "App halted when trying to plot outside of buffer in (KeSurface::Rect)");
    }
    // The outline ignores alpha and is drawn at full strength. Each side starts one pixel past the
    // corner already drawn: a 4 x 3 outline takes 4 + 1 + 3 + 2 = 10 pixels, each drawn once.
    if (!filled) {
        const auto l = static_cast<int32_t>(left), t = static_cast<int32_t>(top);
        const auto r = static_cast<int32_t>(left + width - 1), b = static_cast<int32_t>(top + height - 1);
        Line(l, t, r, t, colour, halt, 1.0f, 1.0f);
        Line(r, t + 1, r, b - 1, colour, halt, 1.0f, 1.0f);
        Line(r, b, l + 1, b, colour, halt, 1.0f, 1.0f);
        Line(l, b, l, t + 1, colour, halt, 1.0f, 1.0f);
        return;
    }
    const Span span = ClipToSurface(left, top, width, height, m_width, m_height);
    // Written as a negated comparison so that a NaN alpha also draws nothing.
    if (span.Empty() || !(alpha > 0.0f)) {
        return;
    }
    uint32_t* pixels = Pixels();
    const int32_t pitch = Pitch();
    for (int32_t row = span.y0; row < span.y1; ++row) {
        uint32_t* line = pixels + static_cast<ptrdiff_t>(pitch) * row;
        // Full strength stores the word unblended, so filling with KeyColor makes the area
        // transparent.
        if (alpha == 1.0f) {
            std::fill(line + span.x0, line + span.x1, colour);
            continue;
        }
        for (int32_t column = span.x0; column < span.x1; ++column) {
            BlendWord(line[column], colour, alpha);
        }
    }
}

void KeSurface::Square(int32_t x, int32_t y, int32_t side, uint32_t colour, bool filled, bool halt, float alpha)
{
    Rect(x, y, side, side, colour, filled, halt, alpha);
}

void KeSurface::Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour, bool halt, float multiplier,
                     float alpha)
{
    // Unlike Rect, the width and height themselves are accepted: guide lines end on them.
    const auto onSurface = [this](int32_t px, int32_t py) {
        return px >= 0 && px <= m_width && py >= 0 && py <= m_height;
    };
    if (halt && !(onSurface(x0, y0) && onSurface(x1, y1))) {
        KeFatalHalt(kOutsideCaption, "App halted when trying to plot outside of buffer in (KeSurface::Line)");
    }
    // Distances are 64-bit because two int32_t coordinates can lie further apart than an int32_t
    // holds.
    const int64_t dx = std::llabs(int64_t{x1} - x0);
    const int64_t dy = std::llabs(int64_t{y1} - y0);
    const int32_t sx = x0 < x1 ? 1 : -1;
    const int32_t sy = y0 < y1 ? 1 : -1;
    int64_t err = dx - dy;
    uint32_t* pixels = Pixels();
    const int32_t pitch = Pitch();
    const Multiplier multiply(multiplier);
    const bool draw = multiplier == 1.0f;
    for (;;) {
        // Clips each pixel instead of the end points, so the visible part keeps the slope of the
        // whole line. It also drops the pixels at exactly the width or height that the halt test
        // lets through.
        if (x0 >= 0 && x0 < m_width && y0 >= 0 && y0 < m_height) {
            uint32_t& pixel = pixels[static_cast<ptrdiff_t>(pitch) * y0 + x0];
            if (draw) {
                BlendWord(pixel, colour, alpha);
            } else {
                pixel = multiply.Apply(pixel);
            }
        }
        // Tested after drawing, so both end points are drawn and a line of length zero gives one
        // pixel.
        if (x0 == x1 && y0 == y1) {
            break;
        }
        // Both tests use the error from before the step, so one pass can move in x and y together.
        // From (0, 0) to (3, 1), err starts at 2 and e2 runs 4, 2, 6, giving (0, 0), (1, 0), (2,
        // 1), (3, 1).
        const int64_t e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x0 += sx;
        }
        if (e2 < dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void KeSurface::MultiplyRect(int32_t x, int32_t y, int32_t w, int32_t h, float factor, bool halt)
{
    if (halt && !InsideSurface(x, y, int64_t{x} + w - 1, int64_t{y} + h - 1, m_width, m_height)) {
        KeFatalHalt(kOutsideCaption, "App halted when trying to plot outside of buffer in (KeSurface::MultiplyRect)");
    }
    // Negative sizes draw nothing here, whereas Rect flips them. With them gone the clipped edges
    // are in order, so the count passed to TransformRow is at least 0.
    if (w < 0 || h < 0) {
        return;
    }
    const Span span = ClipToSurface(x, y, w, h, m_width, m_height);
    const Multiplier multiplier(factor);
    const auto rule = [&multiplier](uint32_t pixel) { return multiplier.Apply(pixel); };
    uint32_t* pixels = Pixels();
    const int32_t pitch = Pitch();
    for (int32_t row = span.y0; row < span.y1; ++row) {
        TransformRow(pixels + static_cast<ptrdiff_t>(pitch) * row + span.x0, span.x1 - span.x0, rule);
    }
}

// ---- Copies and blits

void KeSurface::Blit(const KeSurface& source, int32_t x, int32_t y, bool check, uint32_t key, float multiplier,
                     float alpha, bool centreX)
{
    if (centreX) {
        // Here x is the middle of the source: x = 100 with a source 24 wide starts at column 88.
        x = TruncateToInt(static_cast<float>(x) - static_cast<float>(source.m_width) * 0.5f);
    }
    // A source that covers the surface exactly replaces every pixel, key pixels included, because
    // CopyFrom has no key test. It lies wholly inside by definition, so the check is not needed.
    if (x == 0 && y == 0 && source.m_width == m_width && source.m_height == m_height && multiplier == 1.0f &&
        alpha == 1.0f) {
        CopyFrom(source);
        return;
    }
    if (check) {
        KE_ASSERT(x >= 0 && y >= 0 && int64_t{x} + source.m_width <= m_width &&
                  int64_t{y} + source.m_height <= m_height);
    }
    if (multiplier == 1.0f && alpha == 1.0f) {
        // Passes false because the check above has already been made with the same bounds.
        BlitKeyed(source, x, y, false, key);
        return;
    }
    ForEachPlacedRow(*this, source, x, y, [=](uint32_t* out, const uint32_t* in, int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            // Compares the key with the source word as stored, before scaling can change its
            // channels.
            if (in[i] != key) {
                BlendWord(out[i], multiplier != 1.0f ? ScaleChannels(in[i], multiplier) : in[i], alpha);
            }
        }
    });
}

void KeSurface::BlitKeyed(const KeSurface& source, int32_t x, int32_t y, bool check, uint32_t key)
{
    if (check) {
        KE_ASSERT(x >= 0 && int64_t{x} + source.m_width <= m_width && y >= 0 &&
                  int64_t{y} + source.m_height <= m_height);
    }
    // A tile drawn onto its own sheet reads and writes the same buffer, so those rows go through
    // the in-place copy.
    if (SharesMemory(source, *this)) {
        ForEachPlacedRow(*this, source, x, y, [key](uint32_t* out, const uint32_t* in, int32_t count) {
            KeyedCopyRowInPlace(out, in, count, key);
        });
        return;
    }
    ForEachPlacedRow(*this, source, x, y,
                     [key](uint32_t* out, const uint32_t* in, int32_t count) { KeyedCopyRow(out, in, count, key); });
}

void KeSurface::BlitClipped(const KeSurface& source, int32_t x, int32_t y)
{
    if (x == 0 && y == 0 && source.m_width == m_width && source.m_height == m_height) {
        CopyFrom(source);
        return;
    }
    // No key is tested, so KeyColor pixels overwrite the target too. memmove allows both surfaces
    // to lie in the same memory.
    ForEachPlacedRow(*this, source, x, y, [](uint32_t* out, const uint32_t* in, int32_t count) {
        std::memmove(out, in, static_cast<size_t>(count) * sizeof(uint32_t));
    });
}

void KeSurface::CopyFrom(const KeSurface& source)
{
    if (source.m_width != m_width || source.m_height != m_height) {
        std::printf("Buffers are not the same size.\n");
        KE_ASSERT(source.m_width == m_width && source.m_height == m_height);
    }
    // Surfaces starting at the same address already show the same memory, and the memcpy below
    // must not get overlapping ranges.
    if (source.Pixels() == nullptr || Pixels() == nullptr || source.Pixels() == Pixels()) {
        return;
    }
    // Two owned surfaces are separate and without gaps, so one memcpy is enough. An external
    // buffer may have gaps or overlap the other side, hence memmove for each row.
    if (m_externalPixels == nullptr && source.m_externalPixels == nullptr) {
        std::memcpy(Pixels(), source.Pixels(), static_cast<size_t>(m_pixelCount) * sizeof(uint32_t));
        return;
    }
    for (int32_t row = 0; row < m_height; ++row) {
        std::memmove(Pixels() + static_cast<ptrdiff_t>(Pitch()) * row,
                     source.Pixels() + static_cast<ptrdiff_t>(source.Pitch()) * row,
                     static_cast<size_t>(m_width) * sizeof(uint32_t));
    }
}

// Copies count words from the start of one buffer to the start of the other, whatever the two
// widths: between owned surfaces, 100 pixels from a source 50 wide fill four rows of a target 25
// wide.
void KeSurface::CopyRaw(const KeSurface& source, int32_t count)
{
    if (count > m_width * m_height) {
        std::printf("Buffer too large to copy.\n");
        KE_ASSERT(count <= m_width * m_height);
    }
    // Reading past the end of the source would copy whatever lies behind it.
    KE_ASSERT(count <= source.m_width * source.m_height);
    // A negative count passes the upper limits above and would become a huge size_t in the cast.
    if (count > 0) {
        std::memmove(Pixels(), source.Pixels(), static_cast<size_t>(count) * sizeof(uint32_t));
    }
}

// ---- Text labels

void KeSurface::DrawTextEx(uint32_t colour, int32_t x, int32_t y, const KeTextOptions& options, bool mixedCase,
                           const std::string& text)
{
    // The label is built first because alignment needs its finished size.
    const KeText label(colour,
                       {.size = options.size,
                        .weight = options.weight,
                        .letterSpacing = options.letterSpacing,
                        .mixedCase = mixedCase},
                       text);
    const float width = static_cast<float>(label.Width());
    const float height = static_cast<float>(label.Height());
    // Both offsets are subtracted when both flags are set. For a label 40 wide at x = 100,
    // rightAlign gives 60, centreX gives 80 and both together give 40.
    const float dx = options.rightAlign ? width : 0.0f;
    const float cx = options.centreX ? width * 0.5f : 0.0f;
    const float cy = options.centreY ? height * 0.5f : 0.0f;
    const int32_t left = TruncateToInt((static_cast<float>(x) - dx) - cx);
    const int32_t top = TruncateToInt(static_cast<float>(y) - cy);
    // Drawn before the label, whose key pixels then let it show through. options.alpha fades just
    // the label, not this fill.
    if (options.background != KeyColor) {
        Rect(left, top, label.Width(), label.Height(), options.background, true, false, 1.0f);
    }
    // centreX is false because left already includes the centring.
    Blit(label, left, top, false, KeyColor, 1.0f, options.alpha, false);
}

void KeSurface::DrawText(uint32_t colour, int32_t x, int32_t y, const KeTextOptions& options, const std::string& text)
{
    DrawTextEx(colour, x, y, options, false, text);
}

// ---- OpenGL

void KeSurface::UploadMipLevels(uint32_t layout, bool replace) const
{
    // Level 0 has been uploaded by the caller, so the chain starts with the first halving.
    KeMipLevel level = HalveMipLevel(Pixels(), m_width, m_height, m_width);
    for (GLint index = 1;; ++index) {
        if (replace) {
            glTexSubImage2D(GL_TEXTURE_2D, index, 0, 0, level.width, level.height, layout, GL_UNSIGNED_BYTE,
                            level.pixels.data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA, level.width, level.height, 0, layout, GL_UNSIGNED_BYTE,
                         level.pixels.data());
        }
        // An 8 x 2 surface gives 4 x 1, 2 x 1 and 1 x 1, so the highest level is 3. OpenGL is told
        // where the chain ends.
        if (level.width == 1 && level.height == 1) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, index);
            return;
        }
        // The next level is computed completely before the assignment replaces the pixels it is
        // read from.
        level = HalveMipLevel(level.pixels.data(), level.width, level.height, level.width);
    }
}

uint32_t KeSurface::GLLayout() const
{
    // On a little-endian machine a red mask of 0x000000FF puts red in the first byte, hence RGBA;
    // the default mask 0x00FF0000 puts blue there, hence BGRA. m_format must not be null, which
    // both callers test first.
    if (m_format->BytesPerPixel == 4) {
        return m_format->Rmask == 0x000000FFu ? GL_RGBA : GL_BGRA;
    }
    if (m_format->BytesPerPixel == 3) {
        return m_format->Rmask == 0x000000FFu ? GL_RGB : GL_BGR;
    }
    std::printf("warning: the image is not truecolor.\n");
    return GL_BGRA;
}

void KeSurface::UpdateGLTexture(uint32_t name, KeTextureFilter filter) const
{
    if (SDL_GL_GetCurrentContext() == nullptr || m_format == nullptr) {
        return;
    }
    const GLenum layout = GLLayout();
    // Rows are passed without padding, while OpenGL's default expects 4-byte alignment, which
    // 3-byte pixels can miss.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, m_width, m_height, layout, GL_UNSIGNED_BYTE, Pixels());
    // The smaller levels hold copies of the old picture and would still show it at a distance.
    if (IsMipmapped(filter)) {
        UploadMipLevels(layout, true);
    }
}

uint32_t KeSurface::CreateGLTexture(KeTextureFilter named) const
{
    // The software path has no context, and nothing may call OpenGL there.
    if (SDL_GL_GetCurrentContext() == nullptr || m_format == nullptr) {
        return 0;
    }
    const GLenum layout = GLLayout();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glEnable(GL_TEXTURE_2D);
    GLuint name = 0;
    glGenTextures(1, &name);
    // Must come before the sampling and image calls, which act on the bound texture.
    glBindTexture(GL_TEXTURE_2D, name);
    ApplyTextureSampling(GL_TEXTURE_2D, named);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_width, m_height, 0, layout, GL_UNSIGNED_BYTE, Pixels());
    // A mipmapping filter needs the whole chain; with levels absent the texture is incomplete and
    // does not sample properly.
    if (IsMipmapped(named)) {
        UploadMipLevels(layout, false);
    }
    return name;
}
