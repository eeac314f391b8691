/*
 * Checks which picture and texture a BvBlockSprite gives for a size, and that Release deletes the
 * pictures only if the record was built as their owner. The pictures lie on one backing surface
 * and raise a shared counter from their destructor, so a test can count deletions once the
 * pointers themselves are dead.
 */
#include "Environment/BvBlockSprite.h"

#include "Screen/KeTexture.h"
#include "Screen/Surface/KeImage.h"

#include <gtest/gtest.h>

namespace {

// A picture over a part of a backing surface that counts its own deletion.
class CountedImage : public KeImage {
public:
    CountedImage(KeSurface& backing, int32_t side, int* deleted)
        : KeImage(backing.Pixels(), side, side, &backing, ""), m_deleted(deleted)
    {
    }
    ~CountedImage() override { ++*m_deleted; }

private:
    int* m_deleted;
};

// Has no destructor: a record that owns the pictures, or the test itself, has to delete them while
// this struct, whose backing and counter they point to, is still alive.
struct Pictures {
    KeSurface backing{64, 64};
    int deleted = 0;
    CountedImage* s64 = new CountedImage(backing, 64, &deleted);
    CountedImage* s32 = new CountedImage(backing, 32, &deleted);
    CountedImage* s16 = new CountedImage(backing, 16, &deleted);
    CountedImage* s3D = new CountedImage(backing, 64, &deleted);
};

} // namespace

TEST(BvBlockSprite, PicturesAndTexturesBySize)
{
    Pictures p;
    BvBlockSprite sprite(p.s64, p.s32, p.s16, p.s3D, KeTextureFilter::Nearest, true);
    sprite.CreateTextures();
    // Size 3 selects the 3D picture; 64 gives null even though the record holds a 64-pixel
    // picture.
    const std::pair<int32_t, KeImage*> surfaces[] = {{32, p.s32}, {16, p.s16}, {3, p.s3D}, {64, nullptr}, {0, nullptr}};
    for (const auto& [size, expected] : surfaces) {
        EXPECT_EQ(sprite.SurfaceForSize(size), expected) << size;
    }
    EXPECT_EQ(sprite.TextureForSize(32), sprite.Texture32());
    EXPECT_EQ(sprite.TextureForSize(64), sprite.Texture());
    EXPECT_EQ(sprite.TextureForSize(16), sprite.Texture());
    // The 3D picture, when there is one, is the main texture's.
    EXPECT_EQ(sprite.Texture()->FrameSurface(0), p.s3D);
    EXPECT_EQ(sprite.Texture32()->FrameSurface(0), p.s32);

    // Borrows the pictures the first record owns; a second owner would delete them twice.
    BvBlockSprite plain(p.s64, p.s32, p.s16, nullptr, KeTextureFilter::Nearest, false);
    plain.CreateTextures();
    EXPECT_EQ(plain.Texture()->FrameSurface(0), p.s64);
}

TEST(BvBlockSprite, ReleaseDeletesThePicturesOnlyWhenTheRecordOwnsThem)
{
    Pictures owned;
    {
        BvBlockSprite sprite(owned.s64, owned.s32, owned.s16, owned.s3D, KeTextureFilter::Nearest, true);
        sprite.CreateTextures();
        sprite.Release();
        EXPECT_EQ(owned.deleted, 4);
        EXPECT_EQ(sprite.Texture(), nullptr);
    }
    EXPECT_EQ(owned.deleted, 4); // the record's deletion releases nothing twice

    Pictures borrowed;
    {
        BvBlockSprite sprite(borrowed.s64, borrowed.s32, borrowed.s16, nullptr, KeTextureFilter::Nearest, false);
        sprite.CreateTextures();
        sprite.Release();
    }
    EXPECT_EQ(borrowed.deleted, 0);
    EXPECT_EQ(borrowed.s16->Width(), 16);
    // Release left these to the test, and s3D was never given to a record.
    delete borrowed.s64;
    delete borrowed.s32;
    delete borrowed.s16;
    delete borrowed.s3D;
}
