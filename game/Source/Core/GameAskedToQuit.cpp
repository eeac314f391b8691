/*
 * Asks the published game's application for its quit request, and the platform's quit signal when
 * there is no game or no application.
 */
#include "Core/GameAskedToQuit.h"

#include "Core/BvGameLinks.h"
#include "Core/KaApp.h"
#include "Core/KaAppCommander.h"
#include "Platform/QuitSignals.h"

bool GameAskedToQuit()
{
    const BvGameLinks* game = KaAppCommander::PublishedGame();
    KaApp* app = game != nullptr ? game->App() : nullptr;
    return app != nullptr ? app->IsQuitRequestedNow() : platform::QuitSignalReceived();
}
