// The user list's end of a REQUESTMAPS reply: the chosen user's levels
// downloaded into the cache and opened in the level browser; and the
// player's own list when the player shares none.
#include "Online/BvUserListScreen.h"

#include "Core/BvAppState.h"
#include "Core/BvGameLinks.h"
#include "Core/BvLine.h"
#include "Core/BvOnlineView.h"
#include "Core/BvOptions.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenId.h"
#include "Environment/OvEnvironmentManager.h"
#include "Menus/BvLevelBrowser.h"
#include "Menus/BvMenuBackground.h"
#include "Menus/BvMenuManager.h"
#include "Online/BvOnlineMenu.h"
#include "Online/BvOnlineScreens.h"
#include "Web/BvNetworkManager.h"
#include "Web/BvSharedMapDownload.h"
#include "Web/BvSharedMapList.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {
// The levels open in the level browser as one tour, and a tour holds no more
// than this; the rest of a longer list is not fetched, which also bounds the
// time the download holds the game.
constexpr auto kMostLevelsTaken = static_cast<size_t>(BvLevelBrowser::kMaxLevels);

// A late reply must not load levels over the editor or freeze a race with
// its downloads: only the online menu's lists and browser views take it.
bool TakesMapList(const BvMenuManager& menus)
{
    if (menus.RunningGame().AppState() != BvAppStateMenus || menus.CurrentScreen() != BvScreenOnlineMenu ||
        OnlineMenuOf(menus) == nullptr) {
        return false;
    }
    const BvOnlineView view = OnlineMenuOf(menus)->View();
    return view == BvOnlineViewUserList || view == BvOnlineViewSharedMaps || view == BvOnlineViewUploadChoice;
}

void ShowNotice(BvLine message, BvLine title)
{
    ThePopup()->Show(BvPopup::Notice, false, 0, "", LineText(message),
                     title != BvLine::None ? LineText(title) : std::string());
}
} // namespace

void BvUserListScreen::OnMapList(int32_t userId, const std::string& payload)
{
    BvNetworkManager* client = m_menus.WebClient();
    if (client == nullptr || !TakesMapList(m_menus)) {
        return;
    }
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                                    [userId](const BvUserListEntry& e) { return e.userId == userId; });
    if (entry == m_entries.end()) {
        return;
    }
    std::optional<std::vector<BvSharedMapList::Record>> parsed = BvSharedMapList::Parse(payload);
    if (!parsed) {
        std::printf("Reply refused: a level of the list cannot be read.\n");
        ShowNotice(BvLine::SomethingWentWrong, BvLine::None);
        return;
    }
    std::vector<BvSharedMapList::Record>& records = *parsed;
    if (records.size() > kMostLevelsTaken) {
        std::printf("Shared levels: the first %zu of %zu listed levels are taken.\n", kMostLevelsTaken, records.size());
        records.resize(kMostLevelsTaken);
    }
    entry->maps.clear();
    for (const BvSharedMapList::Record& record : records) {
        entry->maps.push_back(record.file);
    }
    if (records.empty()) {
        Refresh();
        ShowNotice(BvLine::NoSharedLevels, BvLine::Notice);
        return;
    }
    m_downloading = true;
    BvGameLinks& game = m_menus.RunningGame();
    OvEnvironmentManager& environment = *game.Environment();
    environment.ClearDownloadedMaps();
    const BvOnlineSettings& settings = client->Settings();
    // The hold shows this list waiting, over the menus' backdrop, each time afresh.
    const auto holdScreen = [this](KeSurface& target) {
        m_menus.Background().DrawPattern(target);
        if (m_menus.RunningGame().Options()->ShowUi()) {
            DrawScreen(target);
        }
    };
    const BvHoldView hold{.screen = m_devices.screen, .frameTime = game.FrameTime(), .draw = holdScreen};
    const auto quitAsked = [&game] { return game.QuitRequestedNow(); };
    for (std::string& path : BvSharedMapDownload(settings.UploadsHost(), settings.UploadsPort(), hold, quitAsked)
                                 .Run(userId, records, m_downloadError)) {
        environment.AddDownloadedMap(std::move(path));
    }
    m_downloading = false;
    if (environment.DownloadedMaps().empty()) {
        ShowNotice(BvLine::SomethingWentWrong, BvLine::None);
        return;
    }
    OnlineMenuOf(m_menus)->SetView(BvOnlineViewSharedMaps);
    m_menus.LevelBrowser()->OpenDownloadedMaps();
}

// No level of another user may stay on show under the player's name.
void BvUserListScreen::ShowNoOwnLevels()
{
    if (OnlineMenuOf(m_menus) == nullptr || m_menus.LevelBrowser() == nullptr) {
        return;
    }
    m_menus.RunningGame().Environment()->ClearDownloadedMaps();
    OnlineMenuOf(m_menus)->SetView(BvOnlineViewSharedMaps);
    m_menus.LevelBrowser()->OpenDownloadedMaps();
}
