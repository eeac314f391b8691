#include "Core/KaApp.h"

#include "Core/BvCoordinator.h"
#include "Input/KeInput.h"
#include "Menus/BvUpdateDownload.h"
#include "Online/BvNetworkManager.h"
#include "Screen/KeScreen.h"

KaApp::KaApp()
{
    SetWindowSize(640, 640);
    SetPreloadFolders({"Assets", "Audio"});
}

// The game's objects go before the engine's services that they use.
KaApp::~KaApp()
{
    KaApp::Shutdown();
}

void KaApp::Create()
{
    // Its constructor brings the whole game up.
    m_coordinator = new BvCoordinator(this);
    BvUpdateDownload::RemoveLeftovers();
    // Its constructor starts connecting to the web service at once.
    m_webClient = new BvNetworkManager();
}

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
    if (m_coordinator) {
        m_coordinator->Frame();
    }
    m_appStateChanged = false;
    if (Input()) {
        Input()->EndFrame();
    }
    if (Screen()) {
        Screen()->Present(FrameTime());
    }
    if (m_webClient) {
        m_webClient->Poll();
    }
}

// Runs once, however often it is called; the engine's own shut-down follows
// when the application is deleted.
void KaApp::Shutdown()
{
    delete m_coordinator;
    m_coordinator = nullptr;
    if (m_webClient) {
        m_webClient->Stop();
        delete m_webClient;
        m_webClient = nullptr;
    }
}

void KaApp::SetAppState(BvAppState state)
{
    m_previousAppState = m_appState;
    m_appStateChanged = state != m_appState;
    m_appState = state;
}
