#include "Environment/BvMapSprites.h"

#include "App/KeAssert.h"
#include "Environment/BvBlockSprite.h"
#include "Environment/BvSpriteSheet.h"
#include "Screen/KeTexture.h"
#include "Screen/Surface/KeImage.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {
KeImage* Load(const std::string& path)
{
    return new KeImage(nullptr, 0, 0, nullptr, path);
}

BvBlockSprite* WithTextures(BvBlockSprite* sprite)
{
    sprite->CreateTextures();
    return sprite;
}

// One kind of tile from its pictures stem + "_16.png", "_32.png" and "_64.png", loaded in that order.
BvBlockSprite* Record(const std::string& stem, KeTextureFilter filter)
{
    KeImage* small = Load(stem + "_16.png");
    KeImage* medium = Load(stem + "_32.png");
    KeImage* large = Load(stem + "_64.png");
    return WithTextures(new BvBlockSprite(large, medium, small, nullptr, filter, true));
}

void Free(BvBlockSprite*& sprite)
{
    if (sprite != nullptr) {
        sprite->Release();
        delete std::exchange(sprite, nullptr);
    }
}

std::array<BvSpriteSheet*, 3> LoadSheets(const std::string& stem)
{
    return {new BvSpriteSheet(stem + "_16.png", 16), new BvSpriteSheet(stem + "_32.png", 32),
            new BvSpriteSheet(stem + "_64.png", 64)};
}

constexpr const char* kPlainBlocks[] = {"Blank", "Orange", "Blue", "Green", "Yellow", "Red"};
} // namespace

BvMapSprites::~BvMapSprites()
{
    ReleaseRecords();
    ReleaseSheets();
}

KeImage* BvMapSprites::Picture(const BvBlockSprite& sprite, int32_t size)
{
    return size == 64 ? sprite.Surface64() : sprite.SurfaceForSize(size);
}

void BvMapSprites::LoadBackgrounds()
{
    m_backgrounds[0] = Load("Assets/Background_64.png");
    m_backgrounds[1] = Load("Assets/Background_32.png");
    m_backgrounds[2] = Load("Assets/Background_16.png");
}

void BvMapSprites::LoadRecords(const std::function<void(int32_t)>& paintFire)
{
    KeImage* finish3D = Load("Assets/Blocks/Finish_3D.png");
    KeImage* finish16 = Load("Assets/Blocks/Finish_16.png");
    KeImage* finish32 = Load("Assets/Blocks/Finish_32.png");
    KeImage* finish64 = Load("Assets/Blocks/Finish_64.png");
    m_finish = WithTextures(new BvBlockSprite(finish64, finish32, finish16, finish3D, KeTextureFilter::Nearest, true));
    for (int32_t frame = 0; frame < static_cast<int32_t>(m_fire.size()); ++frame) {
        m_fire[static_cast<size_t>(frame)] = Record("Assets/Blocks/Fire", KeTextureFilter::NearestMipmapNearest);
        paintFire(frame);
    }
    KeImage* character16 = Load("Assets/Characters/Default_16.png");
    KeImage* character32 = Load("Assets/Characters/Default_32.png");
    KeImage* character64 = Load("Assets/Characters/Default.png");
    m_character = WithTextures(
        new BvBlockSprite(character64, character32, character16, nullptr, KeTextureFilter::NearestMipmapNearest, true));
    m_jumpImpulse = Record("Assets/Pickups/SuperJump", KeTextureFilter::Linear);
    m_speedUp = Record("Assets/Pickups/SpeedUp", KeTextureFilter::Linear);
    m_flipVision = Record("Assets/Pickups/FlipScreen", KeTextureFilter::Linear);
    m_redGateKey = Record("Assets/Pickups/RedGateKey", KeTextureFilter::Linear);
    m_redGate = Record("Assets/Gates/Red", KeTextureFilter::Linear);
    m_disco = Record("Assets/Pickups/Disco", KeTextureFilter::Linear);
    m_border = Record("Assets/Blocks/Border", KeTextureFilter::NearestMipmapNearest);
    m_editorCursor = Record("Assets/Blocks/Editor", KeTextureFilter::Nearest);
    m_editorFlash = Record("Assets/Blocks/EditorFlash", KeTextureFilter::Nearest);
    for (const char* name : kPlainBlocks) {
        m_plainBlocks.push_back(Record(std::string("Assets/Blocks/") + name, KeTextureFilter::NearestMipmapNearest));
    }
    m_blocks = m_plainBlocks;
}

