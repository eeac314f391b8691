#pragma once

#include "Input/KeKey.h"

#include <functional>
#include <initializer_list>
#include <string>

class KaApp;

namespace testgame {

// The real game in its window, made as the program makes it, past the splash
// screen. Frames are the application's own, with the test's keys in place of
// the window's events, and the web client polled after each as the frame hook
// does. Shut down and deleted with the object.
class GameWindow {
public:
    GameWindow();
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    KaApp& App() { return *m_app; }
    // One frame with these keys down.
    void Frame(std::initializer_list<KeKey> down = {});
    // A frame with the key up, one with it down, one with it up again.
    void Press(KeKey key);
    // Frames until condition holds; false after a bounded wait.
    bool FramesUntil(const std::function<bool()>& condition);
    // The back buffer as a picture in build/OnlineFrames/.
    void WriteFrame(const std::string& name) const;

private:
    KaApp* m_app;
};

} // namespace testgame
