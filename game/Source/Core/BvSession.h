#pragma once

#include "Audio/KeVoice.h"
#include "Core/BvGameMode.h"
#include "Core/BvPartyMode.h"

#include <cstdint>
#include <string>

// What the game's floors share of the player's run: what is being played, the
// music that plays, and the web service's login. The coordinator holds the one
// value, and every floor reaches it through BvGameLinks::Session(), so that
// the links stay the game's services.
struct BvSession {
    // Set by the front end before any race, and by the race client.
    BvGameMode gameMode = BvGameModeNormal;
    // Which party game is played in BvGameModeParty; read and set by the
    // party screens and the race.
    BvPartyMode partyKind = BvPartyVersus;
    // Random-levels play: the levels finished in the current run, and the race
    // time (ms) carried from one level to the next.
    int32_t randomLevelsFinished = 0;
    int64_t carriedRaceTime = 0;
    // The voice of the menu or race music while it plays (0: none); the race
    // and the front end replace or stop it.
    KeVoiceHandle musicVoice = 0;
    // The login, kept by the web-service client's replies: the service's user
    // id (-1: none) and the text sent back with every later request.
    bool loggedIn = false;
    int32_t userId = -1;
    std::string session;

    // Logged out: no flag, user id -1, no session text held.
    void ClearLogin()
    {
        loggedIn = false;
        userId = -1;
        session.clear();
    }
};
