/*
 * Prepares what the renderer tests run on: a user "Maps" folder with one small tour, a bare
 * coordinator, and character tables filled from the asset pictures. The fixture writes the tour
 * before it makes the coordinator, and its destructor empties the tables, drops the coordinator
 * and removes the folder. The folder and the tables are shared beyond a single fixture, so what
 * one test leaves there would reach the next. Two helpers serve the checks themselves, one saving
 * a surface as a PNG and the other comparing a cell with a picture.
 */
#include "RendererTestSupport.h"

#include "Core/BvCharacterTables.h"
#include "Core/BvOptions.h"
#include "Environment/BvSpriteSheet.h"
#include "Environment/CoreEnvironmentManager/BvLevelFile.h"
#include "Environment/CoreEnvironmentManager/BvMapFiles.h"
#include "Environment/CoreEnvironmentManager/BvTourFile.h"
#include "Screen/KeTexture.h"
#include "Screen/Surface/KeImage.h"
#include "Support/TestEnvironment.h"
#include "engine/Screen/Surface/PngFixture.h"
#include "game/Environment/CoreEnvironmentManager/MapStoreTestSupport.h"

#include <SDL.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace rendertest {
using maptest::RemoveUserMaps;

// Clears the user maps first, so the tour written here is the only one. The level and its tour
// must carry the same tour id, and the name listed in tours.dat is also the tour's folder. Cells
// that are not given keep the grid's initial value. A failed ASSERT leaves only this function, so
// the calling constructor would still carry on.
void WriteFixtureTour(const std::vector<Cell>& cells, int32_t blockSize)
{
    RemoveUserMaps();
    fs::create_directories(testenv::UserDataFolder() / "Maps" / "Fixture");
    fs::create_directories(testenv::UserDataFolder() / "Maps" / "Downloads");
    BvLevelFile level;
    level.blockSize = blockSize;
    level.hasName = true;
    level.name = "Fixture";
    level.levelId = "123";
    level.hasTourId = true;
    level.tourId = "77";
    for (const Cell& cell : cells) {
        level.grid.Set(cell.x, cell.y, cell.code);
    }
    BvTourFile tour;
    tour.entry.name = "Fixture";
    tour.entry.tourId = "77";
    tour.levels = {"Fixture.map"};
    ASSERT_TRUE(WriteDataFile("Maps/tours.dat", {"Fixture"}, false));
    ASSERT_TRUE(WriteDataFile("Maps/Fixture/tour.dat", tour.Lines(), false));
    ASSERT_TRUE(WriteDataFile("Maps/Fixture/Fixture.map", level.Lines(), true));
}

namespace {

bool HasContext()
{
    // The video check comes first, so the context is asked for only once SDL's video part is
    // running.
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GL_GetCurrentContext() != nullptr;
}
} // namespace

// No position occurs twice, so the order of the entries does not matter. The Start and the cow in
// row 8 each have a plain block below them in row 9.
std::vector<Cell> FixtureCells()
{
    return {
        {1, 8, BvTile::Start},
        {8, 1, BvTile::Finish},
        {5, 8, BvTile::Enemy},
        {3, 9, BvTile::Fire},
        {4, 9, BvTile::Fire},
        {2, 2, BvTile::JumpImpulse},
        {3, 2, BvTile::SpeedUp},
        {4, 2, BvTile::FlipVision},
        {5, 2, BvTile::RedGateKey},
        {6, 5, BvTile::RedGate},
        {7, 2, BvTile::DiscoConfusion},
        // Plain blocks and tileset rows along the floor and a ledge.
        {0, 9, 1},
        {1, 9, 2},
        {2, 9, 3},
        {5, 9, 4},
        {6, 9, 5},
        {7, 9, 6},
        {8, 9, 7},
        {9, 9, 21},
        {6, 6, 8},
        {7, 6, 9},
        {8, 6, 10},
        {8, 2, 11},
        // Decorations: the first and the last there is.
        {0, 8, 150},
        {9, 8, 189},
        // Codes that name nothing: past the blocks, past the decorations, negative.
        {0, 0, 22},
        {1, 0, 149},
        {2, 0, 190},
        {3, 0, 245},
        {4, 0, -3},
    };
}

// The coordinator gets plain pointers to the application, the texts and the options. These members
// are declared before it and so are destroyed after it; keep that order.
RendererFixture::RendererFixture(const std::vector<Cell>& cells, int32_t blockSize)
{
    WriteFixtureTour(cells, blockSize);
    m_translations = std::make_unique<BvTranslationTable>("Lang", "English.lang");
    m_coordinator = std::make_unique<BvCoordinator>(&m_app, BvCoordinator::BareForTests{});
    m_coordinator->SetTranslationsForTests(m_translations.get());
    m_coordinator->SetOptionsForTests(&m_options);
    m_options.SetOn(BvOptions::Flag::ThreeD, false);
    m_options.SetOn(BvOptions::Flag::Shadows, true);
    m_app.SetAppState(BvAppStateMenus);
}

