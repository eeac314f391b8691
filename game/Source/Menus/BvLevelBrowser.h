#pragma once

#include "Menus/BvMenuDevices.h"

// The level browser of the tours. Beside its screen it holds the two
// launchers through which the menus (and the coordinator, for restarts and
// for the way back into the editor) enter a race or the level editor.
class BvLevelBrowser {
public:
    explicit BvLevelBrowser(const BvMenuDevices& devices);
    BvLevelBrowser(const BvLevelBrowser&) = delete;
    BvLevelBrowser& operator=(const BvLevelBrowser&) = delete;
    ~BvLevelBrowser() = default;

    // One frame of the screen.
    void Run();
    // A race in the current game mode, on a fresh gameplay manager; replay
    // races the same level (or the same party list) again. False only when a
    // party finds no levels to race; the state is the race's even then.
    bool StartSession(bool replay);
    // The level editor on the environment's current level.
    static void OpenEditor();

private:
    void StartRandomLevel(bool replay);

    BvMenuDevices m_devices;
};
