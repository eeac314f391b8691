#pragma once

#include "Road/RoadDisplay.h"
#include "Road/RoadGame.h"
#include "Road/RoadScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>

namespace road {

// A person at the game: starts it, presses, holds, taps, types and clicks
// through the real window, and looks at it. Every look can be kept as a
// numbered frame in build/RoadFrames/<road>/.
class RoadPlayer {
public:
    explicit RoadPlayer(const std::string& road);

    RoadGame& Game() { return m_game; }
    const RoadDisplay& Display() const { return m_display; }
    std::filesystem::path UserFolder() const { return m_game.UserFolder(); }

    testing::AssertionResult StartGame();
    // Closes the game as a session does and starts it again on the same user folder.
    testing::AssertionResult RestartGame();

    // A press as a person makes it: down, held about 100 ms, up.
    void Press(const std::string& key);
    // Down for ms, then up.
    void Hold(const std::string& key, int ms);
    // These keys down together for ms, then up.
    void HoldTogether(std::initializer_list<std::string> keys, int ms);
    // Down and up at once: shorter than a frame.
    void Tap(const std::string& key);
    void KeyDown(const std::string& key);
    void KeyUp(const std::string& key);
    // Each character pressed in turn, with shift around a capital, each held keyMs as a person holds it.
    void Type(const std::string& text, int keyMs = kTypeMs);
    // Every key of text down and up at once after the one before ("\n" is
    // Return, "\b" BackSpace), as one slow frame of the game sees a quick
    // typist's last keys.
    void TypeInOneBurst(const std::string& text);
    // The left button pressed and released at this point of the window.
    void Click(int32_t x, int32_t y);
    // The left button pressed and released where the pointer rests, without a movement.
    void ClickInPlace();
    void MovePointer(int32_t x, int32_t y);

    // What the window shows now.
    RoadPicture Look() const;
    // Looks and keeps the frame under name.
    RoadPicture Shot(const std::string& name);
    // Looks until the screen shows; the last look is kept as a frame either way.
    testing::AssertionResult WaitForScreen(const RoadScreen& screen, int timeoutMs = kScreenWaitMs);
    // True when the screen shows in this picture.
    static bool Shows(const RoadPicture& picture, const RoadScreen& screen);
    // Looks until the condition holds of a look.
    bool LooksUntil(const std::function<bool(const RoadPicture&)>& condition, int timeoutMs = kScreenWaitMs) const;

    static void Wait(int ms);
    static constexpr int kScreenWaitMs = 30000;
    // How long Type holds a key, and waits before the next, unless told: a quick typist's pace.
    static constexpr int kTypeMs = 90;

    std::filesystem::path FrameFolder() const { return m_frames; }

private:
    std::filesystem::path m_frames;
    RoadDisplay m_display;
    RoadGame m_game;
    int m_shots = 0;
};

} // namespace road
