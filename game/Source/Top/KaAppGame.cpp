// The application's hooks that make, run and free the game's objects: the
// top floor's half of KaApp.

#include "Core/KaApp.h"

#include "Menus/BvUpdateDownload.h"
#include "Online/BvScreenWebLinks.h"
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
    m_webClient = new BvNetworkManager();
    m_webClient->SetLinks(std::make_unique<BvScreenWebLinks>());
}

// Runs once, however often it is called; the engine's own shut-down follows
// when the application is deleted.
void KaApp::Shutdown()
{
    m_coordinator.reset();
    if (m_webClient) {
        m_webClient->Stop();
        delete m_webClient;
        m_webClient = nullptr;
    }
}

void KaApp::RunCoordinatorFrame()
{
    if (m_coordinator) {
        m_coordinator->Frame();
    }
}

void KaApp::PollWebClient()
{
    if (m_webClient) {
        m_webClient->Poll();
    }
}
