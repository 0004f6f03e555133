// The game's server handlers over real ENet on 127.0.0.1: a headless game
// server in this process and bare clients that speak its protocol.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "Globals.h"
#include "chat/ChatText.h"
#include "world/NetworkedObject.h"
#include "levels/FightLevel.h"
#include "levels/WaitLevel.h"
#include "net/Channels.h"
#include "net/GameMessages.h"
#include "net/ObjectMessages.h"
#include "net/PeerRecord.h"
#include "net/WireFormat.h"
#include "support/GameLoopback.h"

using namespace CoglingGame;
using Kestrum::EventChannel;
using Kestrum::HelloChannel;
using Kestrum::ObjectChannel;
using Kestrum::TextChannel;
using TestSupport::Bytes;
using TestSupport::GameLoopback;
using TestSupport::RawClient;
using TestSupport::packetsOn;
using TestSupport::received;
using TestSupport::textLines;
using TestSupport::hasText;

namespace {

// A text packet: the kind byte, then the line without a terminator. An empty line gives a packet
// of one byte.
Bytes text(uint8_t kind, const std::string& line) {
    Bytes bytes(line.size() + 1);
    bytes[0] = kind;
    std::copy(line.begin(), line.end(), bytes.begin() + 1);
    return bytes;
}

// Counts objects of type 0, the players, in the lobby only; a player who has been sent into the
// fight is not included.
size_t playerObjects() {
    size_t players = 0;
    for (const auto& entry : waitLevel->objects()) {
        players += entry.second->typeId() == 0 ? 1 : 0;
    }
    return players;
}

}  // namespace

TEST(GameServer, HelloNamesThePlayerAndBringsItIntoTheLobby) {
    GameLoopback net;
    testing::internal::CaptureStdout();
    RawClient& ann = net.join("Ann");
    // The player's object can arrive after join() has returned, so it is waited for. The idle
    // ticks that follow give a wrongly repeated message time to show up in the exact counts below.
    ASSERT_TRUE(net.pump([&] { return !ann.on(ObjectChannel, Kestrum::ObjectCreate::Length).empty(); }));
    net.idle(10);
    std::fflush(stdout);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("Name: Ann\n"), std::string::npos) << console;

    EXPECT_TRUE(received(ann, EventChannel, encodePlayerCount(1)));
    EXPECT_TRUE(received(ann, EventChannel, encodeReadyCount(0)));
    EXPECT_TRUE(hasText(ann, TextStyle::Notice, "Ann has connected."));

    const auto changes = ann.on(ObjectChannel, Kestrum::LevelChange::Length);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(Kestrum::Wire::getI32(changes[0].bytes.data()), WaitLevelId);
    const auto creates = ann.on(ObjectChannel, Kestrum::ObjectCreate::Length);
    ASSERT_EQ(creates.size(), 1u);
    const auto own = Kestrum::ObjectCreate::decode(creates[0].bytes.data(), creates[0].bytes.size());
    ASSERT_TRUE(own);
    // A player's object carries the peer id of its client. Lookups such as
    // findObject(ann.peerId()) rely on the two being equal.
    EXPECT_EQ(own->id, ann.peerId());
    EXPECT_EQ(own->typeId, 0);
    // These coordinates have an exact binary form, so they can be compared without a tolerance
    // after the trip over the wire.
    EXPECT_EQ(own->position, glm::vec3(19.1640625f, 4.5f, -1.0f));

    // Entering a level takes two entries, the object and the peer, and both have to be there.
    ASSERT_NE(waitLevel->findObject(ann.peerId()), nullptr);
    EXPECT_NE(waitLevel->findPeer(ann.peerId()), nullptr);
}

TEST(GameServer, ChatAndTheMeNotice) {
    GameLoopback net;
    RawClient& ann = net.join("Ann");
    RawClient& bob = net.join("Bob");
    struct Case {
        const char* typed;
        TextStyle style;
        const char* shown;
    } cases[] = {
        {"/me waves", TextStyle::Notice, "Ann waves"},
        {"/mewaves", TextStyle::Notice, "Annwaves"},
        {"/me", TextStyle::Notice, "Ann"},
        {"/Me hi", TextStyle::Chat, "Ann: /Me hi"},
    };
    for (const auto& c : cases) {
        net.send(ann, TextChannel, text(0, c.typed));
        EXPECT_TRUE(net.pump([&] { return hasText(bob, c.style, c.shown); })) << c.typed;
        // The sender sees their own line as the server relays it, in the same form as everyone
        // else.
        EXPECT_TRUE(hasText(ann, c.style, c.shown)) << c.typed;
    }
}

