#include "Core/KaApp.h"

#include "Input/KeInput.h"
#include "Screen/KeScreen.h"

// One frame of the game, on the main thread:
//  1. frame time from SDL's tick counter;
//  2. input update (events, held and pressed keys, repeat, mouse);
//  3. GL colour and depth clear when the screen runs on OpenGL;
//  4. the screen marked as prepared for this frame;
//  5. the coordinator's frame (all drawing, game logic and hot keys);
//  6. the app-state-changed flag cleared;
//  7. this frame's presses and clicks cleared;
//  8. the screen's present (overlay and frame delay);
//  9. the web client polled: updated when connected, restarted 2 s after it stopped.
void KaApp::Frame()
{
    UpdateFrameTime();
    if (Input()) {
        Input()->Update();
    }
    if (Screen()) {
        // Steps 3 and 4: the OpenGL clear (OpenGL path only) and the prepared mark.
        Screen()->PrepareFrame();
    }
    RunCoordinatorFrame();
    m_appStateChanged = false;
    if (Input()) {
        Input()->EndFrame();
    }
    if (Screen()) {
        Screen()->Present(FrameTime());
    }
    PollWebClient();
}

void KaApp::SetAppState(BvAppState state)
{
    m_previousAppState = m_appState;
    m_appStateChanged = state != m_appState;
    m_appState = state;
}
