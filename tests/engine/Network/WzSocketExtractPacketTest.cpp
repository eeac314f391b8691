/*
 * Feeds raw bytes into a socket's receive buffers and checks the packets that are cut out of them:
 * frames, headerless texts, scrambled payloads and input that has to be refused. Bytes go in
 * through AppendReceived() and come out one packet at a time through ExtractPacket(), until a
 * packet of type WzPacketNone says that nothing whole is left. TCP bytes form a stream in which a
 * partial frame waits for its rest. UDP bytes are kept by sender, and a datagram has to be
 * complete in itself.
 */
#include "Network/WzSocket.h"

#include "App/KeScrambler.h"
#include "Network/WzDropLog.h"
#include "Network/WzPacket.h"
#include "Network/WzPacketFraming.h"
#include "Network/WzPacketLogLevel.h"
#include "Network/WzPacketType.h"
#include "Platform/Sockets.h"

#include "Support/TestEnvironment.h"
#include "engine/Network/TestPeers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
const std::string kDataFrame = std::string("NP2.1:3 4.1") + kFrameEnd;
const std::string kKeepAliveFrame = std::string("NP8.1:0 ") + kFrameEnd;

// Extraction works on the buffers alone: no operating-system socket is needed.
class ExtractPacket : public testing::Test {
protected:
    // The log level is a global, so it is reset on both sides of a test to keep one test's level
    // from changing what another prints.
    void SetUp() override { WzPacketLogLevel = 0; }
    void TearDown() override { WzPacketLogLevel = 0; }

    // The TCP tests file their bytes under sender 0, the same key that Next() reads from.
    void Append(const std::string& bytes, uint32_t sender = 0)
    {
        ASSERT_TRUE(m_tcp.AppendReceived(sender, bytes.data(), bytes.size()));
    }
    std::unique_ptr<WzPacket> Next() { return m_tcp.ExtractPacket(0); }

    WzSocket m_tcp{kProtocolTcp, 80};
};
} // namespace

TEST_F(ExtractPacket, TakesFramesInOrderThenNothing)
{
    Append(kDataFrame + kKeepAliveFrame);
    const std::unique_ptr<WzPacket> data = Next();
    EXPECT_EQ(data->Type(), WzPacketData);
    EXPECT_EQ(data->Payload(), "4.1");
    EXPECT_EQ(data->Owner(), &m_tcp);
    EXPECT_EQ(data->GetEndpoint().Port(), 80);
    const std::unique_ptr<WzPacket> keepAlive = Next();
    EXPECT_EQ(keepAlive->Type(), WzPacketKeepAlive);
    EXPECT_EQ(keepAlive->Payload(), "");
    // An exhausted buffer gives a packet of type WzPacketNone and no null pointer, so callers loop
    // on the type.
    EXPECT_EQ(Next()->Type(), WzPacketNone);
}

TEST_F(ExtractPacket, APartialFrameWaitsForItsEnd)
{
    // The first ten bytes are "NP2.1:3 4.", a complete header with a cut payload. Asking twice
    // shows that a failed extraction leaves the bytes where they are.
    Append(kDataFrame.substr(0, 10));
    EXPECT_EQ(Next()->Type(), WzPacketNone);
    EXPECT_EQ(Next()->Type(), WzPacketNone);
    Append(kDataFrame.substr(10));
    const std::unique_ptr<WzPacket> packet = Next();
    EXPECT_EQ(packet->Type(), WzPacketData);
    EXPECT_EQ(packet->Payload(), "4.1");
}

TEST_F(ExtractPacket, AHeaderlessTextEndsAtTheMarker)
{
    const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 14\r\n\r\n[HP]LOGIN;42;ab";
    // The second text has no marker yet, so it stays buffered after the first is taken and becomes
    // a packet only when the marker arrives below.
    Append(reply + "[HP&]" + "HTTP/1.1");
    const std::unique_ptr<WzPacket> packet = Next();
    EXPECT_EQ(packet->Type(), WzPacketHeaderless);
    EXPECT_EQ(packet->Payload(), reply);
    EXPECT_EQ(Next()->Type(), WzPacketNone);
    Append("[HP&]");
    EXPECT_EQ(Next()->Payload(), "HTTP/1.1");
}

