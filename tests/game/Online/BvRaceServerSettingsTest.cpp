/*
 * Checks how two race server addresses and two ports are read from environment variables: the
 * defaults when nothing is set, accepted values up to the end of the port range, and refused
 * values with the exact warnings they print. The fixture clears the variables around each test,
 * and each test then sets what it needs before it calls FromEnvironment.
 */
#include "Online/BvRaceServerSettings.h"

#include "engine/Network/TestPeers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {
const char* const kNames[] = {"BLINKVALE_RACE_SERVER", "BLINKVALE_RACE_SERVER_2", "BLINKVALE_RACE_PORT",
                              "BLINKVALE_RACE_LOCAL_PORT"};

// Each test sets the four variables it names and leaves none behind.
class RaceServerEnvironment : public testing::Test {
protected:
    // Clearing beforehand keeps a value from the shell that started the tests out of the checks on
    // the defaults.
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear()
    {
        for (const char* name : kNames) {
            unsetenv(name);
        }
    }
};
} // namespace

TEST_F(RaceServerEnvironment, DefaultsToThisMachineAtPorts2000And2001)
{
    const BvRaceServerSettings settings = BvRaceServerSettings::FromEnvironment();
    EXPECT_EQ(settings.servers[0], "127.0.0.1");
    EXPECT_EQ(settings.servers[1], "127.0.0.1");
    EXPECT_EQ(settings.port, 2000);
    EXPECT_EQ(settings.localPort, 2001);
}

TEST_F(RaceServerEnvironment, TakesGoodValuesAndKeepsTheDefaultOfBadOnesWithAWarning)
{
    setenv("BLINKVALE_RACE_SERVER", "10.1.2.3", 1);
    setenv("BLINKVALE_RACE_SERVER_2", "race.example", 1);
    setenv("BLINKVALE_RACE_PORT", "65535", 1);
    setenv("BLINKVALE_RACE_LOCAL_PORT", "70000", 1);
    testpeer::CapturedOutput output;
    output.Begin();
    BvRaceServerSettings settings = BvRaceServerSettings::FromEnvironment();
    const std::string printed = output.Take();
    EXPECT_EQ(settings.servers[0], "10.1.2.3");
    EXPECT_EQ(settings.servers[1], "127.0.0.1");
    EXPECT_EQ(settings.port, 65535);
    EXPECT_EQ(settings.localPort, 2001);
    EXPECT_NE(printed.find("Warning: BLINKVALE_RACE_SERVER_2 is not an IPv4 address; using 127.0.0.1.\n"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("Warning: BLINKVALE_RACE_LOCAL_PORT is not a port from 1 to 65535; using 2001.\n"),
              std::string::npos)
        << printed;

    // A port has to be a number as a whole and at least 1: "20x" must give the default 2000 and
    // not 20.
    for (const char* bad : {"0", "-1", "20x", " 2000", ""}) {
        setenv("BLINKVALE_RACE_PORT", bad, 1);
        settings = BvRaceServerSettings::FromEnvironment();
        EXPECT_EQ(settings.port, 2000) << bad;
    }
}
