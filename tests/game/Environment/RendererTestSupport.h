#pragma once

#include "Core/BvOptions.h"
#include "Core/BvTranslationTable.h"
#include "Environment/BvRaceLinks.h"
#include "Environment/CoreEnvironmentManager/BvTileCode.h"
#include "Environment/OvEnvironmentManager.h"
#include "Top/BvCoordinator.h"
#include "Top/KaApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class BvSpriteSheet;
class KeSurface;

namespace rendertest {

// A race that is only the view a test describes.
class DescribedRace : public BvRaceLinks {
public:
    explicit DescribedRace(const BvRaceView& race) : m_race(race) {}

    BvRaceView RaceView() const override { return m_race; }

private:
    const BvRaceView& m_race;
};

// An environment whose race the test describes.
class RaceEnvironment : public OvEnvironmentManager {
public:
    RaceEnvironment(BvGameLinks& game, const BvRenderTarget& target) : OvEnvironmentManager(game, target)
    {
        SetViewedRace(&m_described);
    }

    BvRaceView race;

private:
    DescribedRace m_described{race};
};

struct Cell {
    int32_t x;
    int32_t y;
    BvTileCode code;
};

// The fixture level: one of each kind of tile on a 10 x 10 grid, and codes
// that name nothing.
std::vector<Cell> FixtureCells();

// A user "Maps" (in place of any other) with one tour, "Fixture", that holds
// this level.
void WriteFixtureTour(const std::vector<Cell>& cells, int32_t blockSize = 64);

// Every test starts with a user "Maps" that holds one tour with the given
// level (block size 64), an application that is in the given state, a bare
// coordinator with options and the English texts, and the character tables
// filled as the coordinator fills them.
class RendererFixture {
public:
    explicit RendererFixture(const std::vector<Cell>& cells, int32_t blockSize = 64);
    RendererFixture(const RendererFixture&) = delete;
    RendererFixture& operator=(const RendererFixture&) = delete;
    ~RendererFixture();

    // A user "Maps" made from the shipped maps at the next start.
    static void UseShippedMaps();

    KaApp& App() { return m_app; }
    BvOptions& Options() { return m_options; }
    BvCoordinator& Coordinator() { return *m_coordinator; }

    // The character and enemy pictures, with their textures when OpenGL is current.
    void FillCharacterTables();
    void EmptyCharacterTables();

private:
    KaApp m_app;
    BvOptions m_options;
    std::unique_ptr<BvTranslationTable> m_translations;
    std::unique_ptr<BvCoordinator> m_coordinator;
    std::vector<BvSpriteSheet*> m_cowSheets;
};

// Writes the surface as an RGB PNG file (folders made as needed).
void WritePng(const KeSurface& surface, const std::string& path);

// The pixels of one cell of a surface equal those of the picture.
bool CellShows(const KeSurface& surface, int32_t x, int32_t y, int32_t blockSize, const KeSurface& picture);

} // namespace rendertest
