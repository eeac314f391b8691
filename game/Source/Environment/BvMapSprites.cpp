/*
 * Loads the pictures a level is drawn with, wraps them in sprite records with textures, and frees
 * them in a fixed order. Keep moves each record into m_records, the one owner; the role pointers
 * and the block and decoration lists only point to records held there. LoadRecords has to run
 * before LoadTileset, because it overwrites the block list that LoadTileset appends to. Tileset
 * and decoration records show tiles of the sheets, so the sheets have to outlive them.
 */
#include "Environment/BvMapSprites.h"

#include "App/KeAssert.h"
#include "Environment/BvBlockSprite.h"
#include "Environment/BvSpriteSheet.h"
#include "Environment/CoreEnvironmentManager/BvBlockSize.h"
#include "Screen/KeTexture.h"
#include "Screen/Surface/KeImage.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace {
std::unique_ptr<KeImage> Load(const std::string& path)
{
    return std::make_unique<KeImage>(nullptr, 0, 0, nullptr, path);
}

// Takes the record and gives it back so that the call can be nested inside Keep. LoadTileset
// relies on the textures being made here, as it fetches them right after.
std::unique_ptr<BvBlockSprite> WithTextures(std::unique_ptr<BvBlockSprite> sprite)
{
    sprite->CreateTextures();
    return sprite;
}

// One kind of tile from its pictures stem + "_16.png", "_32.png" and "_64.png", loaded in that order.
std::unique_ptr<BvBlockSprite> Record(const std::string& stem, KeTextureFilter filter)
{
    // Three separate statements fix the load order: C++ leaves the order in which constructor
    // arguments are evaluated open.
    std::unique_ptr<KeImage> small = Load(stem + "_16.png");
    std::unique_ptr<KeImage> medium = Load(stem + "_32.png");
    std::unique_ptr<KeImage> large = Load(stem + "_64.png");
    return WithTextures(
        std::make_unique<BvBlockSprite>(std::move(large), std::move(medium), std::move(small), nullptr, filter));
}

// The result runs 16, 32, 64, the reverse of m_backgrounds, and callers pick sheets by that index.
// A braced list is evaluated from left to right, so the sheets also load in this order.
std::array<std::unique_ptr<BvSpriteSheet>, 3> LoadSheets(const std::string& stem)
{
    return {std::make_unique<BvSpriteSheet>(stem + "_16.png", kThumbnailBlockSize),
            std::make_unique<BvSpriteSheet>(stem + "_32.png", kSmallBlockSize),
            std::make_unique<BvSpriteSheet>(stem + "_64.png", kBigBlockSize)};
}

// The position in this list becomes the block code, so reordering the names would change what
// existing codes show.
constexpr const char* kPlainBlocks[] = {"Blank", "Orange", "Blue", "Green", "Yellow", "Red"};
} // namespace

// Out of line: the owned types are complete only here.
BvMapSprites::BvMapSprites() = default;

BvMapSprites::~BvMapSprites()
{
    // Left to themselves, members are destroyed in reverse order of declaration, which would free
    // the sheets before the records that show their tiles.
    ReleaseRecords();
    ReleaseSheets();
}

KeImage* BvMapSprites::Picture(const BvBlockSprite& sprite, int32_t size)
{
    return size == kBigBlockSize ? sprite.Surface64() : sprite.SurfaceForSize(size);
}

// The returned pointer stays valid until ReleaseRecords: when the vector grows, it moves the
// unique_ptrs, not the records they own.
BvBlockSprite* BvMapSprites::Keep(std::unique_ptr<BvBlockSprite> sprite)
{
    m_records.push_back(std::move(sprite));
    return m_records.back().get();
}

void BvMapSprites::LoadBackgrounds()
{
    m_backgrounds[0] = Load("Assets/Background_64.png");
    m_backgrounds[1] = Load("Assets/Background_32.png");
    m_backgrounds[2] = Load("Assets/Background_16.png");
}

