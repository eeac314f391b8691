/*
 * Uploads levels as multipart forms to a local test server and compares what arrives with what was
 * meant to go out. The first tests call the client's PostMultipart or the form builder directly;
 * the LevelUpload fixture goes through PostCurrentLevel and so takes its fields from the
 * environment, the session and the level browser. The received request is split back into parts by
 * the testweb helpers. Files are named relative to the user data folder, so each test creates or
 * removes them there before it posts. Refusals are checked by polling for a while and then finding
 * no upload on the server.
 */
#include "Core/BvLine.h"
#include "Core/BvPopup.h"
#include "Environment/OvEnvironmentManager.h"
#include "Menus/BvLevelBrowser.h"
#include "Support/TestEnvironment.h"
#include "Text/KeText.h"
#include "Web/BvMultipartForm.h"
#include "game/Online/AccountScreenFixture.h"
#include "game/Web/WebClientTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
const std::string kDelimiter = "---------------------------3845763985746298765429562495";

// Keeps the order of arrival, so a comparison with a list also checks the order of the parts.
std::vector<std::string> PartNames(const std::vector<testweb::Part>& parts)
{
    std::vector<std::string> names;
    for (const testweb::Part& part : parts) {
        names.push_back(part.name);
    }
    return names;
}

const testweb::Request* LastUpload(const testweb::TestWebServer& server)
{
    // Takes the first request that holds multipart parts and copies it into a static, so the
    // pointer stays usable after the loop. A later call that finds an upload overwrites the same
    // object.
    static testweb::Request last;
    for (const testweb::Request& request : server.Requests()) {
        if (!testweb::MultipartParts(request).empty()) {
            last = request;
            return &last;
        }
    }
    return nullptr;
}
} // namespace

using webtest::WebClientTest;

TEST_F(WebClientTest, AMultipartUploadGoesOutByteForByte)
{
    // A CRLF, a bare line feed, a control byte and a byte above 0x7F: a conversion of line ends or
    // of text encoding would alter at least one of them.
    const std::string level = "line one\r\nline two\n\x01\xff";
    fs::create_directories(testenv::UserDataFolder() / "Maps" / "Forest");
    testenv::WriteTextFile(testenv::UserDataFolder() / "Maps" / "Forest" / "Castle.map", level);
    const auto client = Connect();

    // The fields are given out of order on purpose; they must arrive sorted by name, followed by
    // the files, sorted too. Castle.dat is not written above, and a missing file must still give a
    // part, with no bytes in it. In the body a file's bytes are followed by two line ends, a
    // field's value by one.
    ASSERT_TRUE(
        client->PostMultipart({{"zeta", "last"}, {"name", ""}, {"alpha", "a b&c"}},
                              {{"map_file", "Maps/Forest/Castle.map"}, {"dat_file", "Maps/Forest/Castle.dat"}}));
    ASSERT_TRUE(PollUntil(*client, [&] { return m_server.Requests().size() == 1; }));

    // clang-format off
    const std::string body =
        kDelimiter + "\r\n"
        "Content-Disposition: form-data; name=\"alpha\"\r\n"
        "\r\n"
        "a b&c\r\n" +
        kDelimiter + "\r\n"
        "Content-Disposition: form-data; name=\"name\"\r\n"
        "\r\n"
        "\r\n" +
        kDelimiter + "\r\n"
        "Content-Disposition: form-data; name=\"zeta\"\r\n"
        "\r\n"
        "last\r\n" +
        kDelimiter + "\r\n"
        "Content-Disposition: form-data; name=\"dat_file\"; filename=\"Castle.dat\"\r\n"
        "Content-Type: application/octet-stream\r\n"
        "\r\n"
        "\r\n\r\n" +
        kDelimiter + "\r\n"
        "Content-Disposition: form-data; name=\"map_file\"; filename=\"Castle.map\"\r\n"
        "Content-Type: application/octet-stream\r\n"
        "\r\n" +
        level + "\r\n\r\n" +
        kDelimiter + "--\r\n";
    // clang-format on
    const testweb::Request request = m_server.Requests()[0];
    // The boundary in the header is the delimiter less its first two hyphens, since multipart puts
    // "--" before the boundary at each part. Comparing the raw request also pins the order of the
    // headers and a length counted in bytes of the body.
    EXPECT_EQ(request.raw, "POST / HTTP/1.1\r\nHost: web.test:" + std::to_string(m_server.Port()) +
                               "\r\nContent-Length: " + std::to_string(body.size()) +
                               "\r\nConnection: close\r\nContent-Type: multipart/form-data; boundary=" +
                               kDelimiter.substr(2) + "\r\n\r\n" + body);

    const std::vector<testweb::Part> parts = testweb::MultipartParts(request);
    EXPECT_EQ(PartNames(parts), (std::vector<std::string>{"alpha", "name", "zeta", "dat_file", "map_file"}));
    EXPECT_EQ(testweb::PartBytes(parts, "name"), "");
    EXPECT_EQ(testweb::PartBytes(parts, "dat_file"), "");
    // The second line end after a file belongs to the framing and is not counted among its bytes.
    EXPECT_EQ(testweb::PartBytes(parts, "map_file"), level);
    EXPECT_EQ(parts[4].filename, "Castle.map");
}

