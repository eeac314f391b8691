// The web-service client's level upload: the current level's fields and its
// two files as one multipart/form-data POST.
#include "Web/BvNetworkManager.h"

#include "App/KeUtilities.h"
#include "Core/BvGameLinks.h"
#include "Core/BvLine.h"
#include "Environment/CoreEnvironmentManager/BvTileGrid.h"
#include "Environment/OvEnvironmentManager.h"
#include "Web/BvMultipartForm.h"
#include "Web/BvSharedMapList.h"

namespace {
std::string GridText(const BvCoreEnvironmentManager& environment)
{
    // The outer loop runs over x, so the text goes column by column: (0,0), (0,1) and on to the
    // end of y before (1,0). Every value is followed by a comma, the last one included, so cells 3
    // and 0 at the start read "3,0,".
    std::string text;
    for (int32_t x = 0; x < BvTileGrid::Size; ++x) {
        for (int32_t y = 0; y < BvTileGrid::Size; ++y) {
            text += std::to_string(environment.GetCell(x, y)) + ",";
        }
    }
    return text;
}
} // namespace

void BvNetworkManager::PostCurrentLevel()
{
    const OvEnvironmentManager* environment = m_game.Environment();
    // Without an environment nothing is queued and no popup appears.
    if (environment == nullptr) {
        return;
    }
    // An empty tour has no level to send: its level index names nothing.
    const std::vector<std::string> levels = environment->CurrentTourLevels();
    // The unsigned cast lets one comparison cover every bad index: a negative one becomes a huge
    // number and fails the check below like one past the end.
    const auto level = static_cast<size_t>(environment->CurrentLevel());
    if (level >= levels.size()) {
        m_links->ShowPopup("", BvLine::SomethingWentWrong, BvLine::None);
        return;
    }
    // Both file fields come from this one path, so the data file sent is the one that belongs to
    // the level.
    const std::string mapFile = "Maps/" + environment->CurrentTourFolder() + "/" + levels[level];
    const std::map<std::string, std::string> fields{
        {"blocksize", std::to_string(environment->BlockSize())},
        {"editable", environment->IsEditable() ? "1" : "0"},
        {"locked", environment->IsLocked() ? "1" : "0"},
        {"map", GridText(*environment)},
        {"mapno", std::to_string(m_links->BrowserLevelIndex())},
        {"name", environment->GetLevelName()},
        {"qcode", "postmap"},
        {"s", m_game.Session().session},
        {"timems", std::to_string(static_cast<int64_t>(GetMilliseconds()))},
        {"user_id", std::to_string(m_game.Session().userId)},
    };
    const std::map<std::string, std::string> files{
        {"dat_file", BvSharedMapList::DataFileOf(mapFile)},
        {"map_file", mapFile},
    };
    // A false return means nothing was queued, so no reply will ever come and the popup has to be
    // shown here.
    if (!PostMultipart(fields, files)) {
        m_links->ShowPopup("", BvLine::SomethingWentWrong, BvLine::None);
    }
}

bool BvNetworkManager::PostMultipart(const std::map<std::string, std::string>& fields,
                                     const std::map<std::string, std::string>& files)
{
    // The body is built before the headers because Content-Length needs its final size, counted in
    // bytes after the blank line.
    const std::optional<std::string> body = BvMultipartForm::Body(fields, files);
    if (!body) {
        return false;
    }
    const std::string request =
        "POST / HTTP/1.1\r\nHost: " + BvOnlineSettings::Authority(m_settings.WebHost(), m_settings.WebPort()) +
        "\r\nContent-Length: " + std::to_string(body->size()) +
        "\r\nConnection: close\r\nContent-Type: multipart/form-data; boundary=" + BvMultipartForm::HeaderBoundary() +
        "\r\n\r\n" + *body;
    // Queuing under PostMap makes the request wait for that reply; true means only that it was
    // queued, not that the service took the level.
    QueueRequest(request, BvWebReply::Keyword::PostMap);
    return true;
}
