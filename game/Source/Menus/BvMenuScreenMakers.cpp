/*
 * Pairs screen ids with the functions that build their screens, so that the menu manager can make
 * a screen knowing only its id. Every maker takes the manager and its devices and hands ownership
 * of the new screen to the caller.
 */
#include "Menus/BvMenuScreenMakers.h"

#include "Gameplay/BvPartyResultsManager.h"
#include "Menus/BvCharacterSelectScreen.h"
#include "Menus/BvCreditsScreen.h"
#include "Menus/BvLevelBrowser.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvMenuResultsLinks.h"
#include "Menus/BvOptionsScreen.h"
#include "Menus/BvPartyMenu.h"
#include "Menus/BvTourEditor.h"

namespace {

// For the screens that build their widgets in their own initialisation.
template <typename Screen>
std::unique_ptr<BvMenuScreen> MakeInitialised(BvMenuManager& owner, const BvMenuDevices& devices)
{
    auto screen = std::make_unique<Screen>(&owner, devices);
    // Called on the concrete type before the pointer is returned as a BvMenuScreen, so the widgets
    // exist by the time the manager gets the screen.
    screen->Init();
    return screen;
}

// The standings hear of the party, and lead on, through this menu manager.
std::unique_ptr<BvMenuScreen> MakePartyResults(BvMenuManager& owner, const BvMenuDevices& devices)
{
    // The standings take ownership of their links object, which itself only refers to the manager.
    return std::make_unique<BvPartyResultsManager>(owner.RunningGame(), std::make_unique<BvMenuResultsLinks>(owner),
                                                   devices);
}

std::unique_ptr<BvMenuScreen> MakeParty(BvMenuManager& owner, const BvMenuDevices& devices)
{
    return std::make_unique<BvPartyMenu>(owner.RunningGame(), &owner, devices);
}

std::unique_ptr<BvMenuScreen> MakeLevelBrowser(BvMenuManager& owner, const BvMenuDevices& devices)
{
    // The browser borrows the online links, so they must be set before this runs and outlive it.
    return std::make_unique<BvLevelBrowser>(devices, owner, owner.OnlineLinks());
}

} // namespace

BvScreenMakers MenuScreenMakers()
{
    // An id without a maker here or among those handed in gets no object made for it.
    return {.rows = {{BvScreenLevelBrowser, &MakeLevelBrowser},
                     {BvScreenTourEditor, &MakeInitialised<BvTourEditor>},
                     {BvScreenParty, &MakeParty},
                     {BvScreenPartyResults, &MakePartyResults},
                     {BvScreenCharacterSelect, &MakeInitialised<BvCharacterSelectScreen>},
                     {BvScreenOptions, &MakeScreen<BvOptionsScreen>},
                     {BvScreenCredits, &MakeCreditsScreen}}};
}
