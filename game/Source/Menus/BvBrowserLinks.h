#pragma once

#include "Core/BvOnlineView.h"

#include <cstdint>
#include <string>

// The level browser's calls into its other neighbours, one line each: the
// level editor's end of a copy-pick, the tour editor, the highscores screen
// and the web service's requests. The running game's answer is
// BvGameBrowserLinks, which the top hands the browser of its front end; tests
// put a recording holder in its place. As it stands (what every browser
// starts with), each does what it does without those neighbours: nothing, or
// none.
class BvBrowserLinks {
public:
    BvBrowserLinks() = default;
    BvBrowserLinks(const BvBrowserLinks&) = delete;
    BvBrowserLinks& operator=(const BvBrowserLinks&) = delete;
    virtual ~BvBrowserLinks() = default;

    // The level editor's end of a copy-pick, and whether it is there to edit.
    virtual void PasteCopiedMap() {}
    virtual void RestoreBackupMap() {}
    virtual bool EditorExists() const { return false; }
    // The tour editor on the current tour; the highscores screen on the
    // current level, opened from the browser in that mode and view.
    virtual void OpenTourEditor() {}
    virtual void OpenHighscores(bool /*sharedMode*/, BvOnlineView /*view*/) {}
    // The web service's requests, through the application's client.
    virtual void RequestMaps(int32_t /*userId*/) {}
    // The level loaded in the environment, posted to the player's uploads.
    virtual void UploadCurrentLevel() {}
    virtual void DeleteSharedMap(int32_t /*mapNumber*/) {}
    virtual void SwapSharedMap(int32_t /*mapNumber*/, bool /*forward*/, bool /*far*/) {}
    virtual std::string Username() const { return {}; }
};
