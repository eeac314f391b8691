/*
 * Passes the level browser's calls on to the objects in m_objects and keeps no other state. The
 * pointers there may be null and are tested on every call, while the menu manager is a reference
 * and needs no test. The calls that open a screen prepare it before they make it current.
 */
#include "Menus/BvGameBrowserLinks.h"

#include "Core/BvScreenId.h"
#include "Editor/BvLevelEditor.h"
#include "Gameplay/BvHighscoresManager.h"
#include "Gameplay/OvGameplayManager.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvTourEditor.h"
#include "Web/BvNetworkManager.h"

// ---- The level editor

void BvGameBrowserLinks::PasteCopiedMap()
{
    if (m_objects.editor != nullptr) {
        m_objects.editor->PasteCopiedMap();
    }
}

void BvGameBrowserLinks::RestoreBackupMap()
{
    if (m_objects.editor != nullptr) {
        m_objects.editor->RestoreBackupMap();
    }
}

bool BvGameBrowserLinks::EditorExists() const
{
    // The browser asks this when it builds its action menu, and disables its edit and new items on
    // false.
    return m_objects.editor != nullptr;
}

// ---- The front end's screens

void BvGameBrowserLinks::OpenTourEditor()
{
    m_objects.menus.TourEditor()->RefreshWidgets();
    m_objects.menus.SetCurrentScreen(BvScreenTourEditor);
}

// The current level's best times, which RefreshPreviews has loaded (from the
// cache in BvOnlineViewSharedMaps); its back returns to the view it was opened from.
void BvGameBrowserLinks::OpenHighscores(bool sharedMode, BvOnlineView view)
{
    BvHighscoresManager* scores = m_objects.highscores;
    // Returns before the screen changes, so the browser stays current.
    if (scores == nullptr) {
        return;
    }
    scores->UpdateTitle();
    scores->SetOpenedFromSharedView(sharedMode, view);
    // Without a gameplay manager the table is not refilled, but the screen still opens.
    if (const OvGameplayManager* gameplay = m_objects.gameplay) {
        scores->FillTable(gameplay->GetScoreTable(), gameplay->LastRank(), gameplay->FinalTime());
    }
    m_objects.menus.SetCurrentScreen(BvScreenHighscores);
}

// ---- The web service

void BvGameBrowserLinks::RequestMaps(int32_t userId)
{
    if (m_objects.web != nullptr) {
        m_objects.web->RequestMaps(userId);
    }
}

void BvGameBrowserLinks::UploadCurrentLevel()
{
    if (m_objects.web != nullptr) {
        m_objects.web->PostCurrentLevel();
    }
}

void BvGameBrowserLinks::DeleteSharedMap(int32_t mapNumber)
{
    if (m_objects.web != nullptr) {
        m_objects.web->DeleteMap(mapNumber);
    }
}

void BvGameBrowserLinks::SwapSharedMap(int32_t mapNumber, bool forward, bool far)
{
    if (m_objects.web == nullptr) {
        return;
    }
    // The direction picks the call; far is passed on unchanged either way.
    if (forward) {
        m_objects.web->SwapMapForward(mapNumber, far);
    } else {
        m_objects.web->SwapMapBackward(mapNumber, far);
    }
}

std::string BvGameBrowserLinks::Username() const
{
    // Without a web client the name is empty, and so is the title the browser makes from it.
    return m_objects.web != nullptr ? m_objects.web->GetUsername() : std::string();
}