TEST(GameServer, ReadyToggleAlwaysBroadcastsTheCount) {
    GameLoopback net;
    RawClient& ann = net.join("Ann");
    RawClient& bob = net.join("Bob");
    net.idle(10);
    // Joining sends counts as well; without clearing them the exact lists below would not match.
    ann.received.clear();
    bob.received.clear();

    net.send(ann, EventChannel, encodeReadyToggle(true));
    net.send(ann, EventChannel, encodeReadyToggle(true));  // already ready: same count again
    ASSERT_TRUE(net.pump([&] { return packetsOn(bob, EventChannel).size() >= 2; }));
    // Bob stays unready throughout, so no match starts and the toggles' answers are the only
    // events he gets.
    EXPECT_EQ(packetsOn(bob, EventChannel), (std::vector<Bytes>{encodeReadyCount(1), encodeReadyCount(1)}));
    EXPECT_EQ(net.server.readyCount(), 1);

    net.send(ann, EventChannel, encodeReadyToggle(false));
    ASSERT_TRUE(net.pump([&] { return packetsOn(bob, EventChannel).size() >= 3; }));
    EXPECT_EQ(packetsOn(bob, EventChannel).back(), encodeReadyCount(0));
}

TEST(GameServer, DepartureTellsTheOthersAndLowersTheReadyCount) {
    GameLoopback net;
    RawClient& ann = net.join("Ann");
    RawClient& bob = net.join("Bob");
    net.send(bob, EventChannel, encodeReadyToggle(true));
    // Checked straight after the send, which works because net.send runs the server until the
    // message has been handled; a client's own send does not.
    ASSERT_EQ(net.server.readyCount(), 1);
    // Ann was already told "1 player, 0 ready" when she joined alone. Left in place, those old
    // messages would satisfy the checks below without any news of Bob's departure.
    ann.received.clear();

    bob.disconnectNow();
    ASSERT_TRUE(net.pump([&] { return hasText(ann, TextStyle::Notice, "Bob has disconnected."); }));
    net.idle(10);
    EXPECT_TRUE(received(ann, EventChannel, encodePlayerCount(1)));
    EXPECT_TRUE(received(ann, EventChannel, encodeReadyCount(0)));
    EXPECT_EQ(net.server.readyCount(), 0);
    EXPECT_EQ(waitLevel->findObject(bob.peerId()), nullptr);
}

TEST(GameServer, WhatOnlyTheServerMaySendChangesNothing) {
    GameLoopback net;
    RawClient& ann = net.join("Ann");
    // Bob never gets ready, so the lobby starts no match whatever Ann sends.
    net.join("Bob");
    net.idle(10);
    ann.received.clear();

    // Most of these are refused by their first byte, which is not the toggle's 0, and the last one
    // is too short to carry a state. The ready count has 7 where a toggle keeps its state, and any
    // value but 0 there means ready.
    const Bytes forged[] = {
        encodeWaveStart(5), encodeAirshipHealth(0), encodeBackToLobby(), encodePlayerHealth(0, 0),
        encodeReadyCount(7),  // a ready toggle of the wrong length is still a toggle: 5 bytes, byte 1 = 7
        Bytes{0},
    };
    for (const Bytes& bytes : forged) {
        net.send(ann, EventChannel, bytes);
    }
    // Structural messages are the server's alone.
    net.send(ann, ObjectChannel, Bytes(40, 0));
    net.send(ann, ObjectChannel, Bytes(37, 0));
    // A second hello builds no second player.
    net.send(ann, HelloChannel, Bytes{'E', 'v', 'e'});

    EXPECT_FALSE(net.server.isGameRunning());
    // The namespace and the class share one name and the using directive makes both visible, so
    // the path has to start at the global scope to be unambiguous.
    EXPECT_EQ(::CoglingGame::CoglingGame::airshipHealth(), 100u);
    EXPECT_EQ(playerObjects(), 2u);
    // The second hello doesn't rename the player either.
    EXPECT_EQ(Kestrum::NetworkedGame::peerRecord(waitLevel->findPeer(ann.peerId()))->name, "Ann");
    EXPECT_TRUE(ann.isConnected());
    // The 5-byte toggle did count: it says "ready" in byte 1.
    EXPECT_EQ(net.server.readyCount(), 1);
}

