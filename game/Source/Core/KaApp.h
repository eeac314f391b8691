#pragma once

#include "Core/BvAppState.h"
#include "Core/BvHeld.h"
#include "EngineTop/KeApp.h"

#include <cstdint>
#include <memory>

class BvCoordinator;
class BvNetworkManager;

// The game's application: creates the coordinator and the web-service client,
// runs one frame of the game per call and tears both down.
class KaApp : public KeApp {
public:
    KaApp();
    ~KaApp() override;

    void Create() override;
    void Frame() override;
    void Shutdown() override;

    // The one rule by which the application state changes.
    void SetAppState(BvAppState state);

    BvAppState AppState() const { return m_appState; }
    BvAppState PreviousAppState() const { return m_previousAppState; }
    bool AppStateChanged() const { return m_appStateChanged; }

    BvCoordinator* Coordinator() const { return m_coordinator.get(); }
    BvNetworkManager* WebClient() const { return m_webClient.Get(); }
    // In place of the application's own, which is freed; the test's, which
    // the application only forgets (none lends nothing).
    void SetWebClientForTests(BvNetworkManager* client);

private:
    // The game's side of the frame, in Top/KaAppGame.cpp with the making
    // and the freeing of what they run, so that this file needs no floor above.
    void RunCoordinatorFrame();
    void PollWebClient();

    // Made and freed (with the constructor, where its type is known) in Top/KaAppGame.cpp.
    std::unique_ptr<BvCoordinator> m_coordinator;
    BvHeld<BvNetworkManager> m_webClient;
    BvAppState m_appState = BvAppStateNone;
    BvAppState m_previousAppState = BvAppStateNone;
    bool m_appStateChanged = false;
};
