/*
 * Checks how KeTexture turns surfaces into GL textures: what happens to key and alpha values, when
 * pixels are uploaded, when a GL texture is kept or replaced, and which frame a cube face uses.
 * Most tests fill a small surface, obtain the texture name and compare the texels read back.
 * Upload is put off until a frame is bound or its name is asked for, so the order of Fill,
 * TextureName and Bind decides which pixels a test sees. The last test runs without a GL context.
 */
#include "Screen/KeTexture.h"

#include "Screen/Surface/KeSurface.h"
#include "engine/Screen/GlTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint32_t kKey = KeSurface::KeyColor;

class KeTextureTest : public testenv::GlTest {
protected:
    // Texels of a texture as 0xAARRGGBB, in upload order (row 0 first).
    static std::vector<uint32_t> Texels(uint32_t texture, int32_t width, int32_t height)
    {
        std::vector<uint32_t> texels(static_cast<size_t>(width * height));
        // The texture stays bound afterwards; the mipmap check relies on this to read level 1
        // without binding again.
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());
        return texels;
    }

    static KeSurface Solid(uint32_t colour)
    {
        KeSurface surface(2, 2);
        surface.Fill(colour);
        return surface;
    }
};

} // namespace

TEST_F(KeTextureTest, KeyPixelsBecomeFullyTransparentAndTheSurfaceStaysAsItWas)
{
    KeSurface surface(2, 2);
    // Covers the three upload rules: the key becomes 0, alpha 0 becomes opaque (0x00123456 to
    // 0xFF123456), and another alpha such as 0x7F is kept.
    const uint32_t pixels[4] = {kKey, 0x00123456, 0x7F654321, kKey};
    for (int32_t i = 0; i < 4; ++i) {
        surface.SetPixel(i, pixels[i]);
    }
    KeTexture texture(&surface, KeTextureFilter::Nearest);
    EXPECT_EQ(Texels(texture.TextureName(0), 2, 2),
              (std::vector<uint32_t>{0x00000000, 0xFF123456, 0x7F654321, 0x00000000}));
    // Converting in place would wipe the key out of the surface, and a later upload could no
    // longer find it.
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(surface.Pixels()[i], pixels[i]);
    }
}

TEST_F(KeTextureTest, SettingAFrameAgainDeletesTheTextureItReplaces)
{
    KeSurface first = Solid(0x000000FF);
    KeSurface second = Solid(0x0000FF00);
    KeTexture texture(&first, KeTextureFilter::NearestMipmapNearest);
    texture.SetFrame(&first, 3);
    // Asking for the name uploads the frame, so there is a real texture for the next SetFrame to
    // replace.
    const GLuint old = texture.TextureName(3);
    ASSERT_TRUE(glIsTexture(old));
    texture.SetFrame(&second, 3);
    EXPECT_NE(texture.TextureName(3), old);
    EXPECT_EQ(Texels(texture.TextureName(3), 2, 2)[0], 0xFF00FF00u);
    // The new upload may reuse the freed name; the old texture is gone either way.
    EXPECT_TRUE(texture.TextureName(3) == old || !glIsTexture(old));
}

// A new picture of the size held goes into the same texture, its mipmaps
// with it; a picture of another size gets a texture of its own.
TEST_F(KeTextureTest, ANewPictureOfTheSameSizeGoesIntoTheTextureItHas)
{
    KeSurface first = Solid(0x000000FF);
    KeSurface second = Solid(0x0000FF00);
    KeTexture texture(&first, KeTextureFilter::NearestMipmapNearest);
    const GLuint name = texture.TextureName(0);
    texture.SetSurface(&second);
    EXPECT_EQ(texture.TextureName(0), name);
    EXPECT_EQ(Texels(name, 2, 2), std::vector<uint32_t>(4, 0xFF00FF00u));
    // A 2x2 texture has a single 1x1 level below it, so one integer holds it. A mipmap left from
    // the first picture would read 0xFF0000FF here.
    uint32_t smallest = 0;
    glGetTexImage(GL_TEXTURE_2D, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &smallest);
    EXPECT_EQ(smallest, 0xFF00FF00u);

    KeSurface larger(4, 4);
    larger.Fill(0x00FF0000);
    texture.SetSurface(&larger);
    EXPECT_EQ(Texels(texture.TextureName(0), 4, 4), std::vector<uint32_t>(16, 0xFFFF0000u));
    // GL may hand out a deleted name again, so an equal number does not mean that the old texture
    // was kept.
    EXPECT_TRUE(texture.TextureName(0) == name || !glIsTexture(name));
}

TEST_F(KeTextureTest, ReloadShowsWhatWasDrawnSinceAndReplacesFrameZero)
{
    KeSurface surface = Solid(0x00FF0000);
    KeTexture texture(&surface, KeTextureFilter::Nearest);
    // Forces the red upload before the surface is redrawn. Otherwise the first upload would come
    // after the Fill and show blue even if Reload did nothing.
    const GLuint before = texture.TextureName(0);
    surface.Fill(0x000000FF);
    texture.Reload();
    EXPECT_EQ(Texels(texture.TextureName(0), 2, 2)[0], 0xFF0000FFu);
    EXPECT_TRUE(texture.TextureName(0) == before || !glIsTexture(before));
}

TEST_F(KeTextureTest, AFrameIsUploadedWhenFirstBoundFromItsSurfaceAsItIsThen)
{
    KeSurface surface = Solid(0x00FF0000);
    GLuint bound = 0;
    KeTexture texture(&surface, KeTextureFilter::NearestMipmapNearest);
    surface.Fill(0x0000FF00); // drawn on before the first draw
    texture.Bind(0);
    // Read before TextureName is called, since that can upload by itself and would hide a Bind
    // that did nothing.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, reinterpret_cast<GLint*>(&bound));
    ASSERT_NE(bound, 0u);
    EXPECT_EQ(bound, texture.TextureName(0));
    EXPECT_EQ(Texels(bound, 2, 2)[0], 0xFF00FF00u);
}

TEST_F(KeTextureTest, FaceMapChoosesTheFrameOfEachFace)
{
    KeSurface surface = Solid(0);
    KeTexture texture(&surface, KeTextureFilter::Nearest);
    for (int32_t face = 0; face < 6; ++face) {
        EXPECT_EQ(texture.FrameForFace(face), 0);
    }
    // Reversed, so that no face maps to its own number.
    const int32_t frames[6] = {5, 4, 3, 2, 1, 0};
    texture.SetFaceFrames(frames);
    for (int32_t face = 0; face < 6; ++face) {
        EXPECT_EQ(texture.FrameForFace(face), frames[face]);
    }
    // A face outside 0 to 5 takes the frame of face 0, here 5. Clamping 6 to the last face would
    // give 0 instead.
    EXPECT_EQ(texture.FrameForFace(6), 5);
    EXPECT_EQ(texture.FrameForFace(-1), 5);
}

// Plain TEST leaves out the fixture that sets up GL. Each call that could upload must then do
// nothing, and the names stay 0, which GL never gives to a generated texture.
TEST(KeTexture, WithoutAContextNothingIsUploaded)
{
    KeSurface surface(2, 2);
    surface.Fill(kKey);
    KeTexture texture(&surface, KeTextureFilter::Nearest);
    texture.SetFrame(&surface, 1);
    texture.Reload();
    texture.Bind(0);
    EXPECT_EQ(texture.TextureName(0), 0u);
    EXPECT_EQ(texture.TextureName(1), 0u);
    EXPECT_EQ(surface.Pixels()[0], kKey);
}
