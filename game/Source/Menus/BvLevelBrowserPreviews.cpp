// The level browser's tour selection, level previews and captions, its
// copy-pick mode and the changes of the shared-map list the web service
// confirms. Nothing is cached: each refresh reads the level files again.
#include "Core/BvOnlineView.h"
#include "Environment/CoreEnvironmentManager/BvBlockSize.h"
#include "Menus/BvLevelBrowser.h"

#include "Core/BvGameLinks.h"
#include "Core/BvLine.h"
#include "Environment/BvBlockSprite.h"
#include "Environment/BvMapSprites.h"
#include "Environment/OvEnvironmentManager.h"
#include "Forms/KeButton.h"
#include "Forms/KeButtonList.h"
#include "Gameplay/BvBestTimeText.h"
#include "Gameplay/OvGameplayManager.h"
#include "Screen/KeColours.h"
#include "Screen/Surface/KeImage.h"
#include "Screen/Surface/KeSurface.h"
#include "Text/KeText.h"

namespace {
constexpr BvTileCode kRedGate = 247;
constexpr BvTileCode kFirstDecoration = 150;
// The score reader takes a folder for no file: an empty table.
constexpr const char* kNoScoreFile = "Cache/";

} // namespace

void BvLevelBrowser::SelectTour()
{
    OvEnvironmentManager& environment = Environment();
    m_levelIndex = 0;
    if (m_tourIndex >= 0 && m_tourIndex < environment.TourCount()) {
        environment.SelectTour(m_tourIndex);
    }
    environment.ReadTourFile(m_tourIndex);
    RefreshPreviews();
    RefreshNewLevelItem();
}

// Enabled while the current tour takes new levels (its auto-add flag), is
// not locked and holds fewer than 100.
void BvLevelBrowser::RefreshNewLevelItem()
{
    if (m_newLevelItem != nullptr && m_links->EditorExists()) {
        const OvEnvironmentManager& environment = Environment();
        const BvTourEntry tour = environment.GetTour(environment.CurrentTour());
        // As EDIT follows a level's lock, NEW follows the tour's: a level made
        // in a locked tour could be neither raced nor opened again.
        m_newLevelItem->SetEnabled(!tour.locked && tour.autoAdd && environment.CurrentTourLevels().size() < kMaxLevels);
    }
    KeepSelectionEnabled();
}

// The selection moves only off a button that has just been disabled, so
// that it stays where the player left it from one level to the next.
void BvLevelBrowser::KeepSelectionEnabled()
{
    KeButtonList& list = *m_menu.List();
    const KeButton* selected = list.SelectedButton();
    if (selected != nullptr && !selected->IsEnabled()) {
        list.SelectNext();
    }
}

bool BvLevelBrowser::InList(int32_t index) const
{
    return static_cast<uint32_t>(index) < static_cast<uint32_t>(LevelCount());
}

void BvLevelBrowser::RefreshPreviews()
{
    LoadSidePreview(m_levelIndex - 1, m_previews[0]);
    LoadSidePreview(m_levelIndex + 1, m_previews[1]);
    if (!ShowsLevel()) {
        // An empty tour shows no level until one is pasted or made: loading an
        // index past its end would save a new empty level into it, which the
        // Marathon's draw would then find. The player's own shared levels may be
        // none at all.
        ShowNoLevel();
        return;
    }
    LoadCurrentLevel();
    RefreshCaption();
    RefreshLevelItems();
    RenderThumbnail();
}

// Only solid blocks and Red Gates stand filled in a side preview.
void BvLevelBrowser::LoadSidePreview(int32_t index, Preview& preview)
{
    if (!InList(index)) {
        preview.size = 0;
        return;
    }
    OvEnvironmentManager& environment = Environment();
    environment.LoadLevel(index, SharedView());
    preview.size = environment.GridSize();
    const auto blocks = static_cast<BvTileCode>(environment.Sprites().Blocks().size());
    for (int32_t x = 0; x < BvTileGrid::Size; ++x) {
        for (int32_t y = 0; y < BvTileGrid::Size; ++y) {
            const BvTileCode code = environment.GetCell(x, y);
            preview.cells.Set(x, y, code == 0 || code < blocks || code == kRedGate ? code : 0);
        }
    }
}

void BvLevelBrowser::LoadCurrentLevel()
{
    // The highscores screen gives the screen back to the online menu before
    // its way back refreshes here, so the view alone says where the level is.
    const bool shared = SharedView();
    Environment().LoadLevel(m_levelIndex, shared);
    if (OvGameplayManager* gameplay = m_game.Gameplay()) {
        gameplay->LoadScoreFile(shared ? SharedScorePath() : std::string());
    }
}

// Only a cached ".map" has a score file beside it: another name would make
// the reader take some other file for it.
std::string BvLevelBrowser::SharedScorePath() const
{
    const std::vector<std::string> maps = Environment().DownloadedMaps();
    const std::string& path = maps[static_cast<size_t>(m_levelIndex)];
    if (path.size() <= 4 || !path.ends_with(".map")) {
        return kNoScoreFile;
    }
    return "Cache/" + path.substr(0, path.size() - 4) + ".dat";
}