TEST(GameServer, NobodySpeaksOrTogglesBeforeSayingHello) {
    GameLoopback net;
    RawClient& ann = net.join("Ann");
    RawClient& mute = net.connect();
    ASSERT_TRUE(net.pump([&] { return mute.isConnected(); }));
    net.idle(10);
    // Cleared after the silent client has connected, so any text found below was caused by what it
    // sent.
    ann.received.clear();

    net.send(mute, TextChannel, text(0, "hello?"));
    net.send(mute, EventChannel, encodeReadyToggle(true));
    EXPECT_TRUE(textLines(ann).empty());
    EXPECT_EQ(net.server.readyCount(), 0);
}

TEST(GameServer, HelloAndDepartureInOneTickLeaveNoGhost) {
    GameLoopback net;
    RawClient& ann = net.join("Ann");
    RawClient& ghost = net.connect();
    ASSERT_TRUE(net.pump([&] { return ghost.isConnected(); }));
    // Nothing is pumped between the hello and the departure, so the server can meet both in one
    // tick, before the player has been brought into the lobby.
    ghost.send(HelloChannel, Bytes{'G'}, ENET_PACKET_FLAG_RELIABLE);
    ghost.disconnectNow();
    net.idle(30);
    // The one object is Ann's.
    EXPECT_EQ(playerObjects(), 1u);
    EXPECT_TRUE(net.server.transfers().empty());
    EXPECT_TRUE(ann.isConnected());
}

TEST(GameServer, AirshipHealthSaturatesAndIsBroadcast) {
    GameLoopback net;
    RawClient& ann = net.join("Ann");
    net.idle(10);
    ann.received.clear();

    // Damage of 0 changes nothing and therefore sends nothing.
    net.server.damageAirship(0);
    net.idle(10);
    EXPECT_TRUE(packetsOn(ann, EventChannel).empty());

    // More than the 100 there is: the health stops at 0, where an unsigned subtraction would wrap
    // to a huge number.
    net.server.damageAirship(150);
    net.idle(10);
    EXPECT_EQ(::CoglingGame::CoglingGame::airshipHealth(), 0u);
    EXPECT_EQ(packetsOn(ann, EventChannel).back(), encodeAirshipHealth(0));

    // 0 + 95 = 95, and the next 20 would make 115, which is held at 100.
    net.server.healAirship(95);
    net.server.healAirship(20);
    net.idle(10);
    EXPECT_EQ(::CoglingGame::CoglingGame::airshipHealth(), 100u);
    EXPECT_EQ(packetsOn(ann, EventChannel).back(), encodeAirshipHealth(100));
    // Added in 32 bits, 100 + 0xFFFFFFFF would wrap to 99, so a cap applied after the sum would
    // miss it.
    net.server.healAirship(0xFFFFFFFFu);
    EXPECT_EQ(::CoglingGame::CoglingGame::airshipHealth(), 100u);
}

TEST(GameServer, ReturnToLobbyClearsReadiness) {
    GameLoopback net;
    RawClient& ann = net.join("Ann");
    // Not ready: Ann stays in the lobby.
    net.join("Bob");
    net.send(ann, EventChannel, encodeReadyToggle(true));
    // Lowers the health to 70, so that the 100 checked below proves a reset.
    net.server.damageAirship(30);
    net.server.returnToLobby();
    net.idle(10);
    EXPECT_EQ(net.server.readyCount(), 0);
    EXPECT_EQ(::CoglingGame::CoglingGame::airshipHealth(), 100u);
    EXPECT_TRUE(received(ann, EventChannel, encodeBackToLobby()));
    // The flag in the player's own record has to be cleared along with the count, or the two would
    // disagree at the next toggle.
    EXPECT_EQ(Kestrum::NetworkedGame::peerRecord(waitLevel->findPeer(ann.peerId()))->ready, 0);
}
