#pragma once

#include "Input/KeKey.h"
#include "Support/TestEnvironment.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

class KaApp;

namespace testgame {

// The real game in its window, made as the program makes it, past the splash
// screen. Frames are the application's own, KaApp::Frame, with the test's
// keys sent through the event pump from a scripted window, and 17 ms apart on
// the manual clock (switched on with the object unless the test holds it
// already). Shut down and deleted with the object.
class GameWindow {
public:
    GameWindow();
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    KaApp& App() { return *m_app; }
    // One frame in which exactly these keys are down.
    void Frame(std::initializer_list<KeKey> down = {});
    // A frame with the key up, one with it down, one with it up again.
    void Press(KeKey key);
    // Frames until condition holds; false after a bounded wait.
    bool FramesUntil(const std::function<bool()>& condition);
    // The back buffer as a picture in build/OnlineFrames/.
    void WriteFrame(const std::string& name) const;

private:
    std::optional<testenv::ManualClock> m_clock;
    KaApp* m_app;
};

} // namespace testgame