TEST_F(WebClientTest, AFieldThatWouldBreakTheBodyIsRefusedAndAFileNameEncoded)
{
    const auto client = Connect();
    // A line end or the boundary text inside a value could be taken for the form's own structure,
    // so PostMultipart returns false instead of sending it.
    const std::string unfit[] = {"a\r\nb", "a\rb", "a\nb", "x" + kDelimiter.substr(2) + "y"};
    for (const std::string& value : unfit) {
        EXPECT_FALSE(client->PostMultipart({{"name", value}}, {})) << value;
    }
    // A quotation mark would close the quoted name in the part's header early.
    EXPECT_FALSE(client->PostMultipart({{"na\"me", "v"}}, {}));
    // Polling gives a request that was queued in spite of the refusal the time to arrive; without
    // it an empty server would prove little.
    PollQuietly(*client);
    EXPECT_TRUE(m_server.Requests().empty());

    // Only what follows the last slash is kept. The quotation mark, CR and LF become %22, %0D and
    // %0A, while a percent sign stays as it is.
    EXPECT_EQ(BvMultipartForm::FileNameOf("Maps/a\"b\r\nc%.map"), "a%22b%0D%0Ac%.map");
    EXPECT_EQ(BvMultipartForm::FileNameOf("Maps/T/x.dat"), "x.dat");
}

TEST(BvMultipartForm, AFileFarLargerThanAnyOfALevelGoesEmptyAndIsNotReadWhole)
{
    const fs::path user = testenv::UserDataFolder();
    testenv::WriteTextFile(user / "Maps" / "Upload" / "Cave.map", "the level");
    // Sparse, so a length of 1 GiB need not take that much disk space.
    testenv::WriteSparseFile(user / "Maps" / "Upload" / "Cave.dat", "times", uint64_t{1} << 30);
    const std::optional<std::string> body =
        BvMultipartForm::Body({}, {{"map", "Maps/Upload/Cave.map"}, {"scores", "Maps/Upload/Cave.dat"}});
    // Removed before the assertions, because a failed ASSERT_TRUE leaves the test at once and
    // would leave the huge file behind.
    fs::remove_all(user / "Maps" / "Upload");
    ASSERT_TRUE(body.has_value());
    // The oversized file does not fail the form: the level beside it still goes, and the limit of
    // 1000 bytes leaves room for little more than the framing.
    EXPECT_NE(body->find("the level"), std::string::npos);
    EXPECT_EQ(body->find("times"), std::string::npos);
    EXPECT_LT(body->size(), 1000u);
}

namespace {
class LevelUpload : public AccountScreenFixture {
protected:
    // These two values come back as the fields user_id and s in the upload.
    LevelUpload()
    {
        Coordinator().Session().userId = 77;
        Coordinator().Session().session = "s3ss";
    }

    // Relative to the user data folder, as the form expects. It names the tour's first level, so a
    // tour with at least one level must be selected before the call.
    std::string MapPath() const
    {
        return "Maps/" + m_environment->CurrentTourFolder() + "/" + m_environment->CurrentTourLevels()[0];
    }
};
} // namespace