void BvLevelBrowser::ShowNoLevel()
{
    // As the loader leaves the environment for a level it cannot read: a
    // level made here next is 10 x 10, whatever the tour shown before held.
    OvEnvironmentManager& environment = Environment();
    environment.ClearGrid();
    if (environment.BlockSize() == kSmallBlockSize) {
        environment.SetBlockSize(kBigBlockSize);
    }
    // The scores of the level shown before are not this tour's.
    if (OvGameplayManager* gameplay = m_game.Gameplay()) {
        gameplay->LoadScoreFile(kNoScoreFile);
    }
    m_caption.reset();
    m_bestTime.reset();
    RefreshLevelItems();
    m_centrePreview->Rect(0, 0, m_centrePreview->Width(), m_centrePreview->Height(), kBlack, true, false, 1.0f);
    RenderThumbnail();
}

// EDIT and SCORES need a level on show: without one SCORES would title
// another tour's level over an empty table.
void BvLevelBrowser::RefreshLevelItems()
{
    if (m_scoresItem != nullptr) {
        m_scoresItem->SetEnabled(ShowsLevel());
    }
    if (m_editItem != nullptr) {
        const OvEnvironmentManager& environment = Environment();
        m_editItem->SetEnabled(m_links->EditorExists() && ShowsLevel() && environment.IsEditable() &&
                               !environment.IsLocked());
    }
    KeepSelectionEnabled();
}

void BvLevelBrowser::RenderThumbnail()
{
    const OvEnvironmentManager& environment = Environment();
    const BvMapSprites& sprites = environment.Sprites();
    const std::vector<BvBlockSprite*>& blocks = sprites.Blocks();
    const std::vector<BvBlockSprite*>& decorations = sprites.Decorations();
    const int32_t half = environment.BlockSize() / 2;
    const KeImage* background =
        sprites.Background(half == kSmallBlockSize || half == kThumbnailBlockSize ? half : kBigBlockSize);
    KeSurface& preview = *m_centrePreview;
    const int32_t n = environment.GridSize();
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            const BvTileCode code = environment.GetCell(x, y);
            const bool block = code >= 1 && static_cast<size_t>(code) < blocks.size();
            const KeImage* tile = block ? BvMapSprites::Picture(*blocks[static_cast<size_t>(code)], half) : background;
            if (tile != nullptr) {
                preview.BlitKeyed(*tile, x * half, y * half, false, KeSurface::KeyColor);
            }
            const auto decoration = static_cast<size_t>(code - kFirstDecoration);
            if (code >= kFirstDecoration && decoration < decorations.size()) {
                if (const KeImage* picture = BvMapSprites::Picture(*decorations[decoration], half)) {
                    preview.BlitKeyed(*picture, x * half, y * half, false, KeSurface::KeyColor);
                }
            }
        }
    }
}

void BvLevelBrowser::RefreshCaption()
{
    const OvEnvironmentManager* environment = m_game.Environment();
    if (environment == nullptr) {
        m_caption.reset();
        return;
    }
    const std::string text = std::to_string(environment->CurrentLevel() + 1) + ". " + environment->GetLevelName();
    m_caption = std::make_unique<KeText>(kWhite, KeTextLook{.size = 3, .weight = 2, .upperCase = true}, text);
}

void BvLevelBrowser::SetBusy(bool on)
{
    m_copyPick = on;
    SetTitle(LineText(on ? BvLine::ChooseLevelToCopy : BvLine::ChooseLevel), false);
    BuildActionMenu();
}

void BvLevelBrowser::ResetMouse()
{
    m_pointer.Reset(*m_menu.List());
    RefreshPreviews();
}

void BvLevelBrowser::SetBestTimeText(std::unique_ptr<BvBestTimeText> texts)
{
    m_bestTime = std::move(texts);
}

// ---- The shared maps, after the web service's answer

void BvLevelBrowser::OnMapDeleted()
{
    OvEnvironmentManager& environment = Environment();
    std::vector<std::string> maps = environment.DownloadedMaps();
    if (static_cast<size_t>(m_levelIndex) < maps.size()) {
        maps.erase(maps.begin() + m_levelIndex);
    }
    environment.ClearDownloadedMaps();
    for (std::string& path : maps) {
        environment.AddDownloadedMap(std::move(path));
    }
    const auto length = static_cast<int32_t>(maps.size());
    if (m_levelIndex >= length) {
        m_levelIndex = length - 1;
    }
    if (length > 0) {
        RefreshPreviews();
    } else {
        // The player shares nothing more: the list no longer holds the player.
        m_online.RefreshUserList();
        m_online.SetView(BvOnlineViewUserList);
    }
}

void BvLevelBrowser::MoveSharedMapForward(bool toEnd)
{
    const auto length = static_cast<int32_t>(Environment().DownloadedMaps().size());
    if (static_cast<uint32_t>(m_levelIndex) >= static_cast<uint32_t>(length - 1)) {
        return;
    }
    Environment().MoveDownloadedMapDown(m_levelIndex, toEnd);
    m_levelIndex = toEnd ? length - 1 : m_levelIndex + 1;
    RefreshPreviews();
}

void BvLevelBrowser::MoveSharedMapBackward(bool toFront)
{
    if (m_levelIndex <= 0 || static_cast<size_t>(m_levelIndex) >= Environment().DownloadedMaps().size()) {
        return;
    }
    Environment().MoveDownloadedMapUp(m_levelIndex, toFront);
    m_levelIndex = toFront ? 0 : m_levelIndex - 1;
    RefreshPreviews();
}
