#pragma once

#include "Core/BvActionMenu.h"
#include "Core/BvLine.h"
#include "Core/BvOnlineView.h"
#include "Core/BvScreenId.h"
#include "Gameplay/BvResultsManager.h"

#include <cstdint>
#include <memory>

class KeButton;
class KeForm;
class KeText;
class KeTextInput;
class KeTextStyle;

// A level's ten best times: after a finished race (BvAppStateResults) with the name
// entry of a new record and the ways on (back, retry, next level, or the
// party's standings), and from the level browser (BvAppStateMenus) with a back button.
class BvHighscoresManager : public BvResultsManager {
public:
    static constexpr const char* kNameInput = "ipt_name";

    BvHighscoresManager(BvGameLinks& game, std::unique_ptr<BvResultsLinks> links, const BvMenuDevices& devices);
    BvHighscoresManager(const BvHighscoresManager&) = delete;
    BvHighscoresManager& operator=(const BvHighscoresManager&) = delete;
    ~BvHighscoresManager() override;

    // Draw and input, once a frame: the table, the row of this state and
    // mode, the popup first when it is open, then the new-record box.
    void Run() override;
    // A fresh game on the current level, racing with the glide in and the countdown.
    void Retry();
    // Enabled only while the tour has a next level that is unlocked; a
    // disabled button gives up the selection.
    void UpdateNextLevelButton();
    // The notice that the new time could not be written into the score file.
    void TellTimeNotKept() const;

    bool NameEntryActive() const { return m_nameEntryActive; }
    // The race screen opens the entry for the place the new time takes.
    void OpenNameEntry(int32_t place)
    {
        m_place = place;
        m_nameEntryActive = true;
    }
    int32_t Place() const { return m_place; }
    bool OpenedFromSharedView() const { return m_openedFromSharedView; }
    // Opened by the level browser inside the online menu, in its BvOnlineViewSharedMaps
    // (shared levels) or 4 (levels to upload): back returns to that view.
    void SetOpenedFromSharedView(bool shared, BvOnlineView view = BvOnlineViewSharedMaps)
    {
        m_openedFromSharedView = shared;
        m_sharedView = view;
    }

    BvActionMenu& BackRow() { return *m_backRow; }
    BvActionMenu& ResultRow() { return *m_resultRow; }
    BvActionMenu& PartyRow() { return *m_partyRow; }
    KeButton* NextLevelButton() const { return m_nextLevelButton; }
    KeTextInput& NameInput() const { return *m_nameInput; }

private:
    void Init();
    std::unique_ptr<BvActionMenu> MakeRow(const KeButtonStyle* style, bool horizontal,
                                          std::initializer_list<BvLine> lines);
    BvActionMenu& ActiveRow();
    void DrawNameEntry() const;
    void HandleInput();
    void HandleNameEntry();
    bool HandleResultInput();
    void HandleBrowserInput();
    void LeaveToMenus(BvScreenId screen);
    bool ConfirmPressed() const;

    bool m_nameEntryActive = false;
    int32_t m_place = 0;
    std::unique_ptr<BvActionMenu> m_backRow;
    std::unique_ptr<BvActionMenu> m_resultRow;
    std::unique_ptr<BvActionMenu> m_partyRow;
    std::unique_ptr<KeText> m_prompt;
    std::unique_ptr<KeTextStyle> m_nameStyle;
    std::unique_ptr<KeForm> m_form;
    std::unique_ptr<KeTextInput> m_nameInput;
    std::unique_ptr<KeButtonStyle> m_wideButtonStyle;
    KeButton* m_nextLevelButton = nullptr;
    bool m_openedFromSharedView = false;
    BvOnlineView m_sharedView = BvOnlineViewSharedMaps;
};