TEST_F(ExtractPacket, ReadsTheHeaderFieldsAsWritten)
{
    struct Case {
        std::string frameText;
        int32_t type;
        std::string payload;
    };
    const std::vector<Case> cases = {
        {"NP2.1:2 abc", WzPacketData, "ab"},        // a short declared length cuts the payload
        {"NP2.1:003 abc", WzPacketData, "abc"},     // leading zeros are digits
        {"NP2.0:3 4.1", WzPacketData, "4.1"},       // level 0 is level 1: not descrambled
        {"NP2.7:3 4.1", WzPacketData, "4.1"},       // no scrambler level: unchanged
        {"NPx.1:3 abc", WzPacketNone, "abc"},       // no type digits: type 0
        {"NP99999999999.1:2 ab", 2147483647, "ab"}, // a type too large saturates
        {"NP2.1:3", WzPacketNone, ""},              // no space: nothing
        // A length that is no number, or more than the frame carries, refuses the frame.
        {"NP2.1:4 abc", WzPacketNone, ""},
        {"NP2.1:99999999999999999999 9.x", WzPacketNone, ""},
        {"NP2.1:-5 x", WzPacketNone, ""},
        {"NP2.1:+1 x", WzPacketNone, ""},
        {"NP2.1: x", WzPacketNone, ""},
        {"NP2.1:1x x", WzPacketNone, ""},
        {"NP2.1 3:abc", WzPacketNone, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameText);
        Append(c.frameText + kFrameEnd);
        const std::unique_ptr<WzPacket> packet = Next();
        EXPECT_EQ(packet->Type(), c.type);
        // The payload column counts for real packets only. The "abc" in the row without type
        // digits is therefore never compared.
        if (c.type != WzPacketNone) {
            EXPECT_EQ(packet->Payload(), c.payload);
        }
        // All cases share one socket, so a refused frame must be removed in full; leftover bytes
        // would end up in front of the next case.
        EXPECT_EQ(Next()->Type(), WzPacketNone);
    }
}

TEST_F(ExtractPacket, DescramblesEachLevel)
{
    const std::string payload = "4.1.320,128 and a longer message past one ramp period";
    // Level 1 sends the payload as it is, so the scrambled levels start at 2.
    for (int32_t level = 2; level <= 4; ++level) {
        SCOPED_TRACE(level);
        int32_t length = 0;
        Append(BuildFrame(WzPacketData, level, EncryptPayload(level, length, payload)));
        EXPECT_EQ(Next()->Payload(), payload);
    }
}

TEST_F(ExtractPacket, ADisconnectionNamesNoOwnerOrSender)
{
    Append(std::string("NP5.1:0 ") + kFrameEnd);
    const std::unique_ptr<WzPacket> packet = Next();
    EXPECT_EQ(packet->Type(), WzPacketDisconnection);
    // Data packets name the socket as their owner, but here the pointer is null and the port is 0.
    // Code that handles a disconnection must not go through Owner().
    EXPECT_EQ(packet->Owner(), nullptr);
    EXPECT_EQ(packet->GetEndpoint().Port(), 0);
}

TEST(WzSocketReceiveBuffers, KeepUdpSendersApartAndReadEachDatagramOnItsOwn)
{
    WzSocket udp(kProtocolUdp, 2000);
    const uint32_t first = platform::IPv4FromOctets(127, 0, 0, 1);
    const uint32_t second = platform::IPv4FromOctets(127, 0, 0, 2);
    const std::string frame = std::string("NP2.1:3 4.1") + kFrameEnd;
    ASSERT_TRUE(udp.AppendReceived(second, frame.data(), frame.size()));
    const std::unique_ptr<WzPacket> packet = udp.ExtractPacket(second);
    EXPECT_EQ(packet->Payload(), "4.1");
    // The address comes from the sender the bytes were filed under, while the port is the one the
    // socket was made with.
    EXPECT_EQ(packet->GetEndpoint().Address(), second);
    EXPECT_EQ(packet->GetEndpoint().Port(), 2000);
    // The frame was filed under the second sender, so the first has nothing to read.
    EXPECT_EQ(udp.ExtractPacket(first)->Type(), WzPacketNone);

    // Each case: the datagrams of one sender in the order they came, and the
    // payloads read from them. What a datagram holds that is no whole frame
    // goes with it; the next datagram is read afresh.
    struct Case {
        const char* label;
        std::vector<std::string> datagrams;
        std::vector<std::string> payloads;
        size_t drops = 1; // lines logged
    };
    const std::string end(1, kFrameEnd);
    // In the spread frame, "NP2.1:" and then "3 4.1" with its end byte are each dropped, which
    // makes two log lines, and only the third datagram gives 4.1. In the last case the middle
    // frame claims 9 bytes and carries 3, so the good frame behind it in the same datagram is lost
    // too.
    const Case cases[] = {
        {"a stray datagram first", {"hello", frame}, {"4.1"}},
        {"stray end bytes first", {end + end + end, frame}, {"4.1"}},
        {"stray end bytes before a frame in one datagram", {end + end + end + frame, frame}, {"4.1"}},
        {"a frame without its end byte", {"NP2.1:3 4.1", frame}, {"4.1"}},
        {"a frame cut by a zero byte", {"NP2.1:3 4", frame}, {"4.1"}},
        {"a headerless text", {"[HP]VERSION107[HP&]", frame}, {"4.1"}},
        {"two frames in one datagram", {frame + "NP2.1:3 5.2" + end}, {"4.1", "5.2"}, 0},
        {"a frame and then garbage", {frame + "junk", frame}, {"4.1", "4.1"}},
        {"a frame spread over two datagrams", {frame.substr(0, 6), frame.substr(6), frame}, {"4.1"}, 2},
        {"a frame that claims more than it carries", {"NP2.1:99999999999999999999 9.x" + end, frame}, {"4.1"}},
        {"a negative length", {"NP2.1:-5 x" + end, frame}, {"4.1"}},
        {"a readable frame, then one that claims more", {frame + "NP2.1:9 5.2" + end + frame}, {"4.1"}},
    };
    // Drops that follow one another quickly are logged together once their
    // time has passed: the clock moves on before each case's flush.
    testenv::ManualClock clock;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        clock.Advance(WzDropLog::kSummaryIntervalMs);
        testpeer::CapturedOutput output;
        output.Begin();
        // All datagrams of a case are appended before the first is read, so the buffer itself has
        // to remember where each one ends.
        for (const std::string& datagram : c.datagrams) {
            ASSERT_TRUE(udp.AppendReceived(first, datagram.data(), datagram.size()));
        }
        std::vector<std::string> payloads;
        for (std::unique_ptr<WzPacket> next = udp.ExtractPacket(first); next->Type() != WzPacketNone;
             next = udp.ExtractPacket(first)) {
            EXPECT_EQ(next->Type(), WzPacketData);
            payloads.push_back(next->Payload());
        }
        EXPECT_EQ(payloads, c.payloads);
        // The next case uses the same socket and sender, so nothing may be left behind, whether it
        // was read or dropped.
        EXPECT_FALSE(udp.HoldsPacket(first));
        clock.Advance(WzDropLog::kSummaryIntervalMs);
        udp.FlushDropLog();
        // Each run of drops is logged: its first, then the count of the rest.
        const std::string printed = output.Take();
        size_t drops = 0;
        // Searching on from at + 1 steps past the match just counted; starting at the match itself
        // would find it forever.
        for (size_t at = printed.find("Dropped"); at != std::string::npos; at = printed.find("Dropped", at + 1)) {
            ++drops;
        }
        EXPECT_EQ(drops, c.drops) << printed;
    }
}

