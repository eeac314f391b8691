// The level editor as a player meets it: a new level of the tour that takes
// levels, renamed, a block and the Start placed from the palette with the
// mouse, saved, and raced.
#include "Road/RoadCountdown.h"
#include "Road/RoadFiles.h"
#include "Road/RoadPlayer.h"
#include "Road/RoadRace.h"
#include "Road/RoadScreens.h"
#include "Road/RoadSteps.h"
#include "Road/RoadTracker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace road {
namespace {
// The browser's right tour arrow and its NEW button.
constexpr int32_t kNextTourX = 510;
constexpr int32_t kTourArrowY = 125;
constexpr int32_t kNewX = 560;
constexpr int32_t kMenuButtonsY = 599;

// The palette's cells are 32 pixels, counted from the right edge and from 64
// pixels below the top: the first block is the second column's first cell,
// the Start the first column's second cell.
constexpr int32_t kPaletteOpenerX = 624;
constexpr int32_t kPaletteOpenerY = 300;
constexpr int32_t kFirstBlockX = 590;
constexpr int32_t kFirstBlockY = 80;
constexpr int32_t kStartEntryX = 624;
constexpr int32_t kStartEntryY = 112;

// A new level is 10 x 10 cells of 64 pixels: the block, the Start on it, and
// a cell that stays empty.
constexpr int32_t kCell = 64;
constexpr int32_t kBlockX = 3;
constexpr int32_t kBlockY = 5;
constexpr int32_t kStartX = 3;
constexpr int32_t kStartY = 4;
constexpr int32_t kEmptyX = 6;
constexpr int32_t kEmptyY = 5;
constexpr int32_t kAsideX = 6;
constexpr int32_t kAsideY = 7;
constexpr BvTileCode kFirstBlock = 1;
constexpr BvTileCode kStartCode = 255;
// How far the racer may stand from the Start cell's corner.
constexpr int32_t kNearPx = 8;
// How long the racer is watched on the block after the countdown.
constexpr int kStandMs = 1500;
constexpr int32_t kTolerance = 24;
constexpr double kShareAlike = 0.97;
constexpr int kPollMs = 50;

Rect CellRect(int32_t x, int32_t y)
{
    return {x * kCell, y * kCell, kCell, kCell};
}

void ClickCell(RoadPlayer& player, int32_t x, int32_t y)
{
    player.Click(x * kCell + kCell / 2, y * kCell + kCell / 2);
}

// The tour's one level file; the name of the file follows the level's name.
std::optional<std::filesystem::path> OnlyLevelIn(const std::filesystem::path& tour)
{
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(tour, error)) {
        if (entry.path().extension() == ".map") {
            found.push_back(entry.path());
        }
    }
    if (found.size() != 1) {
        return std::nullopt;
    }
    return found.front();
}

std::optional<BvLevelFile> OnlyLevelOf(const std::filesystem::path& tour)
{
    const std::optional<std::filesystem::path> file = OnlyLevelIn(tour);
    return file ? LevelOf(*file) : std::nullopt;
}

bool LevelComesTo(const std::filesystem::path& tour, const std::function<bool(const BvLevelFile&)>& condition)
{
    for (int waited = 0; waited < RoadPlayer::kScreenWaitMs; waited += kPollMs) {
        const std::optional<BvLevelFile> level = OnlyLevelOf(tour);
        if (level && condition(*level)) {
            return true;
        }
        RoadPlayer::Wait(kPollMs);
    }
    return false;
}

bool Alike(const RoadPicture& picture, const Rect& area, const RoadPicture& seen)
{
    return picture.Crop(area).ShareAlike(seen, kTolerance) >= kShareAlike;
}

// The pointer on the palette's edge slides it open; a click chooses the
// entry under it, and the palette closes under the pointer once the editor
// has taken the choice.
testing::AssertionResult ChooseFromPalette(RoadPlayer& player, int32_t x, int32_t y)
{
    player.MovePointer(kPaletteOpenerX, kPaletteOpenerY);
    testing::AssertionResult open = player.WaitForScreen(screens::kEditorPaletteOpen);
    if (!open) {
        return open;
    }
    player.Click(x, y);
    return player.WaitForScreen(screens::kEditorPaletteClosed);
}
} // namespace

