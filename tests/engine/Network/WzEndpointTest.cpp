/*
 * Checks how an endpoint gets its numeric address, from dotted text or from the raw number, and
 * how a server endpoint looks up its host name while it is being constructed. Each test builds
 * endpoints and reads them back through their accessors.
 */
#include "Network/WzEndpoint.h"
#include "Network/WzServerEndpoint.h"
#include "Platform/Sockets.h"

#include "engine/Network/TestPeers.h"

#include <gtest/gtest.h>

TEST(WzEndpoint, TakesItsAddressFromTheTextOrElseTheOctets)
{
    const WzEndpoint empty;
    EXPECT_EQ(empty.Address(), 0u);
    EXPECT_FALSE(empty.HasAddress());

    const WzEndpoint loopback("127.0.0.1", 2000);
    EXPECT_EQ(loopback.Address(), platform::IPv4FromOctets(127, 0, 0, 1));
    EXPECT_EQ(loopback.Port(), 2000);
    EXPECT_TRUE(loopback.Matches(platform::IPv4FromOctets(127, 0, 0, 1), 2000));
    EXPECT_FALSE(loopback.Matches(platform::IPv4FromOctets(127, 0, 0, 1), 2001));

    // An endpoint built from the number alone keeps its text empty, so empty text does not mean
    // that there is no address.
    const WzEndpoint raw = WzEndpoint::FromAddress(loopback.Address(), 80);
    EXPECT_TRUE(raw.AddressText().empty());
    EXPECT_EQ(raw.Address(), loopback.Address());
}

TEST(WzServerEndpoint, ResolvesAHostNameToItsFirstAddress)
{
    const WzServerEndpoint server("localhost", 80);
    EXPECT_TRUE(server.IsResolved());
    EXPECT_EQ(server.AddressText(), "127.0.0.1");
    EXPECT_EQ(server.Address(), platform::IPv4FromOctets(127, 0, 0, 1));
    EXPECT_EQ(server.HostName(), "localhost");
}

TEST(WzServerEndpoint, AnUnknownHostPrintsTheResolversMessageAndHasNoAddress)
{
    testpeer::CapturedOutput output;
    output.Begin();
    // The lookup and its message happen in the constructor, so the capture has to begin before
    // this line.
    const WzServerEndpoint server("", 80);
    EXPECT_EQ(output.Take(), "The host was not found.\n");
    EXPECT_FALSE(server.IsResolved());
    EXPECT_FALSE(server.HasAddress());
    EXPECT_EQ(server.Port(), 80);
}
