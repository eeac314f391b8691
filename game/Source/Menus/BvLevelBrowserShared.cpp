// The level browser's ends of the shared levels: opening the downloaded
// ones, keeping one in the Downloads tour, and uploading one of the player's.
#include "Core/BvOnlineView.h"
#include "Menus/BvLevelBrowser.h"

#include "App/KeUtilities.h"
#include "Core/BvGameLinks.h"
#include "Core/BvLine.h"
#include "Core/BvScreenId.h"
#include "Environment/CoreEnvironmentManager/BvMapFiles.h"
#include "Environment/OvEnvironmentManager.h"
#include "Gameplay/OvGameplayManager.h"
#include "Menus/BvMenuManager.h"
#include "Platform/FileSystem.h"
#include "Web/BvNetworkManager.h"
#include "Web/BvSharedMapList.h"

#include <algorithm>

namespace {
constexpr const char* kDownloadsFolder = "Maps/Downloads/";

bool ShowsSharedMaps(const BvMenuManager& menus, BvOnlineView view)
{
    return menus.CurrentScreen() == BvScreenOnlineMenu && view == BvOnlineViewSharedMaps;
}
} // namespace

void BvLevelBrowser::OpenDownloadedMaps()
{
    m_tourIndex = 0;
    SelectTour();
    m_levelIndex = 0;
    RefreshPreviews();
    RefreshHeading(false);
    RefreshTitle();
    RefreshPreviews();
    BuildActionMenu();
}

bool BvLevelBrowser::SaveSharedMapToDownloads()
{
    OvEnvironmentManager& environment = Environment();
    const std::vector<std::string> maps = environment.DownloadedMaps();
    if (!ShowsSharedMaps(m_menus, m_online.View()) || static_cast<size_t>(m_levelIndex) >= maps.size()) {
        return false;
    }
    const std::string source = "Cache/" + maps[static_cast<size_t>(m_levelIndex)];
    std::string name = environment.GetLevelName();
    std::erase_if(name, [](char c) { return c == '/' || c == '\\' || c == ':'; });
    if (name.empty()) {
        name = LineText(BvLine::NewLevelName);
    }
    const std::string user = GetUserDataPath();
    // The player may have deleted the Downloads tour: nothing to save into.
    if (!platform::IsDirectory(user + kDownloadsFolder)) {
        return false;
    }
    const std::string target =
        kDownloadsFolder + environment.MakeUniqueFileName(false, name, kDownloadsFolder, ".map", "");
    environment.WriteMapFile(source);
    if (OvGameplayManager* gameplay = m_game.Gameplay()) {
        gameplay->SaveScoreFileAs(BvSharedMapList::DataFileOf(source));
    }
    if (!platform::CopyFile(user + source, user + target, BvMaxBytesOf(source))) {
        return false;
    }
    // A level without its data file would pair with whatever score file
    // later takes that name: both go in, or neither.
    const std::string sourceScore = BvSharedMapList::DataFileOf(source);
    if (!platform::CopyFile(user + sourceScore, user + BvSharedMapList::DataFileOf(target),
                            BvMaxBytesOf(sourceScore))) {
        platform::RemoveFile(user + target);
        return false;
    }
    environment.Initialize();
    return true;
}

void BvLevelBrowser::UploadSelectedLevel()
{
    m_links->UploadCurrentLevel();
}
