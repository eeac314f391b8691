#include "Top/KaApp.h"

#include "Input/KeInput.h"
#include "Menus/BvUpdateDownload.h"
#include "Screen/KeScreen.h"
#include "Top/BvCoordinator.h"
#include "Web/BvNetworkManager.h"

#include <memory>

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
    m_coordinator = std::make_unique<BvCoordinator>(this);
    BvUpdateDownload::RemoveLeftovers();
    // Its constructor starts connecting to the web service at once.
    m_webClient.Own(std::make_unique<BvNetworkManager>(*m_coordinator));
    m_coordinator->HandLinks();
}

void KaApp::SetWebClientForTests(BvNetworkManager* client)
{
    m_webClient.Lend(client);
    if (m_coordinator) {
        m_coordinator->HandLinks();
    }
}

// Runs once, however often it is called; the engine's own shut-down follows
// when the application is deleted.
void KaApp::Shutdown()
{
    m_coordinator.reset();
    // Its own client is stopped, then freed; a test's is only forgotten.
    if (const std::unique_ptr<BvNetworkManager> own = m_webClient.Release()) {
        own->Stop();
    }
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
    if (m_webClient.Get() != nullptr) {
        m_webClient->Poll();
    }
}

void KaApp::SetAppState(BvAppState state)
{
    m_previousAppState = m_appState;
    m_appStateChanged = state != m_appState;
    m_appState = state;
}