// Expects m_plainBlocks to be empty, since it appends to it: call ReleaseRecords before loading
// again, or the codes after the first six would shift.
void BvMapSprites::LoadRecords(const std::function<void(int32_t)>& paintFire)
{
    std::unique_ptr<KeImage> finish3D = Load("Assets/Blocks/Finish_3D.png");
    std::unique_ptr<KeImage> finish16 = Load("Assets/Blocks/Finish_16.png");
    std::unique_ptr<KeImage> finish32 = Load("Assets/Blocks/Finish_32.png");
    std::unique_ptr<KeImage> finish64 = Load("Assets/Blocks/Finish_64.png");
    m_finish = Keep(WithTextures(std::make_unique<BvBlockSprite>(
        std::move(finish64), std::move(finish32), std::move(finish16), std::move(finish3D), KeTextureFilter::Nearest)));
    // Each frame gets a record of its own from the same three files, so that painting one leaves
    // the others alone. The record is in m_fire before paintFire runs, so the callback can reach
    // it through FireFrame(frame).
    for (int32_t frame = 0; frame < static_cast<int32_t>(m_fire.size()); ++frame) {
        m_fire[static_cast<size_t>(frame)] = Keep(Record("Assets/Blocks/Fire", KeTextureFilter::NearestMipmapNearest));
        paintFire(frame);
    }
    std::unique_ptr<KeImage> character16 = Load("Assets/Characters/Default_16.png");
    std::unique_ptr<KeImage> character32 = Load("Assets/Characters/Default_32.png");
    // The largest picture has no size in its file name, so Record's naming scheme does not fit
    // here.
    std::unique_ptr<KeImage> character64 = Load("Assets/Characters/Default.png");
    m_character = Keep(WithTextures(std::make_unique<BvBlockSprite>(std::move(character64), std::move(character32),
                                                                    std::move(character16), nullptr,
                                                                    KeTextureFilter::NearestMipmapNearest)));
    m_jumpImpulse = Keep(Record("Assets/Pickups/SuperJump", KeTextureFilter::Linear));
    m_speedUp = Keep(Record("Assets/Pickups/SpeedUp", KeTextureFilter::Linear));
    m_flipVision = Keep(Record("Assets/Pickups/FlipScreen", KeTextureFilter::Linear));
    m_redGateKey = Keep(Record("Assets/Pickups/RedGateKey", KeTextureFilter::Linear));
    m_redGate = Keep(Record("Assets/Gates/Red", KeTextureFilter::Linear));
    m_disco = Keep(Record("Assets/Pickups/Disco", KeTextureFilter::Linear));
    m_border = Keep(Record("Assets/Blocks/Border", KeTextureFilter::NearestMipmapNearest));
    m_editorCursor = Keep(Record("Assets/Blocks/Editor", KeTextureFilter::Nearest));
    m_editorFlash = Keep(Record("Assets/Blocks/EditorFlash", KeTextureFilter::Nearest));
    for (const char* name : kPlainBlocks) {
        m_plainBlocks.push_back(
            Keep(Record(std::string("Assets/Blocks/") + name, KeTextureFilter::NearestMipmapNearest)));
    }
    // Codes 0 to 5 share their records with m_plainBlocks; tileset row r later becomes code 6 + r.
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
    // A cube has six faces, so a sheet of 8 columns gives 6 here, while one of a single column
    // gives 1 and the face loop below adds nothing.
    const int32_t faces = std::min(medium.Columns(), KeTexture::FrameCount);
    // Column 0 is read from all three sheets, the further faces only from the 32 and 64 ones, so
    // one column is enough for the 16-pixel sheet. Without rows nothing is read and nothing is
    // demanded.
    if (rows > 0) {
        medium.RequireTiles(rows, 1);
        small.RequireTiles(rows, 1);
        large.RequireTiles(rows, std::max(faces, 1));
    }
    const int32_t faceFrames[KeTexture::FrameCount] = {0, 1, 2, 3, 4, 5};
    for (int32_t row = 0; row < rows; ++row) {
        BvBlockSprite* sprite = Keep(
            WithTextures(std::make_unique<BvBlockSprite>(large.Tile(row, 0), medium.Tile(row, 0), small.Tile(row, 0),
                                                         nullptr, KeTextureFilter::LinearMipmapLinear, false)));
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
    // The loops below follow the 64-pixel sheet and read the same tile from the other two, so both
    // must cover its rows and columns.
    if (large.RowCount() > 0 && large.Columns() > 0) {
        medium.RequireTiles(large.RowCount(), large.Columns());
        small.RequireTiles(large.RowCount(), large.Columns());
    }
    for (int32_t row = 0; row < large.RowCount(); ++row) {
        for (int32_t column = 0; column < large.Columns(); ++column) {
            // Appending row by row gives the index row * columns + column: with 8 columns, tile
            // (2, 3) is decoration 19, tile code 169.
            m_decorations.push_back(Keep(WithTextures(
                std::make_unique<BvBlockSprite>(large.Tile(row, column), medium.Tile(row, column),
                                                small.Tile(row, column), nullptr, KeTextureFilter::Nearest, false))));
        }
    }
}

// Drops the borrowed pointers before the records they point to, so that none is left dangling. A
// second call finds only nulls and empty lists, so the destructor may follow an explicit release.
void BvMapSprites::ReleaseRecords()
{
    for (std::unique_ptr<KeImage>& background : m_backgrounds) {
        background.reset();
    }
    m_finish = nullptr;
    m_fire = {};
    // Goes through the addresses so that the members themselves become null. A new role pointer
    // has to be added to this list.
    for (BvBlockSprite** sprite : {&m_character, &m_jumpImpulse, &m_speedUp, &m_flipVision, &m_redGateKey, &m_redGate,
                                   &m_disco, &m_border, &m_editorCursor, &m_editorFlash}) {
        *sprite = nullptr;
    }
    m_blocks.clear();
    m_plainBlocks.clear();
    m_decorations.clear();
    // Freed one by one from the front, because the standard does not fix the order in which clear
    // destroys the elements.
    for (std::unique_ptr<BvBlockSprite>& sprite : m_records) {
        sprite.reset();
    }
    m_records.clear();
}

void BvMapSprites::ReleaseSheets()
{
    for (auto* sheets : {&m_tilesets, &m_decorationSheets}) {
        for (std::unique_ptr<BvSpriteSheet>& sheet : *sheets) {
            sheet.reset();
        }
    }
}

KeImage* BvMapSprites::Background(int32_t size) const
{
    return (size == kSmallBlockSize       ? m_backgrounds[1]
            : size == kThumbnailBlockSize ? m_backgrounds[2]
                                          : m_backgrounds[0])
        .get();
}

KeImage* BvMapSprites::BackgroundForSurface(int32_t size) const
{
    // Unlike in Background, size 32 gets the 64-pixel picture here, so the two methods are not
    // interchangeable.
    return (size == kThumbnailBlockSize ? m_backgrounds[2] : m_backgrounds[0]).get();
}

BvBlockSprite* BvMapSprites::FireFrame(int32_t frame) const
{
    // Checks the index only: the entry is null before LoadRecords has built that frame and after
    // ReleaseRecords.
    KE_ASSERT(frame >= 0 && frame < static_cast<int32_t>(m_fire.size()));
    return m_fire[static_cast<size_t>(frame)];
}
