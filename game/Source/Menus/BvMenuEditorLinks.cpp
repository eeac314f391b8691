/*
 * Passes the editor's calls on to the level browser, storing a given tour or level index first
 * because the refresh that follows reads it.
 */
#include "Menus/BvMenuEditorLinks.h"

#include "Menus/BvLevelBrowser.h"

void BvMenuEditorLinks::SetBrowserBusy(bool busy)
{
    m_browser.SetBusy(busy);
}

void BvMenuEditorLinks::BrowserSelectTour(int32_t tour)
{
    m_browser.SetTourIndex(tour);
    m_browser.SelectTour();
}

void BvMenuEditorLinks::BrowserRefreshPreviews(int32_t level)
{
    m_browser.SetLevelIndex(level);
    m_browser.RefreshPreviews();
}

void BvMenuEditorLinks::RefreshBrowserCaption()
{
    m_browser.RefreshCaption();
}
