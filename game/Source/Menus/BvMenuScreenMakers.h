#pragma once

#include "Menus/BvScreenMakers.h"

// The menus' own screens as a menu manager makes them: the maker of each of
// their rows (the level browser, the tour editor, the party menu and its
// standings, character select, the options and the credits). The rows of
// the screens above the menus take the makers handed to the manager.
BvScreenMakers MenuScreenMakers();
