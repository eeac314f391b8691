#pragma once

#include "Core/BvActionMenu.h"
#include "Core/BvMenuDevices.h"
#include "Core/BvOnlineView.h"
#include "Core/BvScreenPointer.h"
#include "Online/BvUserListEntry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BvMenuManager;
class KeButtonStyle;
class KeSurface;
class KeText;
class KeTextStyle;
struct KeTextOptions;

// The users who share levels, 17 to a page, each with the number of levels
// they share; choosing one asks the web service for that user's levels. The
// body shows the rows, a waiting row while a list or a download is awaited,
// or the refusal after a failed list reply. The selection is a row of the
// page, or the button row along the bottom once the row reaches the number
// of rows on the page.
//
// The online menu has two of these screens (BvOnlineViewUserList and
// BvOnlineViewAltUserList): the second is
// this one with the policy below, has no upload button and only requests a
// user's levels; the replies always fill the first. Main thread only; the
// list reply arrives in the web client's update after the frame has drawn.
class BvUserListScreen {
public:
    static constexpr int32_t kRowsPerPage = 17;

    // What sets the two user lists apart.
    struct Policy {
        BvOnlineView view = BvOnlineViewUserList;
        bool uploadButton = true;
        bool mixedCase = true;
        // The outer selection frame's top above the row and its height; the
        // inner one lies a pixel inside.
        int32_t frameRise = 3;
        int32_t frameHeight = 23;
        // Choosing a user empties that user's cache folder first.
        bool clearsCache = true;
    };

    // The menu manager that runs the online menu this list belongs to.
    BvUserListScreen(BvMenuManager& menus, const BvMenuDevices& devices);
    BvUserListScreen(BvMenuManager& menus, const BvMenuDevices& devices, const Policy& policy);
    BvUserListScreen(const BvUserListScreen&) = delete;
    BvUserListScreen& operator=(const BvUserListScreen&) = delete;
    ~BvUserListScreen();

    void Init();
    // Once a frame in the screen's view: draws, then HandleInput. Nothing
    // while ShowUi is off.
    void Run();
    // Run's picture alone, over what the surface holds: also the picture of
    // the download that holds the frame, which takes no input.
    void DrawScreen(KeSurface& target);
    void HandleInput();
    // Empties the list and requests it anew; page and row stay until the reply.
    void Refresh();
    // The MAPUSERLIST payload: the list, its pages and a selection in range,
    // or the refusal shown (page and row kept).
    void OnUserList(const std::string& payload);
    // The list request got no reply: shown as a failed list reply.
    void OnUserListUnanswered();
    // Empties the selected user's cache folder and requests the user's
    // levels; jumpToMine first selects the logged-in player's row, and
    // without one (the player shares nothing) shows the player's levels as
    // none, the selection kept. Nothing without an entry at the selection.
    void SelectUser(bool jumpToMine);
    // An upload of that user's was taken: one level more on the user's row,
    // or a new row at the end for a user the list did not hold yet, so that
    // the player's own levels can be chosen before the list is asked again.
    void NoteUploadedLevel(int32_t userId, const std::string& name);
    // A level of that user's was deleted on the service: one level less on the user's row.
    void NoteDeletedLevel(int32_t userId);
    // The selected entry's user id; -1 when no entry is selected.
    int32_t SelectedUserId() const;
    // The level browser on the player's own levels, to choose one to upload.
    void OpenUploadView();
    bool HitPreviousPage(bool mouseMode, float x, float y) const;
    bool HitNextPage(bool mouseMode, float x, float y) const;
    // The REQUESTMAPS payload after its status: the levels of the user the
    // request asked for, downloaded and shown in the level browser.
    void OnMapList(int32_t userId, const std::string& payload);
    // The level browser on no shared levels, as the player's own list when
    // the player shares none.
    void ShowNoOwnLevels();

    // The entry at the selection; none when there is none.
    BvUserListEntry* SelectedEntry();
    // Entries on the current page (R).
    int32_t RowsOnPage() const;

    // Whoever changes the entries through here has the rows rendered anew.
    std::vector<BvUserListEntry>& Entries()
    {
        ++m_generation;
        return m_entries;
    }
    const std::vector<BvUserListEntry>& Entries() const { return m_entries; }
    BvActionMenu& Menu() { return m_menu; }
    bool Error() const { return m_error; }
    bool Waiting() const { return m_waiting; }
    bool Downloading() const { return m_downloading; }
    const std::string& DownloadError() const { return m_downloadError; }
    int32_t Row() const { return m_row; }
    int32_t Page() const { return m_page; }
    int32_t PageCount() const { return m_pageCount; }
    int32_t LastPageRows() const { return m_lastPageRows; }
    void Select(int32_t page, int32_t row)
    {
        m_page = page;
        m_row = row;
    }

private:
    // The page count and the last page's rows for the entries, the selection
    // brought into range.
    void CountPages();
    std::optional<size_t> SelectedIndex() const;
    void BuildMenu();
    void DrawLabels(KeSurface& target) const;
    void DrawBody(KeSurface& target);
    // A line of text in the middle of the body, in place of the rows.
    void DrawNotice(KeSurface& target, uint32_t colour, const std::string& text) const;
    void DrawRows(KeSurface& target);
    void RenderRows(int32_t width);
    void PlaceShadowed(uint32_t colour, int32_t x, int32_t y, const KeTextOptions& options, const std::string& text);
    // A label's text as its case allows it to be drawn.
    std::string Drawable(const std::string& text) const;
    void DrawPageArrows(KeSurface& target);
    void DrawShadowed(KeSurface& target, uint32_t colour, int32_t x, int32_t y, const KeTextOptions& options,
                      const std::string& text) const;
    bool HandleKeys(int32_t rows);
    bool TurnPageByKeys();
    void HandleMouse(int32_t rows);
    void Choose();
    bool ArrowKeyHeld(bool next) const;

    Policy m_policy;
    BvMenuManager& m_menus;
    BvMenuDevices m_devices;
    BvActionMenu m_menu;
    std::unique_ptr<KeTextStyle> m_buttonTextStyle;
    std::unique_ptr<KeButtonStyle> m_buttonStyle;
    std::unique_ptr<KeText> m_titleText;
    std::unique_ptr<KeText> m_subtitleText;
    BvScreenPointer m_pointer;
    std::vector<BvUserListEntry> m_entries;
    bool m_error = false;
    bool m_waiting = false;
    bool m_downloading = false;
    uint64_t m_requestClock = 0;
    int32_t m_row = 0;
    std::string m_downloadError;
    int32_t m_page = 0;
    int32_t m_pageCount = 0;
    int32_t m_lastPageRows = 0;

    // The labels of the current page's rows, rendered once per page and list
    // and blitted where DrawTextEx would draw them: a frame stays cheap.
    struct PlacedText {
        std::unique_ptr<KeText> text;
        int32_t left = 0;
        int32_t top = 0;
    };
    std::vector<PlacedText> m_rowTexts;
    uint64_t m_generation = 0;
    uint64_t m_rowTextsGeneration = ~uint64_t{0};
    int32_t m_rowTextsPage = -1;
};
