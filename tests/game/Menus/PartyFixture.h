#pragma once

#include "Core/BvLine.h"
#include "LevelBrowserFixture.h"
#include "Menus/BvPartyMapSizeScreen.h"
#include "Menus/BvPartyMenu.h"
#include "Menus/BvPartyPlayersScreen.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace partytest {

// The front end of the level browser's tests with three character pictures,
// seeded random numbers and the party opened from the main menu's button.
class PartyFixture : public browsertest::LevelBrowserFixture {
protected:
    PartyFixture();

    // The party's tours are raceable unless a level's cells are given.
    void WriteTours(const std::vector<browsertest::TourSpec>& tours)
    {
        LevelBrowserFixture::WriteTours(browsertest::Raceable(tours));
    }
    BvPartyMenu& Party() { return Menus().PartyMenu(); }
    BvPartyPlayersScreen& PlayersScreen() { return *Party().PlayersScreen(); }
    BvPartyMapSizeScreen& MapSizes() { return *Party().MapSizeScreen(); }

    // The main menu's party button chosen, then the party menu's first frame.
    void OpenParty();
    // Each letter (a to z) pressed in a frame of its own.
    void Type(const std::string& text);
    void Key(KeKey key) { PressAndRun({static_cast<int>(key)}); }
    // A left click at (x, y): the pointer moves in and there first, then clicks.
    void ClickAt(int x, int y);
    // The labels of a row of buttons, as translation lines.
    std::vector<BvLine> Labels(const BvActionMenu& row);
    std::string SelectedLabel(const BvActionMenu& row) const;
    // The players' names in turn order.
    std::vector<std::string> Names();
    // Players typed in, one entry each, with add between them.
    void EnterPlayers(std::initializer_list<const char*> names);
    // From the player list through start to the mode choice.
    void StartWith(std::initializer_list<const char*> names);
    // The button of that line chosen by the keys: its row made active, it
    // selected, and Return pressed.
    void Choose(BvActionMenu& row, BvLine line);
};

} // namespace partytest
