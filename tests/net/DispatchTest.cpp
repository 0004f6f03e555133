// The receive dispatch of both roles, fed packets directly: routing by
// channel, length and kind, what is dropped, and the server's peer records.
// The server's peers here are slots of its host that never connected, so
// whatever it sends them is refused (and must be freed).

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "net/Channels.h"
#include "net/ObjectMessages.h"
#include "support/TickClock.h"
#include "support/net/Encoded.h"
#include "support/net/TestGame.h"

using namespace Kestrum;
using TestSupport::encoded;
using TestSupport::TestGame;
using TestSupport::TestObject;

namespace {

using Bytes = std::vector<uint8_t>;

// The layout is left all zero. Routing on the object channel goes by length, so what matters to
// these tests is that the encoded message has its full 40 bytes and a level id.
Bytes levelChange(int32_t id) {
    return encoded(LevelChange{id, 0, {}});
}

// Owner, velocity and the last byte are fixed at zero, so a test varies just id, type and
// position. The result is 37 bytes long with the type id at offset 8, which the out-of-range check
// further down relies on when it patches that byte.
Bytes create(uint32_t id, int32_t type, glm::vec3 position = {1, 1, -1}) {
    return encoded(ObjectCreate{id, 0, type, position, {0, 0, 0}, 0});
}

// Starts each client test with the lobby as current level, because objects and states delivered
// afterwards are applied to the current level. The level change in the constructor already counts
// as one activation, so tests that check the counters start from 1 and not from 0.
struct ClientFixture {
    TestGame game{NetworkRole::Client};
    ClientFixture() { game.deliverToClient(ObjectChannel, levelChange(TestGame::LobbyId)); }
};

}  // namespace

// Walks through a first change, a repeated one, two refused ones and a real switch on one game, so
// the counters add up from step to step. Inserting a delivery in the middle shifts every later
// expectation.
TEST(ClientDispatch, LevelChangeMakesTheLevelCurrentAndClearsIt) {
    ClientFixture f;
    ASSERT_EQ(f.game.currentLevel(), &f.game.lobby());
    EXPECT_EQ(f.game.lobby().activations, 1);
    f.game.deliverToClient(ObjectChannel, create(5, TestObject::ThingType));
    ASSERT_NE(f.game.lobby().findObject(5), nullptr);

    // The level that already is current: deactivated, activated, cleared.
    f.game.deliverToClient(ObjectChannel, levelChange(TestGame::LobbyId));
    EXPECT_EQ(f.game.lobby().deactivations, 1);
    EXPECT_EQ(f.game.lobby().activations, 2);
    // The thing with id 5 was created before the repeated change. If the level were not cleared,
    // the create that follows would be a duplicate of a held id and would build nothing.
    EXPECT_TRUE(f.game.lobby().objects().empty());
    f.game.deliverToClient(ObjectChannel, create(5, TestObject::ThingType));
    EXPECT_NE(f.game.lobby().findObject(5), nullptr) << "the objects sent after it re-populate it";

    // Ids on both sides of the known levels. An unknown id must leave the current level in place,
    // and the count of 2 at the end shows that it is not deactivated either: one deactivation
    // comes from the repeated change and one from the switch to the arena.
    for (int32_t unknown : {0, 3}) {
        f.game.deliverToClient(ObjectChannel, levelChange(unknown));
        EXPECT_EQ(f.game.currentLevel(), &f.game.lobby()) << unknown;
    }
    f.game.deliverToClient(ObjectChannel, levelChange(TestGame::ArenaId));
    EXPECT_EQ(f.game.currentLevel(), &f.game.arena());
    EXPECT_EQ(f.game.lobby().deactivations, 2);
}

