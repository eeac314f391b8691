#pragma once

#include <cstdint>

// The level editor's calls into the level browser, one line each: the editor
// sits a floor below the menus, so the menus implement these and the
// coordinator hands them to every editor it makes, and tests put a recording
// holder in their place. As it stands, each does what it does without a
// front end: nothing.
class BvEditorLinks {
public:
    BvEditorLinks() = default;
    BvEditorLinks(const BvEditorLinks&) = delete;
    BvEditorLinks& operator=(const BvEditorLinks&) = delete;
    virtual ~BvEditorLinks() = default;

    // The level browser's copy mode.
    virtual void SetBrowserBusy(bool /*busy*/) {}
    // The level browser's tour, then its level: the level ends up loaded in
    // the environment from its file.
    virtual void BrowserSelectTour(int32_t /*tour*/) {}
    virtual void BrowserRefreshPreviews(int32_t /*level*/) {}
    // The level browser's caption of the loaded level.
    virtual void RefreshBrowserCaption() {}
};