// A tileset row is one block type: tile 0 its 2D picture, tiles 0 to 5 its
// six cube faces. Rows and columns are counted on the 32-pixel sheet.
void BvMapSprites::LoadTileset()
{
    m_tilesets = LoadSheets("Assets/Blocks/Tileset_Forest");
    const BvSpriteSheet& small = *m_tilesets[0];
    const BvSpriteSheet& medium = *m_tilesets[1];
    const BvSpriteSheet& large = *m_tilesets[2];
    const int32_t rows = medium.RowCount();
    const int32_t faces = std::min(medium.Columns(), KeTexture::FrameCount);
    if (rows > 0) {
        medium.RequireTiles(rows, 1);
        small.RequireTiles(rows, 1);
        large.RequireTiles(rows, std::max(faces, 1));
    }
    const int32_t faceFrames[KeTexture::FrameCount] = {0, 1, 2, 3, 4, 5};
    for (int32_t row = 0; row < rows; ++row) {
        auto* sprite = WithTextures(new BvBlockSprite(large.Tile(row, 0), medium.Tile(row, 0), small.Tile(row, 0),
                                                      nullptr, KeTextureFilter::LinearMipmapLinear, false));
        // Frame 0 is already the record's own picture.
        for (int32_t column = 1; column < faces; ++column) {
            sprite->Texture()->SetFrame(large.Tile(row, column), column);
            sprite->Texture32()->SetFrame(medium.Tile(row, column), column);
        }
        sprite->Texture()->SetFaceFrames(faceFrames);
        sprite->Texture32()->SetFaceFrames(faceFrames);
        m_blocks.push_back(sprite);
    }
}

// Decoration k is tile (k / columns, k % columns), counted on the 64-pixel sheet.
void BvMapSprites::LoadDecorations()
{
    m_decorationSheets = LoadSheets("Assets/Decorations/Forest_Decorations");
    const BvSpriteSheet& small = *m_decorationSheets[0];
    const BvSpriteSheet& medium = *m_decorationSheets[1];
    const BvSpriteSheet& large = *m_decorationSheets[2];
    if (large.RowCount() > 0 && large.Columns() > 0) {
        medium.RequireTiles(large.RowCount(), large.Columns());
        small.RequireTiles(large.RowCount(), large.Columns());
    }
    for (int32_t row = 0; row < large.RowCount(); ++row) {
        for (int32_t column = 0; column < large.Columns(); ++column) {
            m_decorations.push_back(
                WithTextures(new BvBlockSprite(large.Tile(row, column), medium.Tile(row, column),
                                               small.Tile(row, column), nullptr, KeTextureFilter::Nearest, false)));
        }
    }
}

void BvMapSprites::ReleaseRecords()
{
    for (KeImage*& background : m_backgrounds) {
        delete std::exchange(background, nullptr);
    }
    Free(m_finish);
    for (BvBlockSprite*& frame : m_fire) {
        Free(frame);
    }
    for (BvBlockSprite** sprite : {&m_character, &m_jumpImpulse, &m_speedUp, &m_flipVision, &m_redGateKey, &m_redGate,
                                   &m_disco, &m_border, &m_editorCursor, &m_editorFlash}) {
        Free(*sprite);
    }
    // The plain block list holds the first of these records again.
    for (BvBlockSprite*& sprite : m_blocks) {
        Free(sprite);
    }
    m_blocks.clear();
    m_plainBlocks.clear();
    for (BvBlockSprite*& sprite : m_decorations) {
        Free(sprite);
    }
    m_decorations.clear();
}

void BvMapSprites::ReleaseSheets()
{
    for (auto* sheets : {&m_tilesets, &m_decorationSheets}) {
        for (BvSpriteSheet*& sheet : *sheets) {
            delete std::exchange(sheet, nullptr);
        }
    }
}

KeImage* BvMapSprites::Background(int32_t size) const
{
    return size == 32 ? m_backgrounds[1] : size == 16 ? m_backgrounds[2] : m_backgrounds[0];
}

KeImage* BvMapSprites::BackgroundForSurface(int32_t size) const
{
    return size == 16 ? m_backgrounds[2] : m_backgrounds[0];
}

BvBlockSprite* BvMapSprites::FireFrame(int32_t frame) const
{
    KE_ASSERT(frame >= 0 && frame < static_cast<int32_t>(m_fire.size()));
    return m_fire[static_cast<size_t>(frame)];
}
