#pragma once

#include "Core/BvAppState.h"
#include "Core/BvHeld.h"
#include "EngineTop/KeApp.h"

#include <cstdint>
#include <memory>

class BvCoordinator;
class BvNetworkManager;

// The game's application: creates the coordinator and the web-service client,
// runs one frame of the game per call and tears both down. The floors below
// the top see its state, its engine services and its frame time only as the
// coordinator's services (BvGameLinks).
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
    // The client is the application's own, not a test's.
    bool OwnsWebClient() const { return m_webClient.Owns(); }
    // In place of the application's own, which is freed; the test's, which
    // the application only forgets (none lends nothing).
    void SetWebClientForTests(BvNetworkManager* client);

private:
    std::unique_ptr<BvCoordinator> m_coordinator;
    BvHeld<BvNetworkManager> m_webClient;
    BvAppState m_appState = BvAppStateNone;
    BvAppState m_previousAppState = BvAppStateNone;
    bool m_appStateChanged = false;
};
