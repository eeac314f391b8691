#pragma once

#include "Editor/BvEditorLinks.h"

class BvLevelBrowser;

// The level editor's links as the menus answer them: the level browser of
// the front end, which the coordinator hands to every editor it makes (again
// whenever the front end is replaced).
class BvMenuEditorLinks : public BvEditorLinks {
public:
    explicit BvMenuEditorLinks(BvLevelBrowser& browser) : m_browser(browser) {}

    void SetBrowserBusy(bool busy) override;
    void BrowserSelectTour(int32_t tour) override;
    void BrowserRefreshPreviews(int32_t level) override;
    void RefreshBrowserCaption() override;

private:
    // The menu manager's; not owned.
    BvLevelBrowser& m_browser;
};
