#pragma once

#include "Core/BvActionMenu.h"
#include "Core/BvMenuDevices.h"
#include "Core/BvMenuScreen.h"
#include "Core/BvOnlineView.h"
#include "Core/BvScreenPointer.h"
#include "Environment/CoreEnvironmentManager/BvBlockSize.h"
#include "Environment/CoreEnvironmentManager/BvTileCode.h"
#include "Environment/CoreEnvironmentManager/BvTileGrid.h"
#include "Gameplay/BvInputRecording.h"
#include "Gameplay/BvScoreEntry.h"
#include "Menus/BvBrowserLinks.h"
#include "Menus/BvOnlineViewLinks.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BvBestTimeText;
class BvGameLinks;
class BvMenuManager;
class KeButton;
class KeButtonStyle;
class KeSurface;
class KeText;
class KeTextStyle;
class OvEnvironmentManager;

// The level browser of the tours: a tour row (banner and arrows), a level row
// (the current level large, its neighbours small) and an action menu along
// the bottom. The online menu shows the same object for shared levels
// (BvOnlineViewSharedMaps) and for choosing a level to upload
// (BvOnlineViewUploadChoice); the level editor borrows
// it to pick a level to copy. Beside its screen it holds the two launchers
// through which the menus (and the coordinator, for restarts and for the way
// back into the editor) enter a race or the level editor. It reaches the
// online menu through the online links it borrows from its menu manager, its
// other neighbours through its BvBrowserLinks.
class BvLevelBrowser : public BvMenuScreen {
public:
    static constexpr int32_t kMaxLevels = 100;
    // A side preview: a level's tiles as small squares; size 0 for no level.
    struct Preview {
        BvTileGrid cells;
        int32_t size = 0;
    };

    // Run by menus, whose links into the online menu (or a test's) it borrows.
    BvLevelBrowser(const BvMenuDevices& devices, BvMenuManager& menus, BvOnlineViewLinks& online);
    BvLevelBrowser(const BvLevelBrowser&) = delete;
    BvLevelBrowser& operator=(const BvLevelBrowser&) = delete;
    virtual ~BvLevelBrowser();

    void Init();
    // One frame of the screen: it draws, then handles the input.
    void Run() override;
    void HandleInput();

    // A race in the current game mode, on a fresh gameplay manager; replay
    // races the same level (or the same party list) again. False only when a
    // party finds no levels to race; the state is the race's even then.
    bool StartSession(bool replay);
    // The level editor on the environment's current level.
    static void OpenEditor(BvGameLinks& game);

    // The online menu's view while it is the current screen, else BvOnlineViewNone.
    BvOnlineView OnlineView() const { return m_online.View(); }
    // The online menu's views BvOnlineViewSharedMaps and BvOnlineViewUploadChoice.
    bool IsSharedMode() const { return IsSharedMode(OnlineView()); }
    // Whether view is one of those two.
    static bool IsSharedMode(BvOnlineView view);

    void RefreshTitle();
    void RefreshHeading(bool byGameModeOnly);
    // The downloaded shared levels from the first, once the online menu
    // shows them.
    void OpenDownloadedMaps();
    void BuildActionMenu();

    // One step each; nothing at the end of a list.
    void NextLevel();
    void PreviousLevel();
    void NextTour();
    void PreviousTour();
    bool HitCentre(float x, float y, bool requireMouseMovement) const;

    // The browser's tour made the environment's, read again, at its first level.
    void SelectTour();
    // The neighbours into the side previews, then the current level into the
    // environment with its score file, caption, edit item and thumbnail.
    void RefreshPreviews();
    void RefreshCaption();
    // NEW as the current tour's flags stand now, after they changed (the tour
    // editor's save).
    void RefreshNewLevelItem();
    // The level editor's copy-pick mode on or off.
    void SetBusy(bool on);
    void ResetMouse();
    // The web service confirmed a change of the selected shared map.
    void OnMapDeleted();
    void MoveSharedMapForward(bool toEnd);
    void MoveSharedMapBackward(bool toFront);
    // The best-time line the score-file reader made; none shows none.
    void SetBestTimeText(std::unique_ptr<BvBestTimeText> texts);

    void PasteLevel(bool withScores);
    void DeleteCurrentLevel();
    void CopyLevel();
    void NewLevel();

    // The tour and level on show and the clipboard of the browser this one
    // replaces (a new front end for new settings): the environment still
    // shows that tour.
    void KeepRunOf(const BvLevelBrowser& old);

    // The running game's (BvGameBrowserLinks, which the top hands the browser
    // of its front end), or a test's.
    void SetLinks(std::unique_ptr<BvBrowserLinks> links) { m_links = std::move(links); }

    // Whether this frame's input used Ctrl+H itself (a paste, done or refused).
    bool UsedCtrlH() const { return m_usedCtrlH; }

