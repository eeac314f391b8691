#pragma once

#include "Menus/BvBrowserLinks.h"

// The running game's answer to the level browser's calls: the coordinator's
// level editor, the front end's tour editor and highscores screen, and the
// application's web client; each does nothing (or answers none) while its
// object does not exist.
class BvGameBrowserLinks : public BvBrowserLinks {
public:
    void PasteCopiedMap() override;
    void RestoreBackupMap() override;
    bool EditorExists() const override;
    void OpenTourEditor() override;
    void OpenHighscores(bool sharedMode, BvOnlineView view) override;
    void RequestMaps(int32_t userId) override;
    void DeleteSharedMap(int32_t mapNumber) override;
    void SwapSharedMap(int32_t mapNumber, bool forward, bool far) override;
    std::string Username() const override;
};