TEST_F(LevelUpload, SendsTheCurrentLevelWithAllItsCellsAndFiles)
{
    Environment().SelectTour(0);
    Environment().ReadLevelFile(0, false);
    Environment().AssignLevelName("");
    // Outside the 10 x 10 area in use; it still travels.
    Environment().SetCell(19, 18, 5);
    // Differs from level 0 loaded above, so the expected mapno of 12 can come only from the
    // browser's index.
    Menus().LevelBrowser()->SetLevelIndex(12);
    // Read before posting and not affected by SetCell, which changes the grid in memory: the field
    // map carries the live cells, the part map_file the bytes on disk.
    const std::string levelBytes = testenv::ReadTextFile(testenv::UserDataFolder() / MapPath());
    // Swaps the four characters of the extension for ".dat". With that file gone, dat_file must
    // arrive empty.
    fs::remove(testenv::UserDataFolder() / (MapPath().substr(0, MapPath().size() - 4) + ".dat"));

    Client().PostCurrentLevel();
    ASSERT_TRUE(FramesUntil([&] { return LastUpload(m_server) != nullptr; }));

    const std::vector<testweb::Part> parts = testweb::MultipartParts(*LastUpload(m_server));
    EXPECT_EQ(PartNames(parts), (std::vector<std::string>{"blocksize", "editable", "locked", "map", "mapno", "name",
                                                          "qcode", "s", "timems", "user_id", "dat_file", "map_file"}));
    // x is the outer loop, so the cells go column by column, each followed by a comma. Cell (19,
    // 18) is entry 19 * 20 + 18 = 398, counted from 0.
    std::string map;
    for (int32_t x = 0; x < 20; ++x) {
        for (int32_t y = 0; y < 20; ++y) {
            map += std::to_string(Environment().GetCell(x, y)) + ",";
        }
    }
    const std::map<std::string, std::string> expected{
        {"blocksize", "64"},
        {"editable", Environment().IsEditable() ? "1" : "0"},
        {"locked", Environment().IsLocked() ? "1" : "0"},
        {"map", map},
        {"mapno", "12"},
        {"name", ""},
        {"qcode", "postmap"},
        {"s", "s3ss"},
        {"timems", "1000000"},
        {"user_id", "77"},
        {"dat_file", ""},
        {"map_file", levelBytes},
    };
    for (const auto& [name, value] : expected) {
        EXPECT_EQ(testweb::PartBytes(parts, name), value) << name;
    }
    // The expected text is built from the same grid as the upload, so its shape is pinned
    // separately: 20 * 20 cells give 400 commas, and the 5 set above must be among them.
    EXPECT_EQ(std::count(map.begin(), map.end(), ','), 400);
    EXPECT_NE(map.find(",5,"), std::string::npos);
}

TEST_F(LevelUpload, ALevelNameWithALineEndOrAnEmptyTourIsRefused)
{
    Environment().SelectTour(0);
    Environment().ReadLevelFile(0, false);
    Environment().AssignLevelName("two\r\nlines");
    Client().PostCurrentLevel();
    ASSERT_TRUE(Popup().IsActive());
    EXPECT_EQ(Popup().MessageText()->Text(), KeText::UpperCase(LineText(BvLine::SomethingWentWrong)));

    // Closed again, so that the popup seen after the second attempt belongs to that attempt.
    Popup().SetActive(false);
    Environment().AssignLevelName("fine");
    // Reading the tour again with its folder gone leaves it without levels. The name is acceptable
    // by now, so the empty tour is the reason left for a refusal.
    fs::remove_all(testenv::UserDataFolder() / "Maps" / Environment().CurrentTourFolder());
    Environment().ReadTourFile(0);
    ASSERT_TRUE(Environment().CurrentTourLevels().empty());
    Client().PostCurrentLevel();
    EXPECT_TRUE(Popup().IsActive());
    QuietFrames();
    // Covers both attempts, since neither may have reached the server.
    EXPECT_EQ(LastUpload(m_server), nullptr);
}