RendererFixture::~RendererFixture()
{
    // The tables are not members, so without this their pictures would still be there for the next
    // test.
    EmptyCharacterTables();
    m_coordinator.reset();
    RemoveUserMaps();
}

void RendererFixture::UseShippedMaps()
{
    // Call this after construction, because the constructor writes the fixture tour.
    RemoveUserMaps();
}

// Appends to the tables. A second call without emptying them would put new pictures behind the old
// ones, and front() would still give the old.
void RendererFixture::FillCharacterTables()
{
    // Without a current context the image tables are filled all the same and the texture tables
    // get nothing from here, so software drawing can be tested without a window.
    const bool textures = HasContext();
    const std::pair<int32_t, const char*> players[] = {{64, "Assets/Characters/Default.png"},
                                                       {32, "Assets/Characters/Default_32.png"},
                                                       {16, "Assets/Characters/Default_16.png"}};
    for (const auto& [size, path] : players) {
        auto* image = new KeImage(nullptr, 0, 0, nullptr, path);
        PlayerImageTable[size].push_back(image);
        if (textures) {
            PlayerTextureTable[size].push_back(new KeTexture(image, KeTextureFilter::NearestMipmapNearest));
        }
    }
    for (const int32_t size : {16, 32, 64}) {
        auto* sheet = new BvSpriteSheet("Assets/Characters/Cow/Cow_" + std::to_string(size) + ".png", size);
        m_cowSheets.push_back(sheet);
        // The tile taken from the sheet is deleted through the image table, the sheet itself
        // through m_cowSheets.
        EnemyImageTable[size].push_back(sheet->TakeTile(0, 0));
        if (textures) {
            EnemyTextureTable[size].push_back(
                new KeTexture(EnemyImageTable[size].back(), KeTextureFilter::NearestMipmapNearest));
        }
    }
}

// Deletes everything the tables hold, whoever put it there, so a picture added by a test must come
// from new and have no other owner. Each list is cleared after its deletions, which lets the
// destructor run this again after an explicit call.
void RendererFixture::EmptyCharacterTables()
{
    for (BvTextureTable* table : {&PlayerTextureTable, &EnemyTextureTable}) {
        for (auto& entry : *table) {
            for (KeTexture* texture : entry.second) {
                delete texture;
            }
        }
        table->clear();
    }
    for (BvImageTable* table : {&PlayerImageTable, &EnemyImageTable}) {
        for (auto& entry : *table) {
            for (KeImage* image : entry.second) {
                delete image;
            }
        }
        table->clear();
    }
    for (BvSpriteSheet* sheet : m_cowSheets) {
        delete sheet;
    }
    m_cowSheets.clear();
}

void WritePng(const KeSurface& surface, const std::string& path)
{
    std::vector<uint8_t> rows;
    rows.reserve(static_cast<size_t>(surface.Width() * surface.Height() * 3));
    for (int32_t y = 0; y < surface.Height(); ++y) {
        for (int32_t x = 0; x < surface.Width(); ++x) {
            // The pitch is counted in pixels and may differ from the width, so rows are found by
            // pitch and only the visible width is copied.
            const uint32_t pixel = surface.Pixels()[y * surface.Pitch() + x];
            // Red, green, blue order: 0x00112233 is stored as 0x11, 0x22, 0x33, and the top byte
            // is dropped.
            rows.push_back(static_cast<uint8_t>(pixel >> 16));
            rows.push_back(static_cast<uint8_t>(pixel >> 8));
            rows.push_back(static_cast<uint8_t>(pixel));
        }
    }
    // The PNG helper chooses the folder and takes only a file name, so the result is copied to the
    // wanted path and the first file removed.
    const fs::path written =
        pngfixture::Write(fs::path(path).filename().string(),
                          pngfixture::Plain(PNG_COLOR_TYPE_RGB, 8, static_cast<uint32_t>(surface.Width()),
                                            static_cast<uint32_t>(surface.Height()), std::move(rows)));
    fs::create_directories(fs::path(path).parent_path());
    fs::copy_file(written, path, fs::copy_options::overwrite_existing);
    fs::remove(written);
}

// Here x and y count cells: with 64-pixel blocks, cell (2, 1) starts at pixel (128, 64). The cell
// must lie inside the surface and the picture must be at least one block in size, as neither is
// checked.
bool CellShows(const KeSurface& surface, int32_t x, int32_t y, int32_t blockSize, const KeSurface& picture)
{
    for (int32_t row = 0; row < blockSize; ++row) {
        for (int32_t column = 0; column < blockSize; ++column) {
            // The top byte is masked off on both sides, so only the colour decides.
            const uint32_t shown =
                surface.Pixels()[(y * blockSize + row) * surface.Pitch() + x * blockSize + column] & 0x00FFFFFFu;
            const uint32_t expected = picture.Pixels()[row * picture.Pitch() + column] & 0x00FFFFFFu;
            if (shown != expected) {
                return false;
            }
        }
    }
    return true;
}

} // namespace rendertest
