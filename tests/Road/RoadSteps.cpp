/*
 * Drives the game through its screens by pressing keys, clicking fixed pixel positions and waiting
 * for an expected screen. Steps that need a part to have the focus go through PointAt, which
 * glides the pointer and reads the picture back until a red frame shows; the click or key follows
 * only then. The typing steps wait for a screen that shows the text and type again when it does
 * not appear. No state is kept here between calls, so a step that does not start the game relies
 * on it already being on the right screen.
 */
#include "Road/RoadSteps.h"

#include "Road/RoadPlayer.h"
#include "Road/RoadScreens.h"

#include <chrono>
#include <cstdio>

namespace road::steps {
namespace {
constexpr int kThreeDBoxX = 110;
constexpr int kThreeDBoxY = 359;
constexpr int kSaveX = 425;
constexpr int kSaveY = 598;
constexpr int kYesX = 375;
constexpr int kYesY = 359;
// Buttons are 60 pixels high. A focused one's frame is 4 red pixels thick
// along its top edge, a field's or a row's fewer.
constexpr int32_t kButtonHalfHeight = 30;
constexpr int32_t kFocusFrameRows = 4;
// Red must reach 200 while green and blue stay at 60 or less: (224, 32, 32) counts, white fails on
// green and blue.
constexpr int32_t kLitRed = 200;
constexpr int32_t kLitOther = 60;
constexpr int kLitWaitMs = 10000;
constexpr int32_t kGlideSteps = 30;
constexpr int kGlideStepMs = 5;
// Long enough for the frames that follow the glide to show what it did.
constexpr int kRestMs = 200;
// A person's pace at the keys.
constexpr int kKeyMs = 100;
constexpr int kTypingAttempts = 3;
constexpr int kTypedShowsMs = 3000;
constexpr int kClearMs = 2000;

// Reads column x alone, from top to top + 3. One red pixel is enough, so a frame edge thinner than
// four rows is found too.
bool FocusFrameAt(const RoadPicture& picture, int32_t x, int32_t top)
{
    for (int32_t y = top; y < top + kFocusFrameRows; ++y) {
        const uint32_t pixel = picture.At(x, y);
        const auto red = static_cast<int32_t>((pixel >> 16) & 0xFF);
        const auto green = static_cast<int32_t>((pixel >> 8) & 0xFF);
        const auto blue = static_cast<int32_t>(pixel & 0xFF);
        if (red >= kLitRed && green <= kLitOther && blue <= kLitOther) {
            return true;
        }
    }
    return false;
}
} // namespace

bool ToTheMainMenu(RoadPlayer& player)
{
    if (!player.StartGame() || !player.WaitForScreen(screens::kSplash)) {
        return false;
    }
    player.Press("Return");
    return player.WaitForScreen(screens::kMainMenu);
}

testing::AssertionResult StartedToTheBrowser(RoadPlayer& player)
{
    if (!player.StartGame() || !player.WaitForScreen(screens::kSplash)) {
        return testing::AssertionFailure() << "the game did not start";
    }
    player.Press("Return");
    if (!player.WaitForScreen(screens::kMainMenu)) {
        return testing::AssertionFailure() << "no main menu";
    }
    player.Click(kMenuX, kPlayY);
    return player.WaitForScreen(screens::kBrowser);
}

bool ToTheBrowserIn2D(RoadPlayer& player)
{
    // The order matters: ToggleThreeD clicks a main menu button. It clicks the box without reading
    // its state, so ending in 2D relies on the game starting with the 3D view on.
    if (!ToTheMainMenu(player) || !ToggleThreeD(player)) {
        return false;
    }
    player.Click(kMenuX, kPlayY);
    return player.WaitForScreen(screens::kTutorialCaption);
}

bool ToggleThreeD(RoadPlayer& player)
{
    player.Click(kMenuX, kOptionsY);
    if (!player.WaitForScreen(screens::kOptions)) {
        return false;
    }
    player.Click(kThreeDBoxX, kThreeDBoxY);
    player.Click(kSaveX, kSaveY);
    return player.WaitForScreen(screens::kMainMenu);
}

bool LeaveTheRace(RoadPlayer& player)
{
    player.Press("Escape");
    if (!player.WaitForScreen(screens::kLeavePrompt)) {
        return false;
    }
    player.Click(kYesX, kYesY);
    // True says that YES was clicked, not that the race is gone; the caller waits for the screen
    // that follows.
    return true;
}

bool ClickButton(RoadPlayer& player, int32_t x, int32_t y)
{
    // The frame's top edge lies half a height above the centre: a button centred at y = 599 is
    // checked in rows 569 to 572.
    return ClickLit(player, x, y, y - kButtonHalfHeight);
}

bool ClickLit(RoadPlayer& player, int32_t x, int32_t y, int32_t frameTop)
{
    if (!PointAt(player, x, y, frameTop)) {
        return false;
    }
    player.Click(x, y);
    return true;
}

bool PointAt(RoadPlayer& player, int32_t x, int32_t y, int32_t frameTop)
{
    // The time is checked only after a whole pass of at least 30 * 5 + 200 = 350 ms, so one
    // attempt is made in any case and the last may run past the deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLitWaitMs);
    do {
        // A hand's glide: the pointer reported every few milliseconds, over several frames.
        for (int32_t step = 0; step < kGlideSteps; ++step) {
            // Runs from x - 29 to x, one pixel a step (291 to 320 for x = 320), so the last report
            // is exactly on the target. Each retry starts from the left again and so moves the
            // pointer anew.
            player.MovePointer(x - kGlideSteps + step + 1, y);
            RoadPlayer::Wait(kGlideStepMs);
        }
        RoadPlayer::Wait(kRestMs);
        const RoadPicture picture = player.Look();
        if (!picture.Empty() && FocusFrameAt(picture, x, frameTop)) {
            return true;
        }
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

const char* NameOf(Choice choice)
{
    return choice == Choice::Return ? "Return" : "Click";
}

bool Choose(RoadPlayer& player, Choice choice, int32_t x, int32_t y)
{
    return Choose(player, choice, x, y, y - kButtonHalfHeight);
}

bool Choose(RoadPlayer& player, Choice choice, int32_t x, int32_t y, int32_t frameTop)
{
    if (choice == Choice::Click) {
        return ClickLit(player, x, y, frameTop);
    }
    // Unlike a click, the key carries no position, so the frame must first show that the part at
    // (x, y) has the focus.
    if (!PointAt(player, x, y, frameTop)) {
        return false;
    }
    player.Press("Return");
    return true;
}

testing::AssertionResult TypeInto(RoadPlayer& player, const std::string& text, const RoadScreen& typed)
{
    for (int attempt = 0; attempt < kTypingAttempts; ++attempt) {
        if (attempt > 0) {
            std::printf("%s did not show as typed; typed again\n", typed.name.c_str());
            // Without this the new text would follow what is left of the last attempt. The first
            // attempt clears nothing, so the field must start empty.
            player.Hold("BackSpace", kClearMs);
        }
        player.Type(text, kKeyMs);
        if (player.WaitForScreen(typed, kTypedShowsMs)) {
            return testing::AssertionSuccess();
        }
    }
    return testing::AssertionFailure() << typed.name << " never showed what was typed";
}

testing::AssertionResult TypeAtOnce(RoadPlayer& player, const RoadScreen& opened, const std::string& text,
                                    const RoadScreen& typed)
{
    // On failure nothing is typed, and the wait's own result is handed on with its message.
    if (testing::AssertionResult shown = player.WaitForScreen(opened); !shown) {
        return shown;
    }
    return TypeInto(player, text, typed);
}

} // namespace road::steps