TEST(WzSocketReceiveBuffers, AreCapped)
{
    WzSocket tcp(kProtocolTcp, 80);
    // The four blocks have to fill the buffer exactly, which needs a capacity divisible by four.
    // Only then is a single further byte too much.
    const std::string block(WzReceiveBuffers::kCapacity / 4, 'x');
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(tcp.AppendReceived(0, block.data(), block.size()));
    }
    EXPECT_FALSE(tcp.AppendReceived(0, "y", 1));
    const std::string end = "[HP&]";
    // Even the marker that would complete the waiting text is refused, so a full buffer makes no
    // exception for bytes that would let it be emptied.
    EXPECT_FALSE(tcp.AppendReceived(0, end.data(), end.size()));
}

TEST(WzSocketLog, ShowsHeaderlessPacketsAsTypeAndLengthOnly)
{
    testpeer::CapturedOutput output;
    WzSocket tcp(kProtocolTcp, 80);
    const std::string reply = "[HP]LOGIN;7;session-d41d8cd98f";
    const std::string bytes = reply + "[HP&]";
    for (int32_t level = 0; level <= 5; ++level) {
        SCOPED_TRACE(level);
        WzPacketLogLevel = level;
        ASSERT_TRUE(tcp.AppendReceived(0, bytes.data(), bytes.size()));
        // The capture begins after the append, so it holds what extraction prints and nothing
        // else.
        output.Begin();
        EXPECT_EQ(tcp.ExtractPacket(0)->Payload(), reply);
        const std::string printed = output.Take();
        EXPECT_EQ(printed.find("session"), std::string::npos) << printed;
        // Levels 0 to 2 print nothing for such a packet and levels 3 to 5 print something, though
        // never the text searched for above.
        EXPECT_EQ(printed.empty(), level < 3) << printed;
    }
    WzPacketLogLevel = 0;
}

TEST(WzSocketLog, PrintsNothingAtLevelZero)
{
    testpeer::CapturedOutput output;
    WzSocket tcp(kProtocolTcp, 80);
    int32_t length = 0;
    const std::string bytes = BuildFrame(WzPacketData, 4, EncryptPayload(4, length, "hello")) +
                              BuildFrame(WzPacketData, 1, "plain") + "text[HP&]";
    ASSERT_TRUE(tcp.AppendReceived(0, bytes.data(), bytes.size()));
    WzPacketLogLevel = 0;
    output.Begin();
    // Three packets are buffered: a scrambled one, a plain one and a headerless text. The fourth
    // round covers extraction from an empty buffer.
    for (int i = 0; i < 4; ++i) {
        tcp.ExtractPacket(0);
    }
    EXPECT_EQ(output.Take(), "");
}
