#pragma once

#include "Core/BvLine.h"
#include "Core/BvOnlineView.h"
#include "Core/BvScreenId.h"

#include <cstdint>
#include <string>

// The web client's calls into the screens, one line each: the client sits a
// floor below the screens that hear its replies, so the online screens
// implement these and whoever makes the client hands them over, and tests put
// a recording holder in their place. As it stands, each does what it does
// without a front end: nothing, or answers "absent".
class BvWebLinks {
public:
    BvWebLinks() = default;
    BvWebLinks(const BvWebLinks&) = delete;
    BvWebLinks& operator=(const BvWebLinks&) = delete;
    virtual ~BvWebLinks() = default;

    // The menu manager's current screen (none: BvScreenNone), which the
    // client may change.
    virtual BvScreenId ScreenId() const { return BvScreenNone; }
    virtual void SetScreenId(BvScreenId /*screenId*/) {}
    // The main menu's next frame asks whether to fetch the newer build.
    virtual void RaiseUpdateAvailable() {}
    // The login screen's next frame asks for the update it needs.
    virtual void RaiseUpdateRequired() {}
    // The screens the menu manager holds.
    virtual bool HasOnlineMenu() const { return false; }
    virtual bool HasLoginScreen() const { return false; }
    virtual bool HasRegisterScreen() const { return false; }
    virtual bool HasLevelBrowser() const { return false; }
    // The account screens: what they ask for, and their replies.
    virtual bool LoginRequested() const { return false; }
    virtual bool RegisterRequested() const { return false; }
    virtual void OnLoginResponse(bool /*failed*/) {}
    virtual void OnRegisterResponse(const std::string& /*resultCode*/) {}
    // A login or registration that got no reply.
    virtual void OnLoginUnanswered() {}
    virtual void OnRegisterUnanswered() {}
    // The online menu's user list (no user selected: -1).
    virtual void OnUserList(const std::string& /*payload*/) {}
    virtual void OnUserListUnanswered() {}
    // The levels of the user the client asked for, whoever is selected now.
    virtual void OnMapList(int32_t /*userId*/, const std::string& /*payload*/) {}
    virtual int32_t SelectedUserId() const { return -1; }
    // The player's upload was taken: the user list holds the player, under
    // that name, with it.
    virtual void OnLevelUploaded(int32_t /*userId*/, const std::string& /*userName*/) {}
    // One of the player's uploads was deleted on the service.
    virtual void OnLevelDeleted(int32_t /*userId*/) {}
    // The online menu's view while it is the current screen, else BvOnlineViewNone.
    virtual BvOnlineView OnlineView() const { return BvOnlineViewNone; }
    // The level browser's level (none: 0) and its shared levels.
    virtual int32_t BrowserLevelIndex() const { return 0; }
    virtual void OnMapDeleted() {}
    virtual void MoveSharedMapForward(bool /*toEnd*/) {}
    virtual void MoveSharedMapBackward(bool /*toFront*/) {}
    // The popup as a one-button notice; title BvLine::None is the popup's default title.
    virtual void ShowPopup(const std::string& /*dialogId*/, BvLine /*message*/, BvLine /*title*/) {}
};
