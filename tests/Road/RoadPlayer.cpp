#include "Road/RoadPlayer.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>
#include <unistd.h>

namespace road {
namespace {
constexpr int kPressMs = 100;
// Between two steps, as a person's hand moves on.
constexpr int kBetweenStepsMs = 120;
constexpr int kShiftLeadMs = 30;
constexpr int kBetweenKeysMs = 60;
constexpr int kSameKeyAgainMs = 3;
constexpr int32_t kGlideSteps = 8;
constexpr int32_t kGlideStepPx = 3;
constexpr int kGlideStepMs = 10;
constexpr int kPointerRestMs = 120;
constexpr int kLookEveryMs = 30;
constexpr int kLeftButton = 1;
// A screen shows when nearly all of its region is as in its reference.
constexpr int32_t kTolerance = 32;
constexpr double kShareAlike = 0.96;
// Text is drawn far lighter than the dimmed background behind it.
constexpr int32_t kInk = 128;

std::filesystem::path FramesRoot()
{
    return std::filesystem::path(BLINKVALE_DATA_DIR).parent_path() / "RoadFrames";
}

// With BLINKVALE_ROAD_RECORD=1 a screen without a reference picture takes
// what its region shows after a while as its reference, for a person to check.
bool Recording()
{
    const char* record = std::getenv("BLINKVALE_ROAD_RECORD");
    return record != nullptr && std::string(record) == "1";
}
constexpr int kRecordAfterMs = 2500;

std::filesystem::path ReferenceOf(const RoadScreen& screen)
{
    return std::filesystem::path(BLINKVALE_SOURCE_DIR) / "tests" / "Road" / "Screens" / (screen.name + ".png");
}

// The key that types c, and whether shift goes with it.
std::string KeyOf(char c, bool& shift)
{
    shift = std::isupper(static_cast<unsigned char>(c)) != 0;
    switch (c) {
    case ' ': return "space";
    case '.': return "period";
    case '-': return "minus";
    case '_': shift = true; return "minus";
    case '@': shift = true; return "2";
    case '\n': return "Return";
    case '\b': return "BackSpace";
    default: return std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
}
} // namespace

RoadPlayer::RoadPlayer(const std::string& road)
    : m_frames(FramesRoot() / road), m_game(
                                         m_display,
                                         [&] {
                                             std::filesystem::remove_all(FramesRoot() / road);
                                             return std::filesystem::temp_directory_path() /
                                                    ("blinkvale-road-" + road + "-" + std::to_string(getpid()));
                                         }(),
                                         FramesRoot() / road / "game.log")
{
}

testing::AssertionResult RoadPlayer::StartGame()
{
    if (!m_game.Start()) {
        return testing::AssertionFailure() << "the game showed no window (see " << (m_frames / "game.log") << ")";
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult RoadPlayer::RestartGame()
{
    const int status = m_game.Stop();
    if (status != 0) {
        return testing::AssertionFailure() << "the game ended with status " << status;
    }
    return StartGame();
}

void RoadPlayer::Press(const std::string& key)
{
    Hold(key, kPressMs);
}

void RoadPlayer::Hold(const std::string& key, int ms)
{
    HoldTogether({key}, ms);
}

void RoadPlayer::HoldTogether(std::initializer_list<std::string> keys, int ms)
{
    for (const std::string& key : keys) {
        m_display.KeyDown(key);
    }
    Wait(ms);
    for (const std::string& key : keys) {
        m_display.KeyUp(key);
    }
    Wait(kBetweenStepsMs);
}

void RoadPlayer::Tap(const std::string& key)
{
    m_display.KeyDown(key);
    m_display.KeyUp(key);
    Wait(kBetweenStepsMs);
}

void RoadPlayer::KeyDown(const std::string& key)
{
    m_display.KeyDown(key);
}

void RoadPlayer::KeyUp(const std::string& key)
{
    m_display.KeyUp(key);
}

void RoadPlayer::Type(const std::string& text, int keyMs)
{
    for (const char c : text) {
        bool shift = false;
        const std::string key = KeyOf(c, shift);
        // As a person types: shift goes down before the letter and comes up after it.
        if (shift) {
            m_display.KeyDown("Shift_L");
            Wait(kShiftLeadMs);
        }
        m_display.KeyDown(key);
        Wait(keyMs);
        m_display.KeyUp(key);
        if (shift) {
            Wait(kShiftLeadMs);
            m_display.KeyUp("Shift_L");
        }
        Wait(kBetweenKeysMs);
    }
    Wait(kBetweenStepsMs);
}

void RoadPlayer::TypeInOneBurst(const std::string& text)
{
    std::string previous;
    for (const char c : text) {
        bool shift = false;
        const std::string key = KeyOf(c, shift);
        // SDL takes a release and a press of one key less than 2 ms apart for
        // the key's auto-repeat: a typist's double letter is slower than that.
        // The server stamps an event when it handles it, which a loaded one
        // may do for the whole burst at once: the release is handled first.
        if (key == previous) {
            m_display.Sync();
            Wait(kSameKeyAgainMs);
        }
        previous = key;
        if (shift) {
            m_display.KeyDown("Shift_L");
        }
        m_display.KeyDown(key);
        m_display.KeyUp(key);
        if (shift) {
            m_display.KeyUp("Shift_L");
        }
    }
    Wait(kBetweenStepsMs);
}

void RoadPlayer::MovePointer(int32_t x, int32_t y)
{
    m_display.MovePointer(m_game.Window(), x, y);
}

// As a hand clicks: the pointer glides onto the place over a few frames and
// rests there a moment, so that what is under it knows it before the press.
void RoadPlayer::Click(int32_t x, int32_t y)
{
    for (int32_t step = kGlideSteps - 1; step >= 0; --step) {
        MovePointer(x - step * kGlideStepPx, y);
        Wait(kGlideStepMs);
    }
    Wait(kPointerRestMs);
    ClickInPlace();
}

void RoadPlayer::ClickInPlace()
{
    m_display.ButtonDown(kLeftButton);
    Wait(kPressMs);
    m_display.ButtonUp(kLeftButton);
    Wait(kBetweenStepsMs);
}

RoadPicture RoadPlayer::Look() const
{
    return m_display.Capture(m_game.Window());
}

RoadPicture RoadPlayer::Shot(const std::string& name)
{
    RoadPicture picture = Look();
    char number[16];
    std::snprintf(number, sizeof number, "%02d-", ++m_shots);
    picture.WritePng(m_frames / (number + name + ".png"));
    return picture;
}

bool RoadPlayer::Shows(const RoadPicture& picture, const RoadScreen& screen)
{
    static std::map<std::string, RoadPicture> references;
    auto found = references.find(screen.name);
    if (found == references.end()) {
        found = references.emplace(screen.name, RoadPicture::ReadPng(ReferenceOf(screen))).first;
    }
    if (picture.Empty()) {
        return false;
    }
    const RoadPicture region = picture.Crop(screen.region);
    const double alike = screen.textOnly ? region.InkAlike(found->second, kInk, kTolerance)
                                         : region.ShareAlike(found->second, kTolerance);
    return alike >= kShareAlike;
}

testing::AssertionResult RoadPlayer::WaitForScreen(const RoadScreen& screen, int timeoutMs)
{
    if (Recording() && !std::filesystem::exists(ReferenceOf(screen))) {
        Wait(kRecordAfterMs);
        Shot(screen.name).Crop(screen.region).WritePng(ReferenceOf(screen));
        std::printf("recorded the reference of %s\n", screen.name.c_str());
    }
    const bool shown = LooksUntil([&](const RoadPicture& picture) { return Shows(picture, screen); }, timeoutMs);
    const RoadPicture last = Shot(screen.name);
    if (shown) {
        return testing::AssertionSuccess();
    }
    // What the region showed instead, to compare with the reference (or to become it).
    last.Crop(screen.region).WritePng(FramesRoot() / "Candidates" / (screen.name + ".png"));
    return testing::AssertionFailure() << "the screen " << screen.name << " did not show within " << timeoutMs
                                       << " ms (last frame in " << m_frames << ")";
}

bool RoadPlayer::LooksUntil(const std::function<bool(const RoadPicture&)>& condition, int timeoutMs) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        if (condition(Look())) {
            return true;
        }
        Wait(kLookEveryMs);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

void RoadPlayer::Wait(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace road
