// The level editor as a player meets it: a new level of the tour that takes
// levels, renamed (a slip mended with quick BackSpaces), a block and the Start placed from the palette with the
// mouse, saved, and raced; and a changed level saved as a new one, which is
// then left without a question; the lock refused on a tour's first level,
// which nothing before it could open again; a new level without a Finish not
// raced from the browser, with a notice that says why.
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
// A point of the browser's preview, and the top of its focus frame.
constexpr int32_t kPreviewX = 320;
constexpr int32_t kPreviewY = 200;
constexpr int32_t kPreviewFrameTop = 155;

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
constexpr int kKeyMs = 100;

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

size_t LevelCountIn(const std::filesystem::path& tour)
{
    size_t count = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(tour, error)) {
        count += entry.path().extension() == ".map" ? 1 : 0;
    }
    return count;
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

// From the main menu into the editor on the Downloads tour's level, in 2D.
testing::AssertionResult ToTheDownloadsEditor(RoadPlayer& player)
{
    if (!steps::ToTheMainMenu(player) || !steps::ToggleThreeD(player)) {
        return testing::AssertionFailure() << "no main menu in 2D";
    }
    player.Click(steps::kMenuX, steps::kPlayY);
    if (!player.WaitForScreen(screens::kBrowser)) {
        return testing::AssertionFailure() << "no level browser";
    }
    // The first tour is not editable; the third, Downloads, takes new levels,
    // and NEW makes its first.
    // Each step waits for the game to have taken the one before: a stalled
    // frame takes every click and key since the last one at once.
    player.Click(kNextTourX, kTourArrowY);
    if (!player.WaitForScreen(screens::kDeepForestBanner)) {
        return testing::AssertionFailure() << "no second tour";
    }
    player.Click(kNextTourX, kTourArrowY);
    if (!player.WaitForScreen(screens::kDownloadsBanner)) {
        return testing::AssertionFailure() << "no Downloads tour";
    }
    player.Click(kNewX, kMenuButtonsY);
    return player.WaitForScreen(screens::kEditorToolbar);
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

TEST(EditorRoad, ALevelRenamedShowsItsNameAsTypedAndAsMendedByAQuickHandAndABlockPlacedIsSavedAndRaced)
{
    RoadPlayer player("Editor");
    ASSERT_TRUE(ToTheDownloadsEditor(player));
    const std::filesystem::path tour = player.UserFolder() / "Maps" / "Downloads";
    ASSERT_TRUE(OnlyLevelIn(tour)) << "the Downloads tour holds no level of its own";

    player.Press("n");
    ASSERT_TRUE(player.WaitForScreen(screens::kEditorNameBox));
    player.Type("My Castlexyz");
    // Three BackSpaces as quick as a hand mends a slip, within a frame or two.
    player.TypeInOneBurst("\b\b\b");
    ASSERT_TRUE(player.WaitForScreen(screens::kEditorNameTyped)) << "a BackSpace of the burst was lost";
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

TEST(EditorRoad, AChangedLevelSavedAsANewOneIsTheOneOnDiskAndIsLeftWithoutAQuestion)
{
    RoadPlayer player("EditorSaveAsNew");
    ASSERT_TRUE(ToTheDownloadsEditor(player));
    const std::filesystem::path tour = player.UserFolder() / "Maps" / "Downloads";
    ASSERT_EQ(LevelCountIn(tour), 1u);
    ASSERT_TRUE(ChooseFromPalette(player, kFirstBlockX, kFirstBlockY));
    ClickCell(player, kBlockX, kBlockY);
    ASSERT_TRUE(player.WaitForScreen(screens::kEditorEdited)) << "the click placed nothing";

    player.HoldTogether({"Control_L", "s"}, kKeyMs);
    bool saved = false;
    for (int waited = 0; waited < RoadPlayer::kScreenWaitMs && !saved; waited += kPollMs) {
        saved = LevelCountIn(tour) == 2;
        RoadPlayer::Wait(kPollMs);
    }
    ASSERT_TRUE(saved) << "Ctrl+S wrote no new level";
    const bool unmarked = player.LooksUntil(
        [](const RoadPicture& picture) { return !RoadPlayer::Shows(picture, screens::kEditorEdited); });
    player.Shot("SavedAsNew");
    EXPECT_TRUE(unmarked) << "the level saved as a new one is still marked as changed";
    player.Press("Escape");
    EXPECT_TRUE(player.WaitForScreen(screens::kBrowser)) << "leaving the level saved as a new one asked first";
    player.Shot("Left");
    EXPECT_EQ(player.Game().Stop(), 0);
}

TEST(EditorRoad, TheLockOfATourFirstLevelIsRefusedAndTheNoticeSaysWhy)
{
    RoadPlayer player("EditorFirstLevelLock");
    ASSERT_TRUE(ToTheDownloadsEditor(player));
    const std::filesystem::path tour = player.UserFolder() / "Maps" / "Downloads";
    player.Press("l");
    ASSERT_TRUE(player.WaitForScreen(screens::kFirstLevelStaysOpen)) << "the lock of a first level was asked or taken";
    player.Press("Return");
    EXPECT_TRUE(player.LooksUntil([](const RoadPicture& picture) {
        return !RoadPlayer::Shows(picture, screens::kFirstLevelStaysOpen);
    })) << "Return did not close the notice";
    const std::optional<BvLevelFile> level = OnlyLevelOf(tour);
    ASSERT_TRUE(level);
    EXPECT_FALSE(level->locked) << "the first level was locked in its file";
    EXPECT_EQ(player.Game().Stop(), 0);
}

TEST(EditorRoad, ANewLevelWithoutAFinishIsNotRacedFromTheBrowserAndTheNoticeSaysWhy)
{
    RoadPlayer player("EditorNoFinish");
    ASSERT_TRUE(ToTheDownloadsEditor(player));
    player.Press("Escape");
    ASSERT_TRUE(player.WaitForScreen(screens::kBrowser));
    // The pointer, which rests on NEW, glided onto the level gives it the focus.
    ASSERT_TRUE(steps::PointAt(player, kPreviewX, kPreviewY, kPreviewFrameTop));
    player.Press("Return");
    EXPECT_TRUE(player.WaitForScreen(screens::kLevelNotRaceable)) << "no notice says why the level is not raced";
    player.Press("Return");
    EXPECT_TRUE(player.LooksUntil(
        [](const RoadPicture& picture) { return !RoadPlayer::Shows(picture, screens::kLevelNotRaceable); }));
    EXPECT_TRUE(player.WaitForScreen(screens::kBrowser)) << "a race began";
    EXPECT_EQ(player.Game().Stop(), 0);
}

} // namespace road
