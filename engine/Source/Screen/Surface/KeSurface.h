#pragma once

#include "Screen/KeTextureFilter.h"
#include "Screen/Surface/KeTextOptions.h"

#include <cstdint>
#include <string>

struct SDL_PixelFormat;
struct SDL_Surface;

// A software image of 32-bit pixels 0xAARRGGBB with the drawing primitives that
// every 2D picture is made of. While drawing, alpha byte 0 means opaque; the
// exact word KeyColor is transparent. ApplyColorKey turns this convention into
// ordinary alpha just before a surface is uploaded or presented.
//
// Primitives taking a halt flag stop the program when asked to draw outside;
// without it they clip. Blits taking a check flag assert that the source lies
// wholly inside, and never write outside either way.
class KeSurface {
public:
    static constexpr uint32_t KeyColor = 0x00FF00FF;

    KeSurface(int32_t width, int32_t height);
    KeSurface(KeSurface&& other) noexcept;
    KeSurface& operator=(KeSurface&& other) noexcept;
    KeSurface(const KeSurface&) = delete;
    KeSurface& operator=(const KeSurface&) = delete;
    virtual ~KeSurface();

    // The layout of every new surface; members left 0 fall back to 32 bits and
    // 0x00FF0000, 0x0000FF00, 0x000000FF. The screen sets it from its back buffer.
    static void SetDefaultFormat(int32_t bitsPerPixel, uint32_t redMask, uint32_t greenMask, uint32_t blueMask);

    // Draws into a caller's buffer from now on (pitch in pixels); the buffer is
    // never freed here. A null buffer changes nothing.
    void SetExternalBuffer(uint32_t* pixels, int32_t width, int32_t height, int32_t pitch, SDL_PixelFormat* format);
    void SyncFromSdlSurface();
    void Free();

    uint32_t* Pixels();
    const uint32_t* Pixels() const;
    int32_t Pitch() const { return m_externalPixels != nullptr ? m_pitch : m_width; }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    int32_t PixelCount() const { return m_pixelCount; }
    SDL_PixelFormat* Format() const { return m_format; }
    SDL_Surface* SdlSurface() const { return m_sdlSurface; }

    // Single pixels, by index Pitch() * y + x; unclipped unless the name says so.
    void SetPixel(int32_t index, uint32_t colour);
    void KeyPixel(int32_t index, uint32_t key, bool zeroKey);
    void BlendPixel(int32_t index, uint32_t colour, float alpha);
    void BlendPixelAt(int32_t x, int32_t y, uint32_t colour, float alpha);
    void BlendPixelClipped(int32_t index, uint32_t colour, float alpha);
    void MultiplyPixel(int32_t index, float factor);
    void MultiplyPixelAt(int32_t x, int32_t y, float factor);
    void MultiplyPixelClipped(int32_t x, int32_t y, float factor);

    // Whole surface.
    // Every pixel as a texture takes it is fully opaque: no key, no partial
    // alpha (an alpha of 0 is a picture without alpha, taken as opaque).
    bool OpaqueAsTexture() const;
    void Fill(uint32_t colour);
    void MultiplyAll(float factor);
    void ApplyColorKey(uint32_t key, bool zeroKey);
    void ReplaceColor(uint32_t from, uint32_t to);
    void MirrorHorizontally();
    void Rotate180();
    // (-1, -1, -1, -1) greys the whole surface.
    void GreyscaleRect(int32_t x, int32_t y, int32_t w, int32_t h);

    // Shapes.
    void Rect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, bool filled, bool halt, float alpha);
    void Square(int32_t x, int32_t y, int32_t side, uint32_t colour, bool filled, bool halt, float alpha);
    // With a multiplier other than 1.0 the crossed pixels are multiplied instead.
    void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour, bool halt, float multiplier,
              float alpha);
    void MultiplyRect(int32_t x, int32_t y, int32_t w, int32_t h, float factor, bool halt);

    // Copies and blits.
    void Blit(const KeSurface& source, int32_t x, int32_t y, bool check, uint32_t key, float multiplier, float alpha,
              bool centreX);
    void BlitKeyed(const KeSurface& source, int32_t x, int32_t y, bool check, uint32_t key);
    void BlitClipped(const KeSurface& source, int32_t x, int32_t y);
    void CopyFrom(const KeSurface& source);
    void CopyRaw(const KeSurface& source, int32_t count);

    // Text labels through a throw-away KeText; DrawText is DrawTextEx without mixed case.
    void DrawTextEx(uint32_t colour, int32_t x, int32_t y, const KeTextOptions& options, bool mixedCase,
                    const std::string& text);
    void DrawText(uint32_t colour, int32_t x, int32_t y, const KeTextOptions& options, const std::string& text);

    // Uploads the pixels as a new 2D texture (left bound) and returns its name;
    // 0 when no OpenGL context is current. Run ApplyColorKey first.
    uint32_t CreateGLTexture(KeTextureFilter filter) const;
    // The same into the texture name, made by CreateGLTexture from a surface
    // of this size with this filter: its storage stays (left bound).
    void UpdateGLTexture(uint32_t name, KeTextureFilter filter) const;

protected:
    // No surface yet: what derived classes start from.
    KeSurface() = default;

    // A new SDL surface of the default layout with the given alpha mask; halts
    // when SDL cannot make one.
    static SDL_Surface* CreateSdlSurface(int32_t width, int32_t height, uint32_t alphaMask);
    // Takes ownership of the surface (freeing the one held) and syncs the fields.
    void AdoptSdlSurface(SDL_Surface* surface);

private:
    void MoveFrom(KeSurface& other) noexcept;
    // Levels 1 to 1 x 1 of the bound texture, from the pixels in the given layout.
    // replace: into the levels the texture has already.
    void UploadMipLevels(uint32_t layout, bool replace) const;
    // The pixels' layout for OpenGL.
    uint32_t GLLayout() const;

    SDL_Surface* m_sdlSurface = nullptr;
    uint32_t* m_externalPixels = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_pitch = 0;
    int32_t m_pixelCount = 0;
    SDL_PixelFormat* m_format = nullptr;
};

static_assert(KeTextOptions{}.background == KeSurface::KeyColor, "a label has no background by default");
