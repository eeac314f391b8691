/*
 * Sets environment variables, builds the settings from them and checks the values taken, the
 * defaults kept and the warnings printed to standard error. Each variable is held by a
 * ScopedVariable, so a test leaves the environment as it found it. The tests of defaults count on
 * the variables in question not being set from outside. Standard error is captured around a read
 * that may warn, as the warning is part of what is checked.
 */
#include "Web/BvOnlineSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {
// Sets one variable for the life of the object, then puts the old value back.
class ScopedVariable {
public:
    // The old value is copied before setenv runs, because the pointer from getenv may no longer be
    // valid once the variable is changed.
    ScopedVariable(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name)) {
            m_old = old;
            m_hadOld = true;
        }
        setenv(name, value, 1);
    }
    ~ScopedVariable()
    {
        // A variable that was set but empty differs from one that was not set, which m_old alone
        // could not tell.
        if (m_hadOld) {
            setenv(m_name, m_old.c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }
    // A copy would restore the variable a second time, possibly while the original is still meant
    // to hold it.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* m_name;
    std::string m_old;
    bool m_hadOld = false;
};
} // namespace

TEST(BvOnlineSettings, TakesGoodValuesAndKeepsTheDefaultForBadOnes)
{
    struct Case {
        const char* host;
        const char* port;
        const char* expectedHost;
        uint16_t expectedPort;
    };
    // Host and port are judged separately: "host" with "-1" keeps the host and falls back to port
    // 80. The ports include 65535, the highest allowed, and 65536, one past it. Empty strings give
    // the defaults.
    const Case cases[] = {
        {"web.example-1.test", "8080", "web.example-1.test", 8080},
        {"10.0.0.7", "65535", "10.0.0.7", 65535},
        {"", "", "localhost", 80},
        {"evil\r\nX-Header: 1", "0", "localhost", 80},
        {"under_score", "65536", "localhost", 80},
        {"spa ce", "80x", "localhost", 80},
        {"host", "-1", "host", 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host) + " / " + c.port);
        const ScopedVariable host("BLINKVALE_WEB_HOST", c.host);
        const ScopedVariable port("BLINKVALE_UPLOADS_PORT", c.port);
        testing::internal::CaptureStderr();
        const BvOnlineSettings settings = BvOnlineSettings::FromEnvironment();
        const std::string warnings = testing::internal::GetCapturedStderr();
        EXPECT_EQ(settings.WebHost(), c.expectedHost);
        EXPECT_EQ(settings.UploadsPort(), c.expectedPort);
        // A warning is due when a value that is not empty was not taken over. For "host" and "-1",
        // atoi gives -1 while the setting is 80, so a warning must appear; two empty strings must
        // give none.
        const bool bad = (c.host[0] != '\0' && settings.WebHost() != c.host) ||
                         (c.port[0] != '\0' && settings.UploadsPort() != std::atoi(c.port));
        EXPECT_EQ(!warnings.empty(), bad) << warnings;
    }
}

TEST(BvOnlineSettings, RaceServersDefaultToThisMachineAndTakeTheirVariables)
{
    // Built without reading the environment, so these are the defaults themselves.
    const BvOnlineSettings defaults;
    EXPECT_EQ(defaults.RaceServers()[0], "127.0.0.1");
    EXPECT_EQ(defaults.RaceServers()[1], "127.0.0.1");
    EXPECT_EQ(defaults.RacePort(), 2000);
    EXPECT_EQ(defaults.RaceLocalPort(), 2001);

    const ScopedVariable first("BLINKVALE_RACE_SERVER", "10.1.2.3");
    const ScopedVariable second("BLINKVALE_RACE_SERVER_2", "race.example");
    const ScopedVariable port("BLINKVALE_RACE_PORT", "65535");
    // Above 65535, so this one falls back to 2001 while the three beside it are taken.
    const ScopedVariable local("BLINKVALE_RACE_LOCAL_PORT", "70000");
    testing::internal::CaptureStderr();
    const BvOnlineSettings settings = BvOnlineSettings::FromEnvironment();
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(settings.RaceServers()[0], "10.1.2.3");
    EXPECT_EQ(settings.RaceServers()[1], "race.example");
    EXPECT_EQ(settings.RacePort(), 65535);
    EXPECT_EQ(settings.RaceLocalPort(), 2001);
    // An exact match, which also shows that the three good values caused no warning.
    EXPECT_EQ(warnings, "Warning: BLINKVALE_RACE_LOCAL_PORT is not a port from 1 to 65535; using 2001.\n");
}

TEST(BvOnlineSettings, NamesThePortOnlyWhenItIsNot80)
{
    // 80 is HTTP's default port, so it is left out of the name.
    EXPECT_EQ(BvOnlineSettings::Authority("web.test", 80), "web.test");
    EXPECT_EQ(BvOnlineSettings::Authority("web.test", 8080), "web.test:8080");
}

TEST(BvOnlineSettings, TheUpdateKeyIsExactlySixtyFourHexDigitsOrNone)
{
    // Both upper and lower case digits occur. Two digits make a byte: digits 20 and 21, counted
    // from 0, are "AA" and give byte 10, and the last pair gives byte 31.
    const std::string valid = "00112233445566778899AABBCCDDEEFF00112233445566778899aabbccddeeff";
    const auto key = BvOnlineSettings::ParseKey(valid);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ((*key)[0], 0x00);
    EXPECT_EQ((*key)[10], 0xAA);
    EXPECT_EQ((*key)[31], 0xFF);
    // Empty, one digit short, one too long, and the right length with a letter that is no hex
    // digit.
    for (const std::string& bad : {std::string(), valid.substr(1), valid + "0", "g" + valid.substr(1)}) {
        EXPECT_FALSE(BvOnlineSettings::ParseKey(bad).has_value()) << bad;
    }
    // Read from its variable; a malformed one is none, with a warning, and so nothing will be started.
    EXPECT_FALSE(BvOnlineSettings::FromEnvironment().UpdateKey().has_value());
    const ScopedVariable malformed("BLINKVALE_UPDATE_KEY", "12ab");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(BvOnlineSettings::FromEnvironment().UpdateKey().has_value());
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    // Set over the malformed value. The destructors run in reverse order, so this one puts "12ab"
    // back first and the outer one then restores what was there before the test.
    const ScopedVariable good("BLINKVALE_UPDATE_KEY", valid.c_str());
    EXPECT_EQ(BvOnlineSettings::FromEnvironment().UpdateKey(), key);
}

TEST(BvOnlineSettings, TheUpdateHostIsAHostNameWithAnOptionalPortDefaultingToThisMachine)
{
    EXPECT_EQ(BvOnlineSettings::FromEnvironment().UpdateHost(), "localhost");
    for (const char* good : {"updates.example", "updates.example:8080"}) {
        const ScopedVariable host("BLINKVALE_UPDATE_HOST", good);
        EXPECT_EQ(BvOnlineSettings::FromEnvironment().UpdateHost(), good);
    }
    // A path, a port left empty after the colon, a port above 65535 and a space in the name each
    // discard the whole value, not just the faulty half.
    for (const char* bad : {"evil/path?x", "updates.example:", "updates.example:99999", "a b:80"}) {
        const ScopedVariable host("BLINKVALE_UPDATE_HOST", bad);
        testing::internal::CaptureStderr();
        EXPECT_EQ(BvOnlineSettings::FromEnvironment().UpdateHost(), "localhost") << bad;
        EXPECT_NE(testing::internal::GetCapturedStderr(), "") << bad;
    }
}