// A player whose id equals the client's own peer id becomes the local player and gets local
// authority; the one with id 4 is built the same way but stays remote. Since the client here was
// never given another id, 0 is its own.
TEST(ClientDispatch, ObjectCreateBuildsThroughTheGame) {
    ClientFixture f;
    f.game.deliverToClient(ObjectChannel, create(0, TestObject::PlayerType));  // own peer id 0
    f.game.deliverToClient(ObjectChannel, create(4, TestObject::PlayerType));
    f.game.deliverToClient(ObjectChannel, create(20, TestObject::ThingType, {2, 3, -1}));
    auto* own = static_cast<TestObject*>(f.game.lobby().findObject(0));
    auto* remote = static_cast<TestObject*>(f.game.lobby().findObject(4));
    ASSERT_NE(own, nullptr);
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(f.game.localTestPlayer(), own);
    EXPECT_TRUE(own->hasLocalAuthority());
    EXPECT_FALSE(remote->hasLocalAuthority());
    EXPECT_EQ(f.game.lobby().findObject(20)->position(), glm::vec3(2, 3, -1));

    // A second create for a held id builds nothing.
    f.game.deliverToClient(ObjectChannel, create(20, TestObject::ThingType, {9, 9, 9}));
    EXPECT_EQ(f.game.lobby().findObject(20)->position(), glm::vec3(2, 3, -1));
    // The list holds 20 once: the duplicate create is refused before the game builds anything, so
    // a held object keeps its position and its state.
    EXPECT_EQ(f.game.createdIds, (std::vector<uint32_t>{0, 4, 20}));

    // Type ids outside 0 to 39 never reach the game.
    Bytes bad = create(30, 1);
    // Offset 8 is the low byte of the little-endian type id, after four bytes of id and four of
    // owner. Patching the finished message keeps its length valid, so the range check is what
    // refuses it, and 40 is the first value beyond the range.
    bad[8] = 40;
    const uint64_t dropped = NetworkedGame::droppedPackets();
    f.game.deliverToClient(ObjectChannel, bad);
    EXPECT_EQ(f.game.lobby().findObject(30), nullptr);
    EXPECT_EQ(NetworkedGame::droppedPackets(), dropped + 1);

    // The local player's object goes: nothing points at it any more.
    f.game.deliverToClient(ObjectChannel, encoded(ObjectRemove{0, {0, 0, 0}}));
    // The removal deletes the object at once, so `own` dangles from here on and must not be read
    // again. The game's own pointer has to be reset in the same step, or the client would go on
    // using a deleted player.
    EXPECT_EQ(f.game.localTestPlayer(), nullptr);
}

// Checks the order inside a removal: the object is first moved to the position in the message,
// then its death effect plays, then it is deleted. The effect thus appears where the server saw
// the object end, not where the client last had it.
TEST(ClientDispatch, ObjectRemoveMovesPlaysAndDeletesAtOnce) {
    ClientFixture f;
    f.game.deliverToClient(ObjectChannel, create(20, TestObject::ThingType));
    auto* thing = static_cast<TestObject*>(f.game.lobby().findObject(20));
    // Starts at -1 so that a hook that never ran can be told from an object that went without an
    // effect. The counters must be copied in the hook, since the object cannot be read once it is
    // deleted.
    int effects = -1;
    glm::vec3 last{};
    thing->onDestroyed = [&](uint32_t) {
        effects = thing->counts.deathEffects;
        last = thing->position();
    };
    f.game.deliverToClient(ObjectChannel, encoded(ObjectRemove{21, {5, 5, 5}}));
    EXPECT_NE(f.game.lobby().findObject(20), nullptr) << "an id the level does not hold changes nothing";
    f.game.deliverToClient(ObjectChannel, encoded(ObjectRemove{20, {5, 6, 7}}));
    EXPECT_EQ(f.game.lobby().findObject(20), nullptr);
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(last, glm::vec3(5, 6, 7));
}

