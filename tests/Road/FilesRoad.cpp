// User files that are named pipes, and a tour file that cannot be read, as a
// player may leave them: the game starts past them at once, to its main menu,
// and leaves them, and the tour, as they were.
#include "Road/RoadPlayer.h"
#include "Road/RoadScreens.h"
#include "Road/RoadSteps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>

namespace road {
namespace {
namespace fs = std::filesystem;

std::map<std::string, std::string> LevelFilesOf(const fs::path& tour)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(tour)) {
        if (entry.path().extension() == ".map") {
            std::ifstream file(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << file.rdbuf();
            files[entry.path().filename().string()] = bytes.str();
        }
    }
    return files;
}

void MakePipe(const fs::path& path)
{
    fs::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
}
} // namespace

TEST(FilesRoad, PipesInPlaceOfUserFilesAndAnUnreadableTourFileLeaveTheStartAndTheTourAlone)
{
    RoadPlayer player("Files");
    ASSERT_TRUE(steps::ToTheMainMenu(player));
    ASSERT_EQ(player.Game().Stop(), 0);
    const fs::path user = player.UserFolder();
    const fs::path tour = user / "Maps" / "FirstSteps";
    const std::map<std::string, std::string> levels = LevelFilesOf(tour);
    ASSERT_FALSE(levels.empty());
    for (const fs::path& pipe :
         {user / "options.dat", user / "profile.dat", tour / "tour.dat", tour / "Tutorial.dat"}) {
        MakePipe(pipe);
    }

    ASSERT_TRUE(steps::ToTheMainMenu(player)) << "the start waited on a pipe";
    player.Shot("MainMenuPastThePipes");
    EXPECT_EQ(player.Game().Stop(), 0);
    EXPECT_TRUE(fs::is_fifo(tour / "tour.dat"));
    EXPECT_TRUE(fs::is_fifo(user / "options.dat"));
    EXPECT_FALSE(fs::exists(user / "Maps" / "NewTour"));
    EXPECT_EQ(LevelFilesOf(tour), levels) << "a level file of the tour was renamed or written";
}

} // namespace road