    int32_t TourIndex() const { return m_tourIndex; }
    int32_t LevelIndex() const { return m_levelIndex; }
    void SetTourIndex(int32_t index) { m_tourIndex = index; }
    void SetLevelIndex(int32_t index) { m_levelIndex = index; }
    BvActionMenu& Menu() { return m_menu; }
    const Preview& SidePreview(int32_t i) const { return m_previews[static_cast<size_t>(i)]; }
    const KeSurface& CentrePreview() const { return *m_centrePreview; }
    const KeText* Caption() const { return m_caption.get(); }
    const KeText& Title() const { return *m_title; }
    const KeText& Heading() const { return *m_heading; }
    const BvBestTimeText* BestTime() const { return m_bestTime.get(); }
    bool TourRowFocused() const { return m_tourRowFocused; }
    bool CopyPick() const { return m_copyPick; }
    KeButton* EditItem() const { return m_editItem; }
    KeButton* NewLevelItem() const { return m_newLevelItem; }
    KeButton* ScoresItem() const { return m_scoresItem; }
    bool DeleteFailed() const { return m_deleteFailed; }

protected:
    // The level on show in BvOnlineViewSharedMaps copied with its data file into the
    // Downloads tour; false when nothing was saved.
    virtual bool SaveSharedMapToDownloads();
    // The level on show sent to the web service.
    virtual void UploadSelectedLevel();

private:
    enum class Row { Local, Mine, Other };

    void StartRandomLevel(bool replay);

    // Views.
    bool SharedView() const { return m_online.View() == BvOnlineViewSharedMaps; }
    bool MySharedLevels() const;
    Row LevelRowKind() const;
    int32_t LevelCount() const;
    void PlayClick() const;
    void Play(const char* sound) const;
    void ChooseItem();
    void Back();
    void ReturnToEditor();
    void ChooseLevel();
    void RequestDelete();
    // Appends a new level to the tour and shows it; false, with a notice,
    // when it could not be written.
    bool SaveNewLevel();
    void ToDownloadsTour();
    // The fixed tour named DOWNLOADS, or -1.
    int32_t DownloadsTour() const;
    // The level of that tour whose file holds the level id, or -1.
    int32_t LevelWithId(int32_t tour, const std::string& id) const;
    void ShowSavedNotice(bool saved) const;
    void SetTitle(const std::string& text, bool typedName);

    // Input.
    bool HandleKeys();
    bool HandleTourRow();
    bool HandleLevelRow();
    bool HandleLevelShift(bool left, bool far);
    void HandlePopup();
    bool HandleArrowClicks();
    void HandlePointer();
    void UpdateCursor();
    void MoveTour(bool up);

    // Drawing.
    void DrawFocusFrame() const;
    void DrawCentre() const;
    void DrawSpecials() const;
    void DrawLockOverlay() const;
    void DrawSidePreviews() const;
    void DrawArrows();
    void DrawCaptionAndBestTime() const;
    void PlayFocusSounds();

    // Previews.
    bool InList(int32_t index) const;
    // The level index names a level of the list in use (an empty tour has none).
    bool ShowsLevel() const { return InList(m_levelIndex); }
    void LoadSidePreview(int32_t index, Preview& preview);
    void LoadCurrentLevel();
    void RenderThumbnail();
    void RefreshLevelItems();
    void KeepSelectionEnabled();
    void ShowNoLevel();
    std::string SharedScorePath() const;
    OvEnvironmentManager& Environment() const;

    BvActionMenu m_menu;
    std::unique_ptr<KeTextStyle> m_textStyle;
    std::unique_ptr<KeButtonStyle> m_buttonStyle;
    int32_t m_tourIndex = 0;
    int32_t m_levelIndex = 0;
    std::unique_ptr<KeText> m_title;
    std::unique_ptr<KeText> m_heading;
    std::array<Preview, 2> m_previews{};
    std::unique_ptr<KeText> m_caption;
    std::unique_ptr<BvBestTimeText> m_bestTime;
    BvScreenPointer m_pointer;
    bool m_tourRowFocused = false;
    KeButton* m_editItem = nullptr;
    KeButton* m_newLevelItem = nullptr;
    KeButton* m_scoresItem = nullptr;
    bool m_deleteFailed = false;
    bool m_hovered = false;
    bool m_hoveredLastFrame = false;
    bool m_copyPick = false;
    bool m_usedCtrlH = false;
    // The level clipboard, kept whole when an options save makes the browser anew.
    struct LevelClip {
        BvTileGrid cells;
        int32_t blockSize = kBigBlockSize;
        std::string name;
        std::vector<BvScoreEntry> table;
        BvInputRecording recording;
        std::string recordingLine;
    };
    LevelClip m_clip;
    std::unique_ptr<KeSurface> m_centrePreview;
    // Each sound plays once when its focus or hover arrives.
    bool m_tourFocusLatch = false;
    bool m_centreFocusLatch = true;
    bool m_levelArrowLatch = false;
    bool m_tourArrowLatch = false;
    BvMenuDevices m_devices;
    // The menu manager's and the game it runs; not owned.
    BvMenuManager& m_menus;
    BvGameLinks& m_game;
    BvOnlineViewLinks& m_online;
    std::unique_ptr<BvBrowserLinks> m_links;
};
