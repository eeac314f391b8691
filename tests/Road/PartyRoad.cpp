// A party of nine as friends fill it, and a tenth who cannot join. Party
// Versus as friends play it at one machine: two names typed, one as
// long as a name may be, each added by a click on the same resting place; the
// level chosen; each player named by the turn
// prompt and racing in turn; the standings ranking them by time, readable over
// the menus' pile of blocks.
#include "Road/RoadCountdown.h"
#include "Road/RoadPlayer.h"
#include "Road/RoadRace.h"
#include "Road/RoadScreens.h"
#include "Road/RoadSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace road {
namespace {
// As many characters as a name may hold.
const std::string kLongName = "Christoffersson";
const std::string kShortName = "Ann";

// The players screen's list: a row's name after "1. ", within its column;
// five rows to a column, the second column 200 pixels to the right.
constexpr int32_t kListNameX = 125;
constexpr int32_t kListColumnEnd = 298;
constexpr int32_t kListColumnPitch = 200;
constexpr int32_t kListRowsPerColumn = 5;
constexpr int32_t kListTop = 370;
constexpr int32_t kListPitch = 15;
constexpr int32_t kListLit = 128;
constexpr int32_t kListNumberX = 100;
constexpr int kKeyMs = 40;
constexpr int kLetterShowsMs = 5000;

// The players screen's bottom row once a name is typed: MENU, ADD PLAYER, START.
constexpr int32_t kAddPlayerX = 320;
constexpr int32_t kStartX = 530;
constexpr int32_t kButtonsY = 599;

constexpr int kRaceLimitMs = 25000;
// The first player waits at the Start, so that the second, who races later, is the faster.
constexpr int kStandStillMs = 1500;

// The turn prompt stands in the middle rows; the countdown's digit in the
// middle columns of them.
constexpr int32_t kPromptTop = 250;
constexpr int32_t kPromptBottom = 390;
constexpr int32_t kDigitLeft = 250;
constexpr int32_t kDigitRight = 390;
// More white than the Finish flag in those rows holds.
constexpr int32_t kPromptWhite = 1200;
// Columns at either edge of the window that a fitted prompt leaves free.
constexpr int32_t kEdge = 4;

// The results screens' texts over the pile, within their letters: the title
// "1. TUTORIAL", the subtitle ("SCORES", "VERSUS STANDINGS") and the "your
// time" line under the table.
constexpr Rect kTitle{170, 28, 300, 34};
constexpr Rect kSubtitle{265, 68, 110, 24};
constexpr Rect kTimeLine{10, 536, 280, 14};
// A block's face is a strong colour; the tiles, the texts and the darkened
// box are not.
constexpr int32_t kBlockSpread = 150;
constexpr int32_t kBlockPixels = 64;
// Looks the texts are watched for, a little apart: as many on a slow machine
// as on a fast one.
constexpr int32_t kWatchLooks = 60;
constexpr int kWatchLookApartMs = 30;

// The standings' rows: the name column and the time column.
constexpr int32_t kRowTop = 121;
constexpr int32_t kRowPitch = 40;
constexpr int32_t kRowHeight = 27;
constexpr int32_t kNameX = 70;
constexpr int32_t kTimeX = 370;
// Inside the darkened box: the pile shows bright beyond it.
constexpr int32_t kBoxRight = 630;
constexpr int32_t kCellAdvance = 16;
// A cell's letters against the darkened box.
constexpr int32_t kLit = 90;

bool IsWhite(uint32_t pixel)
{
    return pixel == 0xFFFFFF;
}

int32_t Brightest(uint32_t pixel)
{
    return std::max({pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF});
}

int32_t Spread(uint32_t pixel)
{
    return Brightest(pixel) - std::min({pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF});
}

// The rightmost column of the area that shows a pixel this bright; -1 for none.
int32_t LitEnd(const RoadPicture& picture, const Rect& area, int32_t lit)
{
    int32_t end = -1;
    for (int32_t y = area.y; y < area.y + area.height; ++y) {
        for (int32_t x = area.x; x < area.x + area.width; ++x) {
            if (Brightest(picture.At(x, y)) >= lit) {
                end = std::max(end, x);
            }
        }
    }
    return end;
}

// The right end of the name a row of the players list shows; -1 for none.
int32_t ListedEnd(const RoadPicture& picture, int32_t row)
{
    const int32_t column = row / kListRowsPerColumn;
    const int32_t x = kListNameX + kListColumnPitch * column;
    return LitEnd(picture,
                  {x, kListTop + kListPitch * (row % kListRowsPerColumn), kListColumnEnd - kListNameX, kListPitch},
                  kListLit);
}

// The whole of a list row from its number on: -1 when nothing is drawn there.
int32_t RowEnd(const RoadPicture& picture, int32_t row)
{
    const int32_t column = row / kListRowsPerColumn;
    const int32_t x = kListNumberX + kListColumnPitch * column;
    return LitEnd(picture, {x, kListTop + kListPitch * (row % kListRowsPerColumn), kListColumnEnd - x, kListPitch},
                  kListLit);
}

// Types a name of letters as a person who watches the list of players grow:
// each letter once the one before it is listed, shift held for a capital
// until it shows. The name input takes one key a frame, and the case of a
// letter from shift as it is held when the frame reads it.
testing::AssertionResult TypeName(RoadPlayer& player, const std::string& name, int32_t row)
{
    int32_t end = ListedEnd(player.Look(), row);
    for (const char c : name) {
        const bool capital = std::isupper(static_cast<unsigned char>(c)) != 0;
        const std::string key(1, static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        if (capital) {
            player.KeyDown("Shift_L");
        }
        player.KeyDown(key);
        RoadPlayer::Wait(kKeyMs);
        player.KeyUp(key);
        const bool listed = player.LooksUntil([&](const RoadPicture& picture) { return ListedEnd(picture, row) > end; },
                                              kLetterShowsMs);
        if (capital) {
            player.KeyUp("Shift_L");
        }
        if (!listed) {
            return testing::AssertionFailure()
                   << "the letter " << c << " of " << name << " was not listed (row " << row << " ends at "
                   << ListedEnd(player.Shot("NotListed" + name), row) << ", at " << end << " before)";
        }
        end = ListedEnd(player.Look(), row);
    }
    return testing::AssertionSuccess();
}

// The name box, right of where its caret blinks when it is empty: no dark letter in it.
constexpr Rect kNameBox{120, 156, 220, 18};
constexpr int32_t kDarkInk = 96;

bool NameBoxEmpty(const RoadPicture& picture)
{
    for (int32_t y = kNameBox.y; y < kNameBox.y + kNameBox.height; ++y) {
        for (int32_t x = kNameBox.x; x < kNameBox.x + kNameBox.width; ++x) {
            if (Brightest(picture.At(x, y)) < kDarkInk) {
                return false;
            }
        }
    }
    return true;
}

bool PromptShows(const RoadPicture& picture)
{
    int32_t white = 0;
    for (int32_t y = kPromptTop; y < kPromptBottom; ++y) {
        for (int32_t x = 0; x < picture.Width(); ++x) {
            white += (x < kDigitLeft || x >= kDigitRight) && IsWhite(picture.At(x, y)) ? 1 : 0;
        }
    }
    return white >= kPromptWhite;
}

// The columns the prompt was drawn in: where its frame differs from the
// countdown's in the prompt's rows (the level stands still meanwhile).
struct Span {
    int32_t left = -1;
    int32_t right = -1;
};

Span PromptSpan(const RoadPicture& prompt, const RoadPicture& countdown)
{
    Span span;
    for (int32_t y = kPromptTop; y < kPromptBottom; ++y) {
        for (int32_t x = 0; x < prompt.Width(); ++x) {
            if (prompt.At(x, y) != countdown.At(x, y)) {
                span.left = span.left < 0 ? x : std::min(span.left, x);
                span.right = std::max(span.right, x);
            }
        }
    }
    return span;
}

struct Turn {
    Span prompt;
    RaceSeen race;
};

// The prompt that names the player, Return, the countdown and the race to the screen that follows it.
Turn TakeTurn(RoadPlayer& player, const std::string& name, const RoadScreen& until, int standStillMs)
{
    Turn turn;
    if (!player.LooksUntil(PromptShows)) {
        return turn;
    }
    const RoadPicture prompt = player.Shot("TurnOf" + name);
    player.Press("Return");
    if (!player.LooksUntil([](const RoadPicture& picture) { return !PromptShows(picture); })) {
        return turn;
    }
    // The countdown's first frames after the prompt has gone.
    if (!player.LooksUntil(ShowsCountdownDigit)) {
        return turn;
    }
    turn.prompt = PromptSpan(prompt, player.Shot("CountdownOf" + name));
    turn.race = RaceRightAndJump(player, steps::kTutorialTopStepX, until, kRaceLimitMs, standStillMs);
    return turn;
}

testing::AssertionResult FitsTheWindow(const Span& prompt, int32_t width)
{
    if (prompt.left < 0) {
        return testing::AssertionFailure() << "no prompt was drawn";
    }
    if (prompt.left < kEdge || prompt.right >= width - kEdge) {
        return testing::AssertionFailure()
               << "the prompt runs from column " << prompt.left << " to " << prompt.right << " of " << width;
    }
    return testing::AssertionSuccess();
}

int32_t BlockPixels(const RoadPicture& picture, const Rect& area)
{
    int32_t pixels = 0;
    for (int32_t y = area.y; y < area.y + area.height; ++y) {
        for (int32_t x = area.x; x < area.x + area.width; ++x) {
            pixels += Spread(picture.At(x, y)) >= kBlockSpread ? 1 : 0;
        }
    }
    return pixels;
}

// Watches the screen a while: no block shows through the letters of its
// texts however the blocks fall and pile behind them. The first look that
// shows one under a text is kept as a frame.
testing::AssertionResult TextsStayReadable(RoadPlayer& player, const std::string& screen)
{
    struct Text {
        Rect area;
        const char* name;
        const char* frame;
        int32_t coveredAt = 0;
    };
    Text texts[] = {
        {kTitle, "title", "Title"}, {kSubtitle, "subtitle", "Subtitle"}, {kTimeLine, "time line", "TimeLine"}};
    int32_t looks = 0;
    while (looks < kWatchLooks) {
        RoadPlayer::Wait(kWatchLookApartMs);
        const RoadPicture picture = player.Look();
        ++looks;
        for (Text& text : texts) {
            if (text.coveredAt == 0 && BlockPixels(picture, text.area) >= kBlockPixels) {
                text.coveredAt = looks;
                picture.WritePng(player.FrameFolder() / (screen + "BlockUnder" + text.frame + ".png"));
            }
        }
    }
    std::string covered;
    for (const Text& text : texts) {
        if (text.coveredAt > 0) {
            covered += "a block shows under the " + std::string(text.name) + " of " + screen + " at look " +
                       std::to_string(text.coveredAt) + " of " + std::to_string(looks) + " (frame " + screen +
                       "BlockUnder" + text.frame + ".png); ";
        }
    }
    if (!covered.empty()) {
        return testing::AssertionFailure() << covered;
    }
    return testing::AssertionSuccess();
}

// The right end of what a row's column shows; -1 when it is empty.
int32_t CellEnd(const RoadPicture& picture, size_t row, int32_t left, int32_t right)
{
    return LitEnd(picture, {left, kRowTop + kRowPitch * static_cast<int32_t>(row), right - left, kRowHeight}, kLit);
}

// Whether the row lists a name of that many characters, with a time.
testing::AssertionResult RowHolds(const RoadPicture& picture, size_t row, const std::string& name)
{
    const int32_t nameEnd = CellEnd(picture, row, kNameX, kTimeX);
    const auto length = static_cast<int32_t>(name.size());
    const int32_t from = kNameX + kCellAdvance * (length - 1);
    if (nameEnd < from || nameEnd > from + kCellAdvance) {
        return testing::AssertionFailure() << "row " << row + 1 << " shows no name as long as " << name
                                           << " (its name ends at column " << nameEnd << ")";
    }
    if (CellEnd(picture, row, kTimeX, kBoxRight) < 0) {
        return testing::AssertionFailure() << "row " << row + 1 << " shows no time";
    }
    return testing::AssertionSuccess();
}

bool RowIsEmpty(const RoadPicture& picture, size_t row)
{
    return CellEnd(picture, row, kNameX, kBoxRight) < 0;
}
} // namespace

// Nine friends, each name typed and added by a click on ADD PLAYER: the list
// has a numbered row for each and no empty tenth; a tenth asked for is told
// the list is full, and what is typed next is nobody's name.
TEST(PartyRoad, NinePlayersFillTheListAndATenthIsToldItIsFull)
{
    // No letter hangs below its row into the next one's.
    const std::vector<std::string> names = {"Ann", "Bob", "Cid", "Dan", "Eve", "Fox", "Gus", "Hal", "Ida"};
    RoadPlayer player("PartyOfNine");
    ASSERT_TRUE(steps::ToTheMainMenu(player));
    player.Click(steps::kMenuX, steps::kPartyY);
    ASSERT_TRUE(player.WaitForScreen(screens::kPartyPlayers));
    for (size_t i = 0; i < names.size(); ++i) {
        const auto row = static_cast<int32_t>(i);
        ASSERT_TRUE(TypeName(player, names[i], row));
        player.Click(kAddPlayerX, kButtonsY);
        if (i + 1 < names.size()) {
            // The name box is emptied for the next entry once the click is taken.
            ASSERT_TRUE(player.LooksUntil([&](const RoadPicture& picture) { return NameBoxEmpty(picture); }))
                << "ADD PLAYER after " << names[i] << " opened no new entry";
        }
    }
    ASSERT_TRUE(player.WaitForScreen(screens::kPartyFull)) << "a tenth player asked for was not told the list is full";
    const RoadPicture full = player.Shot("PartyFull");
    const int32_t ninthEnd = ListedEnd(full, 8);
    EXPECT_GE(ninthEnd, 0) << "the ninth player is not listed";
    EXPECT_LT(RowEnd(full, 9), 0) << "an empty tenth row is numbered";
    player.Press("Return");
    ASSERT_TRUE(
        player.LooksUntil([](const RoadPicture& picture) { return !RoadPlayer::Shows(picture, screens::kPartyFull); }));
    player.Type("Jo");
    const RoadPicture typed = player.Shot("TypedAfterTheNotice");
    EXPECT_EQ(ListedEnd(typed, 8), ninthEnd) << "what was typed for a tenth player went into the ninth one's name";
    EXPECT_LT(RowEnd(typed, 9), 0);
    EXPECT_EQ(player.Game().Stop(), 0);
}

TEST(PartyRoad, VersusWithTwoTypedNamesOnOneLevelAndTheStandings)
{
    RoadPlayer player("Party");
    ASSERT_TRUE(steps::ToTheMainMenu(player));
    ASSERT_TRUE(steps::ToggleThreeD(player));
    player.Click(steps::kMenuX, steps::kPartyY);
    ASSERT_TRUE(player.WaitForScreen(screens::kPartyPlayers));
    ASSERT_TRUE(TypeName(player, kLongName, 0));
    player.Click(kAddPlayerX, kButtonsY);
    ASSERT_TRUE(player.WaitForScreen(screens::kSecondPlayer));
    ASSERT_TRUE(TypeName(player, kShortName, 1));
    // Return adds nobody; a second click where the pointer has rested since the first does.
    player.Press("Return");
    player.ClickInPlace();
    ASSERT_TRUE(player.WaitForScreen(screens::kThirdPlayer)) << "the click on ADD PLAYER at rest was lost";
    // The third entry stays empty: the party starts with the two.
    player.Click(kStartX, kButtonsY);
    ASSERT_TRUE(player.WaitForScreen(screens::kVersusChosen));
    player.Press("Return");
    ASSERT_TRUE(player.WaitForScreen(screens::kVersusBrowser));
    ASSERT_TRUE(player.WaitForScreen(screens::kTutorialCaption));
    player.Press("Return");

    const Turn first = TakeTurn(player, kLongName, screens::kLevelUnlocked, kStandStillMs);
    EXPECT_TRUE(FitsTheWindow(first.prompt, player.Look().Width())) << "the turn of " << kLongName;
    ASSERT_TRUE(first.race.screenCame) << "the first player did not reach the Finish";
    player.Press("Return");
    ASSERT_TRUE(player.WaitForScreen(screens::kPartyStandingsButton));
    player.Press("Return");
    ASSERT_TRUE(player.WaitForScreen(screens::kNextPlayer));
    const RoadPicture afterFirst = player.Shot("StandingsAfterTheFirst");
    EXPECT_TRUE(RowHolds(afterFirst, 0, kLongName));
    EXPECT_TRUE(RowIsEmpty(afterFirst, 1));

    player.Press("Return");
    const Turn second = TakeTurn(player, kShortName, screens::kPartyStandingsButton, 0);
    EXPECT_TRUE(FitsTheWindow(second.prompt, player.Look().Width())) << "the turn of " << kShortName;
    EXPECT_LT(second.prompt.right - second.prompt.left, first.prompt.right - first.prompt.left)
        << "the prompt of the short name is not the narrower";
    ASSERT_TRUE(second.race.screenCame) << "the second player did not reach the Finish";
    EXPECT_TRUE(TextsStayReadable(player, "Highscores"));
    player.Press("Return");
    ASSERT_TRUE(player.WaitForScreen(screens::kNextRound));
    const RoadPicture standings = player.Shot("Standings");
    EXPECT_TRUE(RowHolds(standings, 0, kShortName)) << "the faster, later player is not first";
    EXPECT_TRUE(RowHolds(standings, 1, kLongName));
    EXPECT_TRUE(RowIsEmpty(standings, 2));
    EXPECT_TRUE(TextsStayReadable(player, "Standings"));
    EXPECT_EQ(player.Game().Stop(), 0);
}

} // namespace road