TEST(ClientDispatch, WhatDoesNotFitIsDropped) {
    ClientFixture f;
    f.game.deliverToClient(ObjectChannel, create(20, TestObject::ThingType));
    // The lengths sit right beside valid ones: 41 is one over a level change, 15 one under a
    // removal, and three bytes of state cannot hold an object id. The last entry names object 20,
    // which exists, so it gets as far as the object itself; its seven bytes would suit a remote
    // player's short state, but a thing takes 20.
    struct Case {
        const char* name;
        uint8_t channel;
        Bytes bytes;
    } cases[] = {
        {"41 bytes on the object channel", ObjectChannel, Bytes(41, 0)},
        {"a removal one byte short", ObjectChannel, Bytes(15, 0)},
        {"three bytes of state", StateChannel, {20, 0, 0}},
        {"one byte of text", TextChannel, {1}},
        {"an empty event", EventChannel, {}},
        {"channel 0", 0, {1, 2, 3, 4}},
        {"the hello channel", HelloChannel, {1, 2}},
        {"channel 8", 8, {1}},
        {"a state of the wrong length", StateChannel, {20, 0, 0, 0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        // The counter is shared by all games in the process and is not reset between cases, so
        // each check compares with the value read just before the delivery.
        const uint64_t dropped = NetworkedGame::droppedPackets();
        f.game.deliverToClient(c.channel, c.bytes);
        EXPECT_EQ(NetworkedGame::droppedPackets(), dropped + 1) << c.name;
    }
    EXPECT_TRUE(f.game.serverTexts.empty());
    EXPECT_TRUE(f.game.serverMessages.empty());
    EXPECT_EQ(f.game.currentLevel(), &f.game.lobby());
    ASSERT_NE(f.game.lobby().findObject(20), nullptr);
    EXPECT_EQ(f.game.lobby().findObject(20)->inputQueueSize(), 0u);

    // States of objects not held are lost, without counting as malformed.
    const uint64_t dropped = NetworkedGame::droppedPackets();
    // Twenty zero bytes are a well-formed state for id 0, which this level does not hold. The
    // length is right on purpose, to separate an unknown object from a malformed message.
    f.game.deliverToClient(StateChannel, Bytes(20, 0));
    EXPECT_EQ(NetworkedGame::droppedPackets(), dropped);

    // The first byte of a text is split off as its kind and the rest becomes the string. An event
    // is handed on whole, its first byte included, as the next expectations show.
    f.game.deliverToClient(TextChannel, {1, 'h', 'i'});
    f.game.deliverToClient(EventChannel, {4, 0, 0, 0, 0});
    EXPECT_EQ(f.game.serverTexts, (std::vector<std::pair<uint8_t, std::string>>{{1, "hi"}}));
    EXPECT_EQ(f.game.serverMessages, (std::vector<Bytes>{{4, 0, 0, 0, 0}}));
}

// Two rounds, because the limit belongs to the host and must be set again for each attempt; a
// limit set on the first host alone would pass round 0 and fail round 1. No server has to answer:
// connecting reports that the attempt began, not that it succeeded.
TEST(ClientDispatch, EachAttemptsHostTakesNothingBeyondTheLargestMessage) {
    TestGame game(NetworkRole::Client);
    for (int attempt = 0; attempt < 2; ++attempt) {
        ASSERT_TRUE(game.connect("127.0.0.1", 9));
        ASSERT_NE(NetworkedGame::host(), nullptr);
        EXPECT_EQ(NetworkedGame::host()->maximumPacketSize, MaxPacketSize) << attempt;
        game.disconnect();
    }
}

// Follows one peer through its whole life. The record exists from the connect on, but has no level
// and no player until the hello arrives, and the level learns of the peer only when the transfers
// are processed.
TEST(ServerDispatch, RecordsLiveFromConnectToDisconnect) {
    TestGame game(NetworkRole::Server, 0, 4);
    ENetPeer* peer = game.connectFakePeer(2);
    ASSERT_NE(peer, nullptr);
    PeerRecord* record = NetworkedGame::peerRecord(peer);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->id, 2u);
    EXPECT_EQ(record->levelId, 0);
    EXPECT_EQ(record->player, nullptr);
    EXPECT_EQ(NetworkedGame::peers().count(2), 1u);

    // Input before the hello reaches no one.
    game.deliverToServer(peer, StateChannel, {2, 0});
    // The name ends at the first zero byte, so the trailing 'x' is cut off. The hello also creates
    // the player at once, under the peer's id, and queues it for the first level.
    game.deliverToServer(peer, HelloChannel, {'A', 'd', 'a', 0, 'x'});
    EXPECT_EQ(record->name, "Ada");
    ASSERT_NE(record->player, nullptr);
    // Without this call the player exists in the record but in no level, and the lookup below
    // would find nothing. A full server update runs the transfers itself.
    game.processTransfers();
    TestObject* player = static_cast<TestObject*>(game.lobby().findObject(2));
    ASSERT_EQ(player, record->player);
    EXPECT_EQ(game.lobby().findPeer(2), peer);
    EXPECT_EQ(game.lobby().peersAdded, 1);
    EXPECT_EQ(player->position(), game.lobby().spawn);
    EXPECT_EQ(NetworkedGame::bytesSent(), 0u) << "sends to a peer that is not connected are refused";

    game.deliverToServer(peer, StateChannel, {2, 0x02});
    // One record and not two: the input sent ahead of the hello was not kept for the player that
    // came later.
    EXPECT_EQ(player->inputQueueSize(), 1u);

    // The record and the level's peer entry go immediately, while the player is merely marked dead
    // and stays in the level until the removals are processed. `record` must not be read after
    // this call; `player` remains valid up to the removal.
    game.disconnectFakePeer(peer);
    EXPECT_EQ(game.clientsGone, 1);
    EXPECT_EQ(NetworkedGame::peerRecord(peer), nullptr);
    EXPECT_EQ(NetworkedGame::peers().count(2), 0u);
    EXPECT_EQ(game.lobby().findPeer(2), nullptr);
    EXPECT_EQ(game.lobby().peersRemoved, 1);
    EXPECT_TRUE(player->isDead());
    game.lobby().processRemovals();
    EXPECT_EQ(game.lobby().findObject(2), nullptr);
}

// Here the player has been created but still waits in the transfer queue, so it is in no level
// when its client goes. The disconnect has to deal with that queued entry too, or the next update
// would place a player without a client in the lobby.
TEST(ServerDispatch, AClientLeavingInTheTickOfItsHelloLeavesNoPlayerBehind) {
    TestGame game(NetworkRole::Server, 0, 4);
    ENetPeer* peer = game.connectFakePeer(1);
    game.deliverToServer(peer, HelloChannel, {'B'});
    game.disconnectFakePeer(peer);
    game.update();
    EXPECT_EQ(game.lobby().findObject(1), nullptr);
    EXPECT_TRUE(game.lobby().objects().empty());
    EXPECT_TRUE(game.transfers().empty());
}

TEST(ServerDispatch, RoutesByChannelAndDropsTheRest) {
    TestGame game(NetworkRole::Server, 0, 4);
    ENetPeer* peer = game.connectFakePeer(0);
    // The object channel entry has 37 bytes, exactly the length of a create, so it is the channel
    // and not the length that gets it refused: on this side objects are something to send, not to
    // accept.
    struct Case {
        const char* name;
        uint8_t channel;
        Bytes bytes;
        bool dropped;
    } cases[] = {
        {"event", EventChannel, {0, 1}, false},
        {"empty event", EventChannel, {}, true},
        {"text", TextChannel, {0, 'y', 'o'}, false},
        {"one byte of text", TextChannel, {0}, true},
        {"object channel is the server's", ObjectChannel, Bytes(37, 0), true},
        {"channel 0", 0, {1}, true},
        {"channel 5", 5, {1}, true},
    };
    for (const auto& c : cases) {
        const uint64_t dropped = NetworkedGame::droppedPackets();
        game.deliverToServer(peer, c.channel, c.bytes);
        EXPECT_EQ(NetworkedGame::droppedPackets(), dropped + (c.dropped ? 1 : 0)) << c.name;
    }
    EXPECT_EQ(game.clientMessages, (std::vector<Bytes>{{0, 1}}));
    EXPECT_EQ(game.clientTexts, (std::vector<std::pair<uint8_t, std::string>>{{0, "yo"}}));

    // A peer without a record (never connected, or gone) is not trusted.
    ENetPeer* stranger = &NetworkedGame::host()->peers[3];
    const uint64_t dropped = NetworkedGame::droppedPackets();
    game.deliverToServer(stranger, EventChannel, {0, 1});
    game.deliverToServer(stranger, HelloChannel, {'Z'});
    EXPECT_EQ(NetworkedGame::droppedPackets(), dropped + 2);
    EXPECT_EQ(game.clientMessages.size(), 1u);
    EXPECT_TRUE(game.hellos.empty());
    // A disconnect without a record must not reach the game's hook, otherwise it would be told of
    // a client leaving that it never saw arrive.
    game.disconnectFakePeer(stranger);
    EXPECT_EQ(game.clientsGone, 0);
}

TEST(ByteCounters, RollAtTickZeroAndEverySixtyTicks) {
    TestGame game(NetworkRole::Server);
    game.setClock(std::make_unique<TestSupport::TickClock>());
    std::vector<uint32_t> perSecond;
    // The hook runs after the roll of its tick, so what it adds at tick 60 already belongs to the
    // next second. It runs for ticks 0 to 125, which makes 126 entries; quitting lets the current
    // tick finish and starts no other.
    game.afterTick = [&](TestGame& g) {
        perSecond.push_back(NetworkedGame::bytesSentPerSecond());
        NetworkedGame::addBytesSent(2);
        NetworkedGame::addBytesReceived(1);
        if (g.tickCount() == 125) {
            Game::quit();
        }
    };
    game.run();
    ASSERT_EQ(perSecond.size(), 126u);
    EXPECT_EQ(perSecond[0], 0u);
    EXPECT_EQ(perSecond[59], 0u);
    // Ticks 0 to 59 add 2 bytes each, and the roll at tick 60 publishes the 120. The roll at tick
    // 0 published 0, which stays visible up to tick 59. Ticks 60 to 119 give the second 120, and
    // at 1 byte per tick the received rate is 60.
    EXPECT_EQ(perSecond[60], 120u);
    EXPECT_EQ(perSecond[119], 120u);
    EXPECT_EQ(perSecond[120], 120u);
    EXPECT_EQ(NetworkedGame::bytesReceivedPerSecond(), 60u);
    EXPECT_EQ(NetworkedGame::bytesSent(), 12u) << "ticks 120 to 125 of the second under way";
}
