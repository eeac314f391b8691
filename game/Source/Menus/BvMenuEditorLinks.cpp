#include "Menus/BvMenuEditorLinks.h"

#include "Core/BvGameLinks.h"
#include "Core/KaAppCommander.h"
#include "Menus/BvLevelBrowser.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvUiContainer.h"

namespace {
// The menu manager makes the browser with itself, so it is there whenever the editor runs.
BvLevelBrowser& LevelBrowser()
{
    return *TheMenuManager()->LevelBrowser();
}
} // namespace

void BvMenuEditorLinks::SetBrowserBusy(bool busy)
{
    LevelBrowser().SetBusy(busy);
}

void BvMenuEditorLinks::BrowserSelectTour(int32_t tour)
{
    LevelBrowser().SetTourIndex(tour);
    LevelBrowser().SelectTour();
}

void BvMenuEditorLinks::BrowserRefreshPreviews(int32_t level)
{
    LevelBrowser().SetLevelIndex(level);
    LevelBrowser().RefreshPreviews();
}

void BvMenuEditorLinks::RefreshBrowserCaption()
{
    const BvMenuManager* menus = TheMenuManager();
    if (menus != nullptr && menus->LevelBrowser() != nullptr) {
        menus->LevelBrowser()->RefreshCaption();
    }
}
