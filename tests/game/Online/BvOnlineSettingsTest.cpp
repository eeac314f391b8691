/*
 * Checks how the web host and the uploads port are read from two environment variables, and how a
 * host and port are joined into one authority string. Each table row sets both variables through
 * scoped guards, reads the settings while standard error is captured, then compares both values
 * and whether a warning was printed. The guards undo their changes at the end of each row, so no
 * row sees the values of another.
 */
#include "Online/BvOnlineSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {
// Sets one variable for the life of the object, then puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : m_name(name)
    {
        // The old value is copied before setenv runs, as setenv may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv(name)) {
            m_old = old;
            m_hadOld = true;
        }
        setenv(name, value, 1);
    }
    ~ScopedVariable()
    {
        if (m_hadOld) {
            setenv(m_name, m_old.c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Only the pointer is kept, so the name has to outlive the object, as a string literal does.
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
        // A value is bad when it is not empty and was not taken: "65536" leaves port 80, so a
        // warning is due, while the empty pair must fall back in silence. atoi reads "80x" as 80,
        // so in that row the warning is expected on account of the host.
        const bool bad = (c.host[0] != '\0' && settings.WebHost() != c.host) ||
                         (c.port[0] != '\0' && settings.UploadsPort() != std::atoi(c.port));
        EXPECT_EQ(!warnings.empty(), bad) << warnings;
    }
}

TEST(BvOnlineSettings, NamesThePortOnlyWhenItIsNot80)
{
    EXPECT_EQ(BvOnlineSettings::Authority("web.test", 80), "web.test");
    EXPECT_EQ(BvOnlineSettings::Authority("web.test", 8080), "web.test:8080");
}
