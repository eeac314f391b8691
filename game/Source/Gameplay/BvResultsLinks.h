#pragma once

#include <cstdint>

class BvMenuManager;

// The results screens' calls into the front end, one line each, so that
// tests put a recording holder in their place. Without a menu manager
// (before the front end is made) each does nothing.
class BvResultsLinks {
public:
    explicit BvResultsLinks(BvMenuManager* menus) : m_menus(menus) {}
    BvResultsLinks(const BvResultsLinks&) = delete;
    BvResultsLinks& operator=(const BvResultsLinks&) = delete;
    virtual ~BvResultsLinks() = default;

    virtual void SetScreen(int32_t screen);
    // The level browser forgets its mouse, and steps to its next level.
    virtual void ResetBrowserMouse();
    virtual void NextLevel();
    // The browser was showing the online menu's shared levels.
    virtual bool IsSharedMode() const;
    // The online menu's view.
    virtual void SetOnlineView(int32_t view);

private:
    BvMenuManager* m_menus;
};
