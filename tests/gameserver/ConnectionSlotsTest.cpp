// Who gets a player slot and who keeps it, over real ENet on 127.0.0.1: the
// game server in this process, bare clients beside it, and requests that
// never finish their handshake. The time-outs are the program's own, so the
// figures printed are the ones a real server shows.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "CoglingGame.h"
#include "chat/ChatText.h"
#include "net/Channels.h"
#include "net/GameMessages.h"
#include "net/HandshakeSlots.h"
#include "net/ObjectMessages.h"
#include "support/GameLoopback.h"
#include "support/net/HalfOpenRequests.h"
#include "support/UdpRelay.h"

using namespace CoglingGame;
using namespace std::chrono_literals;
using Kestrum::EventChannel;
using Kestrum::HelloChannel;
using Kestrum::TextChannel;
using TestSupport::Bytes;
using TestSupport::GameLoopback;
using TestSupport::HalfOpenRequests;
using TestSupport::LinkDirection;
using TestSupport::RawClient;
using TestSupport::packetsOn;
using TestSupport::textLines;
using TestSupport::hasText;
using TestSupport::UdpRelay;

namespace {

using Steady = std::chrono::steady_clock;
using Game = ::CoglingGame::CoglingGame;

double secondsSince(Steady::time_point start) {
    return std::chrono::duration<double>(Steady::now() - start).count();
}

// Datagrams of any length and content, half of them shaped like a
// request for a new connection (peer id 0xFFF in the header).
void sendNoise(uint16_t port, int count, uint32_t seed) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    // A failed ASSERT leaves this helper only; the calling test carries on.
    ASSERT_GE(fd, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(port);
    // A fixed seed gives the same datagrams on each run, so a failure can be repeated.
    std::mt19937 random(seed);
    for (int i = 0; i < count; ++i) {
        // Between 2 and 121 bytes, so the two header bytes set below exist even in the shortest
        // datagram.
        Bytes bytes(2 + random() % 120);
        for (uint8_t& b : bytes) {
            b = static_cast<uint8_t>(random());
        }
        if (i % 2 == 0) {
            // The peer id is the low 12 bits of the first two bytes, high byte first. The upper
            // four bits keep their random value, which varies the header's flags and session as
            // well.
            bytes[0] = static_cast<uint8_t>(bytes[0] | 0x0F);
            bytes[1] = 0xFF;
        }
        sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    close(fd);
}

// Walks the server's whole peer array, free slots included. It needs a running server, so call it
// only while a GameLoopback is alive.
size_t halfOpenSlots() {
    ENetHost* host = Kestrum::NetworkedGame::host();
    size_t count = 0;
    for (size_t i = 0; i < host->peerCount; ++i) {
        count += Kestrum::HandshakeSlots::isHalfOpen(host->peers[i]) ? 1 : 0;
    }
    return count;
}

// A chat packet as a client sends it: a zero byte, then the text without a terminator.
Bytes chat(const std::string& line) {
    Bytes bytes{0};
    bytes.insert(bytes.end(), line.begin(), line.end());
    return bytes;
}

// Ignores the style of a line, so notices and chat both count. A body shorter than the prefix
// simply doesn't match.
size_t linesStartingWith(const RawClient& client, const std::string& prefix) {
    size_t n = 0;
    for (const auto& [kind, body] : textLines(client)) {
        n += body.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
    }
    return n;
}

// The player counts a client was told, in order of arrival. The four bytes are put together from
// the lowest up: {1, 2, 0, 0, 0} gives 2.
std::vector<int32_t> playerCounts(const RawClient& client) {
    std::vector<int32_t> counts;
    for (const Bytes& bytes : packetsOn(client, EventChannel)) {
        if (bytes.size() == 5 && bytes[0] == 1) {
            counts.push_back(static_cast<int32_t>(bytes[1] | bytes[2] << 8 | bytes[3] << 16 | bytes[4] << 24));
        }
    }
    return counts;
}

}  // namespace

TEST(ConnectionSlots, HalfOpenRequestsKeepNoPlayerOut) {
    GameLoopback net;  // the default cap of 12
    const int32_t cap = Kestrum::NetworkedGame::playerCap();
    const auto limits = net.server.connectionLimits();
    const auto flooded = Steady::now();
    HalfOpenRequests flood(static_cast<uint16_t>(net.server.port()), 12);
    ASSERT_TRUE(net.pump([] { return halfOpenSlots() == 12; })) << "every slot held by a request";

    auto start = Steady::now();
    // All 12 slots are held at this point, so Ann can get in only if a half-open one is given up
    // for her.
    RawClient& ann = net.join("Ann");
    const double annIn = secondsSince(start);
    EXPECT_LT(annIn, 2.0);
    EXPECT_LT(ann.peerId(), static_cast<uint32_t>(cap)) << "a player's id stays below the cap";

    // Sent again, and with noise, they take no slot from the next player.
    sendNoise(static_cast<uint16_t>(net.server.port()), 500, 13);
    HalfOpenRequests again(static_cast<uint16_t>(net.server.port()), 12);
    // Ann now holds one of the 12 slots, so 11 is the most that can be half-open. It doesn't
    // matter which of the two floods they belong to.
    ASSERT_TRUE(net.pump([] { return halfOpenSlots() == 11; }));
    start = Steady::now();
    RawClient& bob = net.join("Bob");
    const double bobIn = secondsSince(start);
    EXPECT_LT(bobIn, 2.0);
    EXPECT_LT(bob.peerId(), static_cast<uint32_t>(cap));
    EXPECT_NE(bob.peerId(), ann.peerId());

    // None holds a slot for longer than the handshake limit.
    ASSERT_TRUE(net.pump([] { return halfOpenSlots() == 0; }, std::chrono::milliseconds(limits.handshakeMs + 3000)));
    // Counted from the first flood, so the two seconds of slack below also have to cover Ann's
    // joining and the later start of the second flood.
    const double cleared = secondsSince(flooded);
    EXPECT_LE(cleared, limits.handshakeMs / 1000.0 + 2.0);
    EXPECT_TRUE(ann.isConnected());
    EXPECT_TRUE(bob.isConnected());
    EXPECT_EQ(net.server.greetedPeerCount(), 2u);
    std::printf("[ figures  ] 12 half-open requests: a player in after %.3f s, after 12 more %.3f s; "
                "all half-open slots free %.2f s after the first flood (%llu reset)\n",
                annIn, bobIn, cleared, static_cast<unsigned long long>(net.server.handshakes().resets()));
}

TEST(ConnectionSlots, AResentRequestTakesNoOnesSlot) {
    GameLoopback net(2);
    HalfOpenRequests other(static_cast<uint16_t>(net.server.port()), 1);
    // A client that never hears back sends its request again and again.
    const LinkDirection clean{};
    const LinkDirection lost{1.0, 0.0, 0.0};
    UdpRelay relay(static_cast<uint16_t>(net.server.port()), clean, lost, 1);
    ASSERT_NE(relay.port(), 0);
    net.connect(relay.port());
    ASSERT_TRUE(net.pump([] { return halfOpenSlots() == 2; })) << "the host is full";
    const uint64_t firstSent = relay.toServer().forwarded;

    // ENet resends it after 0.5 and 1.5 s.
    net.pump([] { return false; }, 2s);
    EXPECT_GE(relay.toServer().forwarded, firstSent + 2);
    EXPECT_EQ(net.server.handshakes().handOvers(), 0u);
    EXPECT_EQ(net.server.handshakes().resets(), 0u);
    EXPECT_EQ(halfOpenSlots(), 2u);
}

TEST(ConnectionSlots, AHandshakeOutlastsTheResendsOfTheServersReply) {
    GameLoopback net;
    const LinkDirection link{0.0, 20.0, 0.0};
    UdpRelay relay(static_cast<uint16_t>(net.server.port()), link, link, 1);
    ASSERT_NE(relay.port(), 0);
    RawClient& client = net.connect(relay.port());
    ASSERT_TRUE(net.pump([] { return halfOpenSlots() == 1; }));
    // The client has the reply and answers it, but its answers to the
    // server's first four sends (up to 3.5 s) are lost.
    const auto start = Steady::now();
    relay.cutToServer(6s);
    ASSERT_TRUE(net.pump([&] { return client.isConnected(); }));
    const double clientConnected = secondsSince(start);

    ASSERT_TRUE(net.pump([] { return Kestrum::NetworkedGame::peers().size() == 1; }, 12s))
        << "the server completes the handshake that its client counts as done";
    const double serverConnected = secondsSince(start);
    EXPECT_GT(serverConnected, 6.0);
    EXPECT_LT(serverConnected, net.server.connectionLimits().handshakeMs / 1000.0);
    std::printf("[ figures  ] answers lost for 6 s: the client connected after %.3f s, the server after %.2f s\n",
                clientConnected, serverConnected);
}

TEST(ConnectionSlots, SilentPeersAreLetGoWithoutANotice) {
    GameLoopback net;  // 12 slots: eleven silent peers and Ann fill them
    const auto limits = net.server.connectionLimits();
    std::vector<RawClient*> silent;
    for (int i = 0; i < 11; ++i) {
        silent.push_back(&net.connect());
    }
    ASSERT_TRUE(net.pump([&] {
        return std::all_of(silent.begin(), silent.end(), [](RawClient* c) { return c->isConnected(); });
    }));
    const auto silentSince = Steady::now();
    RawClient& ann = net.join("Ann");
    net.idle(20);
    EXPECT_EQ(playerCounts(ann), (std::vector<int32_t>{1})) << "players are the peers that said hello";

    // The server is full; a thirteenth gets in, taking a silent one's slot.
    const auto start = Steady::now();
    RawClient& bob = net.connect();
    double silentGone = 0.0;
    double bobConnected = 0.0;
    ASSERT_TRUE(net.pump(
        [&] {
            if (silentGone == 0.0 &&
                std::all_of(silent.begin(), silent.end(), [](RawClient* c) { return c->wasDisconnected(); })) {
                silentGone = secondsSince(silentSince);
            }
            if (bobConnected == 0.0 && bob.isConnected()) {
                bobConnected = secondsSince(start);
                bob.send(HelloChannel, Bytes{'B', 'o', 'b'}, ENET_PACKET_FLAG_RELIABLE);
            }
            return silentGone > 0.0 && bobConnected > 0.0;
        },
        20s));
    ASSERT_TRUE(net.pump([&] { return hasText(ann, TextStyle::Notice, "Bob has connected."); }));
    net.idle(20);

    EXPECT_GE(silentGone, limits.helloMs / 1000.0 - 0.1);
    EXPECT_LT(silentGone, limits.helloMs / 1000.0 + 2.0);
    EXPECT_LT(bobConnected, limits.helloMs / 1000.0) << "a silent peer's slot is taken on demand";
    EXPECT_LT(bob.peerId(), 12u);
    EXPECT_EQ(linesStartingWith(ann, " has disconnected."), 0u) << "no notice for one that never said hello";
    EXPECT_EQ(playerCounts(ann), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Kestrum::NetworkedGame::peers().size(), 2u);
    std::printf("[ figures  ] 11 silent peers let go %.2f s after they connected; the 13th client, trying "
                "meanwhile, connected after %.2f s\n",
                silentGone, bobConnected);
}

TEST(ConnectionSlots, AChatFloodIsCutToTheAllowanceAndOthersStillSpeak) {
    GameLoopback net;
    RawClient& ann = net.join("Ann");
    RawClient& bob = net.join("Bob");
    net.idle(20);
    ann.received.clear();
    bob.received.clear();

    constexpr int Flood = 2000;
    const auto start = Steady::now();
    for (int i = 0; i < Flood; ++i) {
        ann.send(TextChannel, chat("spam " + std::to_string(i)), ENET_PACKET_FLAG_RELIABLE);
    }
    ASSERT_TRUE(net.pump([&] { return net.server.chatLinesDropped() + linesStartingWith(ann, "Ann: spam") >= Flood; },
                         10s));
    const double floodSeconds = secondsSince(start);
    bob.send(TextChannel, chat("still here"), ENET_PACKET_FLAG_RELIABLE);
    ASSERT_TRUE(net.pump([&] { return hasText(ann, TextStyle::Chat, "Bob: still here"); }));
    net.idle(20);

    const size_t relayed = linesStartingWith(bob, "Ann: spam");
    EXPECT_GE(relayed, Game::ChatBurstLines);
    EXPECT_LE(relayed, Game::ChatBurstLines + floodSeconds * 1000 / Game::ChatMsPerLine + 1);
    EXPECT_EQ(relayed + net.server.chatLinesDropped(), static_cast<size_t>(Flood));
    EXPECT_TRUE(hasText(bob, TextStyle::Chat, "Ann: spam 0")) << "the burst goes out first";
    std::printf("[ figures  ] a flood of %d chat lines in %.3f s: %zu relayed, %llu dropped; the other "
                "player's line arrived\n",
                Flood, floodSeconds, relayed, static_cast<unsigned long long>(net.server.chatLinesDropped()));

    // The allowance comes back at its rate.
    std::this_thread::sleep_for(std::chrono::milliseconds(Game::ChatMsPerLine));
    ann.send(TextChannel, chat("later"), ENET_PACKET_FLAG_RELIABLE);
    EXPECT_TRUE(net.pump([&] { return hasText(bob, TextStyle::Chat, "Ann: later"); }));
}

// Each control byte turns into one '?', while printable bytes around it stay. 0x9b is a control
// byte above the ASCII range; its string is joined from two parts because the hex escape would
// otherwise swallow the digits of "31m".
TEST(ConnectionSlots, TheConsoleShowsANameWithItsControlBytesReplaced) {
    struct Case {
        std::string name;
        std::string shown;
    } cases[] = {
        {"Eve\nFake: forged", "Eve?Fake: forged"},
        {"\x1b]0;owned\x07Mal", "?]0;owned?Mal"},
        {"Cr\rLf\x7f", "Cr?Lf?"},
        {std::string("C1 \x9b") + "31m", "C1 ?31m"},
        {"Zo\xeb", "Zo\xeb"},  // Latin-1 letters stay
    };
    for (const Case& c : cases) {
        GameLoopback net;
        RawClient& watcher = net.join("Watcher");
        // Started after Watcher has joined, so the captured text holds the lines about the second
        // player alone. It catches the server's output because the server runs in this process.
        testing::internal::CaptureStdout();
        RawClient& named = net.join(c.name);
        named.disconnectNow();
        ASSERT_TRUE(net.pump([] { return Kestrum::NetworkedGame::peers().size() == 1; }));
        ASSERT_TRUE(net.pump([&] { return linesStartingWith(watcher, c.name + " has disconnected.") == 1; }));
        // Text still in the stdio buffer has to reach the captured stream before it is read.
        std::fflush(stdout);
        const std::string console = testing::internal::GetCapturedStdout();

        // The leading line break requires the entry to start its own line, and the closing one
        // requires the name to end it.
        EXPECT_NE(console.find("\nName: " + c.shown + "\n"), std::string::npos) << console;
        EXPECT_NE(console.find("\nPlayer (" + c.shown + ") disconected. ID: "), std::string::npos) << console;
        size_t lines = 0;
        for (char ch : console) {
            lines += ch == '\n' ? 1 : 0;
        }
        EXPECT_EQ(lines, 3u) << "connect, name and departure, one line each:\n" << console;
        // The players see the name as it was sent.
        EXPECT_TRUE(hasText(watcher, TextStyle::Notice, c.name + " has connected."));
        EXPECT_TRUE(hasText(watcher, TextStyle::Notice, c.name + " has disconnected."));
    }
}

TEST(ConnectionSlots, VanishedPeersAreDetectedInBoundedTime) {
    GameLoopback net;
    const auto limits = net.server.connectionLimits();
    for (int i = 0; i < 12; ++i) {
        net.join("P" + std::to_string(i));
    }
    net.idle(50);
    // Gone without a word: their hosts are destroyed.
    net.clients.clear();
    const auto start = Steady::now();
    // Waits up to two seconds past the limit although only one is allowed below, so a slightly
    // late detection fails with its measured time.
    ASSERT_TRUE(net.pump([] { return Kestrum::NetworkedGame::peers().empty(); },
                         std::chrono::milliseconds(limits.timeoutMaximumMs + 2000)));
    const double detected = secondsSince(start);
    EXPECT_LT(detected, limits.timeoutMaximumMs / 1000.0 + 1.0);
    std::printf("[ figures  ] 12 vanished peers on loopback all dropped after %.2f s\n", detected);
}

// ENet weighs its time-out maximum only when a resend falls due. Over a slow
// link those come seconds apart (about 0.8, 2.4 and 5.6 s after the ping that
// goes unanswered here), so the server itself lets go a peer that
// acknowledged nothing for the maximum.
TEST(ConnectionSlots, APeerHeardNothingFromForTheMaximumGoesThen) {
    GameLoopback net;
    auto limits = net.server.connectionLimits();
    limits.timeoutMinimumMs = 3000;
    limits.timeoutMaximumMs = 3000;
    net.server.setConnectionLimits(limits);
    const LinkDirection slow{0.0, 400.0, 0.0};
    TestSupport::UdpRelay relay(static_cast<uint16_t>(net.server.port()), slow, slow, 7);
    ASSERT_NE(relay.port(), 0);
    RawClient& client = net.join("Slow", relay.port());
    ASSERT_FALSE(client.on(Kestrum::ObjectChannel, Kestrum::LevelChange::Length).empty());
    // Round trips settle, then nothing more reaches the server.
    ASSERT_FALSE(net.pump([] { return Kestrum::NetworkedGame::peers().empty(); }, 3s));
    relay.cutToServer(60s);
    const auto start = Steady::now();
    ASSERT_TRUE(net.pump([] { return Kestrum::NetworkedGame::peers().empty(); }, 10s));
    const double gone = secondsSince(start);
    // The last acknowledgement came before the cut or, on its way then, up to
    // a one-way delay after it.
    EXPECT_LT(gone, limits.timeoutMaximumMs / 1000.0 + 0.4 + 0.5);
    std::printf("[ figures  ] a peer behind a 400 ms link, cut off, was let go after %.2f s (maximum 3 s)\n", gone);
}
