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
    m_webClient.Own(std::make_unique<BvNetworkManager>());
    m_webClient->SetLinks(std::make_unique<BvScreenWebLinks>());
}

void KaApp::SetWebClientForTests(BvNetworkManager* client)
{
    m_webClient.Lend(client);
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

void KaApp::RunCoordinatorFrame()
{
    if (m_coordinator) {
        m_coordinator->Frame();
    }
}

void KaApp::PollWebClient()
{
    if (m_webClient.Get() != nullptr) {
        m_webClient->Poll();
    }
}
