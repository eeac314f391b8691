#pragma once

#include "Menus/BvBrowserLinks.h"

class BvHighscoresManager;
class BvLevelEditor;
class BvMenuManager;
class BvNetworkManager;
class OvGameplayManager;

// The running game's answer to the level browser's calls: the level editor,
// the browser's menu manager with its tour editor, the front end's highscores
// screen with the race's scores, and the application's web client; each does
// nothing (or answers none) while its object does not exist. The top hands
// the browser of its front end a new one whenever one of them is made or
// replaced.
class BvGameBrowserLinks : public BvBrowserLinks {
public:
    struct Objects {
        BvMenuManager& menus;
        BvLevelEditor* editor = nullptr;
        BvHighscoresManager* highscores = nullptr;
        const OvGameplayManager* gameplay = nullptr;
        BvNetworkManager* web = nullptr;
    };

    explicit BvGameBrowserLinks(const Objects& objects) : m_objects(objects) {}

    void PasteCopiedMap() override;
    void RestoreBackupMap() override;
    bool EditorExists() const override;
    void OpenTourEditor() override;
    void OpenHighscores(bool sharedMode, BvOnlineView view) override;
    void RequestMaps(int32_t userId) override;
    void UploadCurrentLevel() override;
    void DeleteSharedMap(int32_t mapNumber) override;
    void SwapSharedMap(int32_t mapNumber, bool forward, bool far) override;
    std::string Username() const override;

private:
    // The coordinator's, the front end's and the application's; not owned.
    Objects m_objects;
};
