#pragma once

#include "Editor/BvEditorLinks.h"

// The level editor's links as the menus answer them: the level browser of
// the running game's menu manager.
class BvMenuEditorLinks : public BvEditorLinks {
public:
    void SetBrowserBusy(bool busy) override;
    void BrowserSelectTour(int32_t tour) override;
    void BrowserRefreshPreviews(int32_t level) override;
    void RefreshBrowserCaption() override;
};
