/*
 * Takes one new account through registering, uploading a level and fetching it back, with the
 * client, the menus and the seeded service talking over m_server. Each step sends a request, then
 * runs frames until the answer shows in the session, the popup or the online menu. The order
 * matters: the upload follows the login that registering brings, and the user list is asked for
 * after the upload so that it can count the new level.
 */
#include "game/Web/SeededWebService.h"

#include "AccountScreenFixture.h"
#include "App/KeUtilities.h"
#include "Core/BvLine.h"
#include "Core/BvOnlineView.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenId.h"
#include "Environment/OvEnvironmentManager.h"
#include "Online/BvOnlineMenu.h"
#include "Online/BvOnlineScreens.h"
#include "Online/BvUserListScreen.h"
#include "Support/TestEnvironment.h"
#include "Text/KeText.h"
#include "Top/BvCoordinator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {
class SeededWebServiceTest : public AccountScreenFixture {
protected:
    SeededWebServiceTest() { Coordinator().ReplaceGameplay(); }

    BvUserListScreen& List() { return *OnlineMenuOf(Menus())->UserList(); }
    // The fixture base is built first, so m_server exists before the service takes it and outlives
    // it at the end.
    testweb::SeededWebService m_service{m_server};
};
} // namespace

// The road a new player takes against the service run on its own.
TEST_F(SeededWebServiceTest, ANewUserRegistersUploadsAndFindsTheLevelAmongTheShared)
{
    // From the registration screen, which the acceptance leaves for the online menu.
    Menus().SetCurrentScreen(BvScreenRegister);
    Client().SendRegister("newbie", "pw", "new@example.org");
    ASSERT_TRUE(FramesUntil([this] { return Coordinator().Session().loggedIn; }));
    EXPECT_EQ(Coordinator().Session().userId, 100);
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenOnlineMenu);

    Environment().SelectTour(0);
    Environment().ReadLevelFile(0, false);
    // Noted before the upload, as the path below the user data folder against which the downloaded
    // copy is compared at the end.
    const std::string map = "Maps/" + Environment().CurrentTourFolder() + "/" + Environment().CurrentTourLevels()[0];
    Client().PostCurrentLevel();
    ASSERT_TRUE(FramesUntil([this] { return Popup().IsActive(); }));
    EXPECT_EQ(Popup().MessageText()->Text(), KeText::UpperCase(LineText(BvLine::LevelUploaded)));
    Popup().SetActive(false);

    OnlineMenuOf(Menus())->SetView(BvOnlineViewUserList);
    List().Refresh();
    ASSERT_TRUE(FramesUntil([this] { return !List().Waiting(); }));
    std::vector<std::string> listed;
    for (const BvUserListEntry& entry : List().Entries()) {
        listed.push_back(entry.name + " " + std::to_string(entry.mapCount) + (entry.marked ? " Q" : ""));
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"racer7 3", "blue 1 Q", "newbie 1"}));

    // Row 2, counted from 0, is newbie in the list just checked.
    List().Select(0, 2);
    List().SelectUser(false);
    ASSERT_TRUE(FramesUntil([this] { return OnlineMenuOf(Menus())->View() == BvOnlineViewSharedMaps; }));
    ASSERT_EQ(Environment().DownloadedMaps().size(), 1u);
    // Entries are paths below Cache that begin with the user's id, as in 7/Tower.map.
    const std::string cached = "Cache/" + Environment().DownloadedMaps()[0];
    EXPECT_EQ(testenv::ReadTextFile(testenv::UserDataFolder() / cached),
              testenv::ReadTextFile(testenv::UserDataFolder() / map));
}