TEST(EditorRoad, ALevelRenamedShowsItsNameAsTypedAndABlockPlacedIsSavedAndRaced)
{
    RoadPlayer player("Editor");
    ASSERT_TRUE(steps::ToTheMainMenu(player));
    ASSERT_TRUE(steps::ToggleThreeD(player));
    player.Click(steps::kMenuX, steps::kPlayY);
    ASSERT_TRUE(player.WaitForScreen(screens::kBrowser));
    // The first tour is not editable; the third, Downloads, takes new levels,
    // and NEW makes its first.
    // Each step waits for the game to have taken the one before: a stalled
    // frame takes every click and key since the last one at once.
    player.Click(kNextTourX, kTourArrowY);
    ASSERT_TRUE(player.WaitForScreen(screens::kDeepForestBanner));
    player.Click(kNextTourX, kTourArrowY);
    ASSERT_TRUE(player.WaitForScreen(screens::kDownloadsBanner));
    player.Click(kNewX, kMenuButtonsY);
    ASSERT_TRUE(player.WaitForScreen(screens::kEditorToolbar));
    const std::filesystem::path tour = player.UserFolder() / "Maps" / "Downloads";
    ASSERT_TRUE(OnlyLevelIn(tour)) << "the Downloads tour holds no level of its own";

    player.Press("n");
    ASSERT_TRUE(player.WaitForScreen(screens::kEditorNameBox));
    player.Type("My Castle");
    ASSERT_TRUE(player.WaitForScreen(screens::kEditorNameTyped));
    player.Press("Return");
    EXPECT_TRUE(player.WaitForScreen(screens::kEditorCaptionMyCastle)) << "the caption does not read 1. My Castle";
    EXPECT_TRUE(LevelComesTo(tour, [](const BvLevelFile& level) { return level.name == "My Castle"; }))
        << "the level file does not hold the name";

    ASSERT_TRUE(ChooseFromPalette(player, kFirstBlockX, kFirstBlockY));
    ClickCell(player, kBlockX, kBlockY);
    ASSERT_TRUE(player.WaitForScreen(screens::kEditorEdited)) << "the click placed nothing";
    ASSERT_TRUE(ChooseFromPalette(player, kStartEntryX, kStartEntryY));
    ClickCell(player, kStartX, kStartY);
    // The cursor, and the preview of the piece in its cell, go with the
    // pointer: once they stand aside, what the two cells show was placed.
    player.MovePointer(kAsideX * kCell + kCell / 2, kAsideY * kCell + kCell / 2);
    const bool placedBoth = player.LooksUntil([](const RoadPicture& picture) {
        const RoadPicture empty = picture.Crop(CellRect(kEmptyX, kEmptyY));
        return !Alike(picture, CellRect(kAsideX, kAsideY), empty) &&
               !Alike(picture, CellRect(kBlockX, kBlockY), empty) && !Alike(picture, CellRect(kStartX, kStartY), empty);
    });
    const RoadPicture placed = player.Shot("Placed");
    ASSERT_TRUE(placedBoth) << "the block and the Start were not drawn where they were placed";
    const RoadPicture block = placed.Crop(CellRect(kBlockX, kBlockY));
    const RoadPicture empty = placed.Crop(CellRect(kEmptyX, kEmptyY));
    const std::optional<BvLevelFile> unsaved = OnlyLevelOf(tour);
    ASSERT_TRUE(unsaved);
    EXPECT_EQ(unsaved->grid.Get(kBlockX, kBlockY), 0u) << "the level was written before it was saved";

    player.Press("s");
    EXPECT_TRUE(LevelComesTo(tour, [](const BvLevelFile& level) {
        return level.grid.Get(kBlockX, kBlockY) == kFirstBlock && level.grid.Get(kStartX, kStartY) == kStartCode;
    })) << "the saved level does not hold the block and the Start";
    player.Shot("Saved");

    player.Press("p");
    // The race shows the level as it was saved: the block where it was
    // placed, the racer at the Start on it; once the countdown is over the
    // racer stays there, held up by the block.
    const auto racerOnTheBlock = [&](const RoadPicture& picture) {
        const std::optional<Point> racer = FindRacer2D(picture);
        return racer && std::abs(racer->x - kStartX * kCell) <= kNearPx &&
               std::abs(racer->y - kStartY * kCell) <= kNearPx && Alike(picture, CellRect(kBlockX, kBlockY), block) &&
               Alike(picture, CellRect(kEmptyX, kEmptyY), empty);
    };
    bool counting = false;
    int withoutDigit = 0;
    const bool countedDown = player.LooksUntil([&](const RoadPicture& picture) {
        if (!counting) {
            counting = !RoadPlayer::Shows(picture, screens::kEditorToolbar) && ShowsCountdownDigit(picture) &&
                       racerOnTheBlock(picture);
            return false;
        }
        withoutDigit = ShowsCountdownDigit(picture) ? 0 : withoutDigit + 1;
        return withoutDigit >= kLooksWithoutDigit;
    });
    player.Shot("CountedDown");
    ASSERT_TRUE(counting) << "the race did not show the racer on the block where it was placed";
    ASSERT_TRUE(countedDown) << "the countdown did not end";
    int looks = 0;
    int stood = 0;
    player.LooksUntil(
        [&](const RoadPicture& picture) {
            ++looks;
            stood += racerOnTheBlock(picture) ? 1 : 0;
            return false;
        },
        kStandMs);
    player.Shot("Raced");
    EXPECT_EQ(stood, looks) << "the racer left the block in " << looks - stood << " of " << looks << " looks";
    EXPECT_EQ(player.Game().Stop(), 0);
}

} // namespace road
