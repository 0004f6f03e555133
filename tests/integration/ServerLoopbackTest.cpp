// The server over real ENet on 127.0.0.1: the framework's server in this
// process, bare ENet clients beside it. What a tick sends is read from the
// bytes-sent counter (every send is counted once queued) and from what the
// clients receive; every wait ends by itself.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/Channels.h"
#include "net/ObjectMessages.h"
#include "net/StateMessages.h"
#include "net/WireFormat.h"
#include "support/TickClock.h"
#include "support/net/AddTo.h"
#include "support/net/RawClient.h"
#include "support/net/TestGame.h"

using namespace Kestrum;
using namespace std::chrono_literals;
using TestSupport::RawClient;
using TestSupport::ReceivedPacket;
using TestSupport::TestGame;
using TestSupport::TestObject;

namespace {

using Bytes = std::vector<uint8_t>;

// Reads the leading four bytes, where object messages carry the object's id and a level change its
// level's. A shorter packet gives UINT32_MAX, which stands for no id.
uint32_t idOf(const ReceivedPacket& packet) {
    return packet.bytes.size() >= 4 ? Wire::getU32(packet.bytes.data()) : UINT32_MAX;
}

// Looks at the leading id alone, so the packets must already be narrowed to one channel and
// length, as on() does; in another kind of message the same four bytes may mean something else.
bool holds(const std::vector<ReceivedPacket>& packets, uint32_t id) {
    for (const auto& packet : packets) {
        if (idOf(packet) == id) {
            return true;
        }
    }
    return false;
}

// A server and its bare clients, driven from the test: one server tick and
// one service of every client per round.
struct Loopback {
    // Declared before the clients, so it is built first and destroyed last: the clients go while
    // the server still exists.
    TestGame server;
    // Held by pointer because the tests keep references to several clients: the vector may move
    // its elements as it grows, but the clients themselves stay where they are.
    std::vector<std::unique_ptr<RawClient>> clients;

    explicit Loopback(int32_t cap = 12) : server(NetworkRole::Server, 0, cap) {}

    // Checks the condition before each round, so one that already holds costs no tick. With tick
    // false the server stands still and only the clients are serviced: whatever then arrives was
    // sent earlier, and the byte counter is left alone. A condition that is always false turns
    // this into a plain wait of the given length, whose false result is ignored.
    bool pump(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms, bool tick = true) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            if (tick) {
                server.update();
            }
            serviceClients();
            // Rounds follow each other far faster than real ticks would, so a time limit here says
            // nothing exact about how many ticks have run.
            std::this_thread::sleep_for(200us);
        }
        return true;
    }

    void serviceClients() {
        for (auto& client : clients) {
            client->service();
        }
    }

    // Only starts the connection; it completes while the caller pumps both sides.
    RawClient& connect() {
        clients.push_back(std::make_unique<RawClient>());
        RawClient& client = *clients.back();
        client.connect(static_cast<uint16_t>(server.port()));
        return client;
    }

    // Connects, says hello and waits for the level change into the lobby.
    RawClient& join(const std::string& name) {
        // Returns as soon as the level change is in. The creates that follow it may still be on
        // their way, so a test that counts them has to wait for them or settle first.
        RawClient& client = connect();
        EXPECT_TRUE(pump([&] { return client.isConnected(); }));
        client.send(HelloChannel, Bytes(name.begin(), name.end()), ENET_PACKET_FLAG_RELIABLE);
        EXPECT_TRUE(pump([&] { return !client.on(ObjectChannel, LevelChange::Length).empty(); }));
        return client;
    }

    // Ticks until two ticks in a row send nothing, then forgets what arrived.
    void settle() {
        int quiet = 0;
        EXPECT_TRUE(pump([&] {
            // Any tick that sends starts the count again: after ticks of 40, 0, 12, 0 and 0 bytes
            // the wait ends at the last. The first look, before any update, sees what the previous
            // tick left in the counter.
            quiet = NetworkedGame::bytesSent() == 0 ? quiet + 1 : 0;
            return quiet >= 2;
        }));
        // Silence on the server does not mean the packets have arrived. These 20 ms without ticks
        // collect the ones in flight, which would otherwise turn up after the clearing and be
        // taken for the test's own.
        pump([] { return false; }, 20ms, false);
        for (auto& client : clients) {
            client->received.clear();
        }
    }

    // One tick; the bytes it sent.
    uint32_t tick() {
        // Called directly like this, each update leaves just its own bytes in the counter, which
        // is what lets tests compare exact sums. The clients are not serviced here.
        server.update();
        return NetworkedGame::bytesSent();
    }

    // A player's object has its peer's id. The result is null once the player has left the lobby,
    // and the cast relies on the lobby holding nothing but TestObjects.
    TestObject* player(const RawClient& client) {
        return static_cast<TestObject*>(server.lobby().findObject(client.peerId()));
    }

    // The level deletes the object at the end of the tick it is killed in, so the pointer must not
    // be used after that; take the id beforehand if it is still needed.
    TestObject* addThing(glm::vec3 velocity = {0, 0, 0}) {
        TestObject* thing = TestObject::thing(NetworkedObject::nextId(), &server.lobby(), true, {2, 2, -1}, velocity);
        TestSupport::addTo(server.lobby(), thing);
        return thing;
    }
};

// An input is two bytes, its sequence number and the buttons held. The callers step the number by
// 2 and wrap it at 60, so 58 is followed by 0.
Bytes input(uint8_t seq, uint8_t buttons) {
    return {seq, buttons};
}

}  // namespace

TEST(ServerLoopback, HelloBringsTheLevelChangeThenEveryObjectOfTheLobby) {
    Loopback net;
    TestObject* thing = net.addThing();
    // Puts the object into the lobby before Ada arrives, so she hears of it through the joining
    // itself and not as a new object.
    net.tick();
    RawClient& a = net.join("Ada");
    ASSERT_TRUE(net.pump([&] { return a.on(ObjectChannel, ObjectCreate::Length).size() >= 2; }));
    std::vector<uint32_t> order;
    for (const auto& packet : a.received) {
        if (packet.channel == ObjectChannel) {
            // Level ids and object ids could be equal, so level changes are shifted by 1000 to
            // stay recognisable in the list.
            order.push_back(packet.bytes.size() == LevelChange::Length ? 1000 + idOf(packet) : idOf(packet));
        }
    }
    // The level change has to come first, since the creates after it belong to the new level; her
    // own player comes next, then what was already there.
    EXPECT_EQ(order, (std::vector<uint32_t>{1000 + TestGame::LobbyId, a.peerId(), thing->id()}));
    EXPECT_EQ(net.server.hellos, (std::vector<std::string>{"Ada"}));

    RawClient& b = net.join("Bo");
    ASSERT_TRUE(net.pump([&] { return holds(a.on(ObjectChannel, ObjectCreate::Length), b.peerId()); }));
    ASSERT_TRUE(net.pump([&] { return b.on(ObjectChannel, ObjectCreate::Length).size() >= 3; }));
    EXPECT_TRUE(holds(b.on(ObjectChannel, ObjectCreate::Length), a.peerId()));
    EXPECT_TRUE(holds(b.on(ObjectChannel, ObjectCreate::Length), b.peerId()));
    // Three are right for a: itself, the object and b. A fourth would mean its own player had also
    // been announced to it as a newcomer.
    EXPECT_EQ(a.on(ObjectChannel, ObjectCreate::Length).size(), 3u) << "its own player once, from the level change";
}

TEST(ServerLoopback, AnObjectCreatedAndKilledInOneTickReachesThePeersOnlyAsARemoval) {
    Loopback net;
    net.join("a");
    net.join("b");
    net.join("c");
    net.settle();
    TestObject* thing = net.addThing();
    // Read now, because the object no longer exists after the tick.
    const uint32_t id = thing->id();
    thing->kill();
    // One removal for each of the three clients and not a byte more, so no create went out. A
    // client must therefore cope with the removal of an id it has never heard of.
    EXPECT_EQ(net.tick(), 3 * ObjectRemove::Length);
    EXPECT_EQ(net.server.lobby().findObject(id), nullptr);
    for (auto& client : net.clients) {
        ASSERT_TRUE(net.pump([&] { return holds(client->on(ObjectChannel, ObjectRemove::Length), id); }, 5000ms,
                             false));
        // Checked once the removal is in: a create sent ahead of it on the same channel would have
        // arrived by now.
        EXPECT_FALSE(holds(client->on(ObjectChannel, ObjectCreate::Length), id));
    }
}

TEST(ServerLoopback, ANewObjectIsAnnouncedOnceThenSentEverySendPeriodWhileRelevant) {
    Loopback net;
    RawClient& a = net.join("a");
    net.join("b");
    net.settle();
    TestObject* thing = net.addThing({1.0f / 256.0f, 0, 0});
    std::vector<uint32_t> sent;
    glm::vec3 sentPosition{};
    for (int i = 0; i <= 80; ++i) {
        sent.push_back(net.tick());
        if (i == 79) {
            // Taken in the very tick of the second send, because the object moves on in tick 80
            // and its record with it.
            sentPosition = thing->lastRecord().position;
        }
    }
    // Created in tick 0; dirty when 40 steps have passed since the last send.
    std::vector<uint32_t> expected(81, 0);
    // Everything counts twice, once for each client. The object takes its first step in tick 0, so
    // the 40th falls in tick 39 and the 80th in tick 79.
    expected[0] = 2 * ObjectCreate::Length;
    expected[39] = 2 * ObjectState::Length;
    expected[79] = 2 * ObjectState::Length;
    EXPECT_EQ(sent, expected);
    ASSERT_TRUE(net.pump([&] { return a.on(StateChannel, ObjectState::Length).size() == 2; }, 5000ms, false));
    const auto states = a.on(StateChannel, ObjectState::Length);
    const auto state = ObjectState::decode(states.back().bytes.data(), states.back().bytes.size());
    ASSERT_TRUE(state);
    EXPECT_EQ(state->id, thing->id());
    EXPECT_EQ(state->position, sentPosition);
    // Exact equality is fair here: 1/256 and its multiples have exact float values, so 80 steps
    // add up to 0.3125 without rounding, giving 2.3125.
    EXPECT_EQ(sentPosition.x, 2.0f + 80.0f / 256.0f);
    // A velocity of 1/256 a tick travels as the whole number 1.
    EXPECT_EQ(state->velocity[0], 1);

    thing->relevant = false;
    uint32_t total = 0;
    // The last send was in tick 79, so the next would be due in tick 119. These 45 ticks run from
    // 81 to 125 and take that moment in.
    for (int i = 0; i < 45; ++i) {
        total += net.tick();
    }
    EXPECT_EQ(total, 0u) << "dirty but relevant to no one";
}

TEST(ServerLoopback, APeerAboutToChangeLevelsGetsNothingFromItsLevel) {
    Loopback net;
    RawClient& a = net.join("a");
    RawClient& b = net.join("b");
    net.settle();
    // Only queued here; the move itself happens within the next tick, the same one that announces
    // the new object. That is the overlap under test.
    net.player(a)->queueLevelTransfer(TestGame::ArenaId, {});
    TestObject* thing = net.addThing();
    // b: the new object and a's departure; a: the level change and itself.
    EXPECT_EQ(net.tick(),
              ObjectCreate::Length + ObjectRemove::Length + LevelChange::Length + ObjectCreate::Length);
    // The transfer's messages leave with the next tick's service.
    ASSERT_TRUE(net.pump([&] { return a.on(ObjectChannel, ObjectCreate::Length).size() == 1; }));
    const auto change = a.on(ObjectChannel, LevelChange::Length);
    ASSERT_EQ(change.size(), 1u);
    EXPECT_EQ(LevelChange::decode(change[0].bytes.data(), LevelChange::Length)->levelId, TestGame::ArenaId);
    // Its single create is its own player in the arena. The lobby's new object would have shown up
    // as a second one.
    EXPECT_EQ(idOf(a.on(ObjectChannel, ObjectCreate::Length)[0]), a.peerId());
    ASSERT_TRUE(net.pump([&] { return !b.on(ObjectChannel, ObjectRemove::Length).empty(); }, 5000ms, false));
    EXPECT_EQ(idOf(b.on(ObjectChannel, ObjectRemove::Length)[0]), a.peerId());
    EXPECT_TRUE(holds(b.on(ObjectChannel, ObjectCreate::Length), thing->id()));
    ENetPeer* moved = net.server.arena().findPeer(a.peerId());
    ASSERT_NE(moved, nullptr);
    // The level's list of peers and the peer's own record both have to name the arena; the next
    // line checks that the lobby has let go as well.
    EXPECT_EQ(NetworkedGame::peerRecord(moved)->levelId, TestGame::ArenaId);
    EXPECT_EQ(net.server.lobby().findPeer(a.peerId()), nullptr);
}

TEST(ServerLoopback, PlayerStatesByRecipient) {
    Loopback net;
    RawClient& a = net.join("a");
    RawClient& b = net.join("b");
    net.settle();
    // a walks right, one input every second tick; b sends nothing.
    uint8_t seq = 0;
    for (int round = 0; round < 80; ++round) {
        if (round % 2 == 0) {
            // Two ticks pass between inputs and the number grows by 2, so it keeps step with the
            // ticks. The 40 inputs run up to 58, start over at 0 and end at 20.
            seq = static_cast<uint8_t>((seq + 2) % 60);
            a.send(StateChannel, input(seq, 0x02), 0);
        }
        net.tick();
        net.serviceClients();
    }
    net.pump([] { return false; }, 50ms, false);
    const uint32_t aId = a.peerId();
    // Counts the states about a that a client received in one form; the length is what tells the
    // forms apart.
    auto ofA = [&](const RawClient& client, size_t length) {
        size_t n = 0;
        for (const auto& packet : client.on(StateChannel, length)) {
            n += idOf(packet) == aId ? 1 : 0;
        }
        return n;
    };
    // The owner gets its state in one form and everybody else in another, each with a short
    // version and a full one.
    EXPECT_GT(ofA(a, OwnPlayerState::ShortLength), 10u);
    EXPECT_GE(ofA(a, OwnPlayerState::FullLength), 2u) << "a keyframe every 30 ticks";
    EXPECT_GT(ofA(b, RemotePlayerState::ShortLength), 10u);
    EXPECT_GE(ofA(b, RemotePlayerState::FullLength), 2u);
    // b has sent no input, so no state about it goes out, neither to a nor to b itself.
    EXPECT_FALSE(holds(a.on(StateChannel, RemotePlayerState::ShortLength), b.peerId()));
    EXPECT_FALSE(holds(b.on(StateChannel, OwnPlayerState::ShortLength), b.peerId()));
    EXPECT_GT(net.player(a)->position().x, net.server.lobby().spawn.x);

    // A waiting player's last record is not valid: no state, dirty or not.
    TestObject* waiting = net.player(b);
    ASSERT_FALSE(waiting->lastRecord().valid);
    waiting->markDirty();
    const uint32_t before = NetworkedGame::bytesSent();
    // Called directly, past the tick's own choice of what to send, so it is sendState itself that
    // has to refuse. Marking the player dirty rules out that it stays silent merely for want of a
    // change.
    waiting->sendState(net.server.lobby().findPeer(a.peerId()));
    EXPECT_EQ(NetworkedGame::bytesSent(), before);
}

TEST(ServerLoopback, SendsCountEveryPeerAndTextWithoutItsKind) {
    Loopback net;
    net.join("a");
    net.join("b");
    RawClient& c = net.join("c");
    net.settle();
    const uint32_t before = NetworkedGame::bytesSent();
    const uint8_t event[] = {4, 1, 0, 0, 0};
    net.server.broadcast(event, sizeof event);
    // Five bytes to each of three peers. The checks below build on the same starting value.
    EXPECT_EQ(NetworkedGame::bytesSent() - before, 15u);
    net.server.broadcastText("hello", 1);
    // Another 15: only the five letters are counted for each peer, though six bytes travel, the
    // kind in front of them.
    EXPECT_EQ(NetworkedGame::bytesSent() - before, 30u);
    net.server.sendTo(event, sizeof event, net.server.lobby().findPeer(c.peerId()));
    // One peer only, so 5 more.
    EXPECT_EQ(NetworkedGame::bytesSent() - before, 35u);
    net.server.broadcastText("", 1);
    EXPECT_EQ(NetworkedGame::bytesSent() - before, 35u) << "an empty text is not sent";
    // These sends were made outside a tick and the waits below do not tick either, so the flush is
    // what puts the packets on the wire.
    enet_host_flush(NetworkedGame::host());
    for (auto& client : net.clients) {
        ASSERT_TRUE(net.pump([&] { return !client->on(TextChannel, 6).empty(); }, 5000ms, false));
        EXPECT_EQ(client->on(TextChannel, 6)[0].bytes, (Bytes{1, 'h', 'e', 'l', 'l', 'o'}));
        // c has the broadcast and the event sent to it alone; the others have just the broadcast.
        EXPECT_EQ(client->on(EventChannel, 5).size(), client.get() == &c ? 2u : 1u);
    }
}

TEST(ServerLoopback, PerSecondCountersAddUpWithWhatWasSent) {
    Loopback net;
    RawClient& a = net.connect();
    RawClient& b = net.connect();
    net.server.setClock(std::make_unique<TestSupport::TickClock>());
    std::vector<std::pair<uint32_t, uint32_t>> rolls;
    uint64_t sentTotal = 0;
    uint64_t receivedTotal = 0;
    bool helloSent = false;
    uint8_t seq = 0;
    TestObject* thing = nullptr;
    net.server.afterTick = [&](TestGame& game) {
        const uint32_t tick = game.tickCount();
        if (tick % 60 == 0) {
            // Each roll closes a stretch of 60 ticks, and adding up the rolls covers everything
            // sent and received until the last of them.
            rolls.emplace_back(NetworkedGame::bytesSentPerSecond(), NetworkedGame::bytesReceivedPerSecond());
            sentTotal += NetworkedGame::bytesSentPerSecond();
            receivedTotal += NetworkedGame::bytesReceivedPerSecond();
        }
        net.serviceClients();
        // Waits for both clients, so neither hello is tried on a connection that is not up yet;
        // the flag keeps it to one each.
        if (!helloSent && a.isConnected() && b.isConnected()) {
            a.send(HelloChannel, {'a'}, ENET_PACKET_FLAG_RELIABLE);
            b.send(HelloChannel, {'b'}, ENET_PACKET_FLAG_RELIABLE);
            helloSent = true;
        }
        if (tick == 100) {
            thing = TestObject::thing(NetworkedObject::nextId(), &game.lobby(), true, {}, {0.01f, 0, 0});
            TestSupport::addTo(game.lobby(), thing);
        }
        if (helloSent && tick < 280 && tick % 2 == 0) {
            seq = static_cast<uint8_t>((seq + 2) % 60);
            a.send(StateChannel, input(seq, 0x01), 0);
            b.send(StateChannel, input(seq, 0x02), 0);
        }
        if (tick == 250) {
            thing->kill();
        }
        // Stopping long after the last input lets it all arrive; a safety
        // limit ends the loop if the clients never connect.
        if (tick == 330 || tick > 5000) {
            Game::quit();
        }
    };
    net.server.run();
    ASSERT_TRUE(helloSent);
    ASSERT_GE(rolls.size(), 5u);
    EXPECT_EQ(rolls[0], std::make_pair(0u, 0u)) << "the first roll is at tick 0";
    // The last roll is at tick 300 and the loop stops at 330. What passed in between has not been
    // rolled yet and is still in the running counters.
    sentTotal += NetworkedGame::bytesSent();
    receivedTotal += NetworkedGame::bytesReceived();
    EXPECT_EQ(receivedTotal, a.sentBytes + b.sentBytes);
    ASSERT_TRUE(net.pump([&] { return a.receivedBytes + b.receivedBytes >= sentTotal; }, 5000ms, false));
    // The wait ends at or above the total, so this second look catches bytes that were received
    // but never counted.
    EXPECT_EQ(a.receivedBytes + b.receivedBytes, sentTotal);
    // Keeps the equalities from holding merely because next to nothing was sent.
    EXPECT_GT(sentTotal, 1000u);
}

TEST(ServerLoopback, AClientSixteenInputsBehindIsDisconnectedAtTheEndOfTheTick) {
    Loopback net;
    RawClient& a = net.join("a");
    RawClient& b = net.join("b");
    net.settle();
    const uint32_t aId = a.peerId();
    // Numbers 2 to 40 in steps of 2 make 20 inputs, four more than the 16 at which a client is let
    // go.
    for (uint8_t seq = 2; seq <= 40; seq += 2) {
        a.send(StateChannel, input(seq, 0x02), 0);
    }
    // Each send went out at once: the next tick's service takes all 20.
    const int stepsBefore = net.player(a)->counts.simulates;
    net.tick();
    ASSERT_GE(net.player(a)->inputQueueSize(), 16u);
    EXPECT_EQ(net.player(a)->counts.simulates, stepsBefore) << "not stepped in that tick";
    ASSERT_TRUE(net.pump([&] { return a.wasDisconnected() && NetworkedGame::peers().count(aId) == 0; }));
    // The player's object outlives the peer's record for a moment; one more tick clears it from
    // the level.
    net.tick();
    EXPECT_EQ(net.server.lobby().findObject(aId), nullptr) << "its player is removed";
    ASSERT_TRUE(net.pump([&] { return holds(b.on(ObjectChannel, ObjectRemove::Length), aId); }));
    EXPECT_EQ(net.server.clientsGone, 1);
}

TEST(ServerLoopback, AnEmptyPayloadIsRefusedOnEveryWayOut) {
    Loopback net;
    RawClient& a = net.join("a");
    RawClient& b = net.join("b");
    net.settle();
    ENetPeer* peer = net.server.lobby().findPeer(a.peerId());
    ASSERT_NE(peer, nullptr);

    // With the range coder on, ENet would read an empty packet's missing
    // data as it compressed the datagram.
    const uint8_t event[] = {4, 1, 0, 0, 0};
    // Tried with a valid pointer and a length of 0, then with no data at all: the length alone is
    // enough for a refusal.
    EXPECT_FALSE(NetworkedGame::sendPacket(peer, EventChannel, event, 0, ENET_PACKET_FLAG_RELIABLE));
    EXPECT_FALSE(NetworkedGame::sendPacket(peer, StateChannel, nullptr, 0, ENET_PACKET_FLAG_UNSEQUENCED));
    net.server.sendTo(event, 0, peer);
    net.server.broadcast(event, 0);
    // Looks into ENet's own queue, so the refusal does not rest on the return value alone. It has
    // to come before the flush, which would empty the queue.
    EXPECT_TRUE(enet_list_empty(&peer->outgoingCommands));
    EXPECT_EQ(NetworkedGame::bytesSent(), 0u);
    enet_host_flush(NetworkedGame::host());

    net.server.broadcast(event, sizeof event);
    enet_host_flush(NetworkedGame::host());
    for (RawClient* client : {&a, &b}) {
        ASSERT_TRUE(net.pump([&] { return !client->on(EventChannel, sizeof event).empty(); }, 5000ms, false));
        // A little longer, so that a stray packet behind the event would still be caught by the
        // counts below.
        net.pump([] { return false; }, 20ms, false);
        ASSERT_EQ(client->on(EventChannel, sizeof event).size(), 1u);
        // Counts every channel, not just the event's, since one of the refused packets was meant
        // for the state channel.
        EXPECT_EQ(client->received.size(), 1u) << "the empty ones never went";
        EXPECT_FALSE(client->wasDisconnected());
    }
}

TEST(ServerLoopback, PacketsBeyondTheLargestMessageGoNeitherWay) {
    Loopback net;
    RawClient& a = net.join("a");
    RawClient& b = net.join("b");
    net.settle();
    ENetPeer* peer = net.server.lobby().findPeer(a.peerId());
    ASSERT_NE(peer, nullptr);

    // Out: the host refuses it, and a refused send is not counted.
    const Bytes largest(MaxPacketSize, 4);
    const Bytes tooLong(MaxPacketSize + 1, 4);
    net.server.sendTo(tooLong.data(), tooLong.size(), peer);
    EXPECT_EQ(NetworkedGame::bytesSent(), 0u);
    net.server.sendTo(largest.data(), largest.size(), peer);
    EXPECT_EQ(NetworkedGame::bytesSent(), MaxPacketSize);

    // In (the bare clients keep ENet's own limit of 32 MB): what a sends
    // after its long packet, on another channel, arrives; the long one never
    // reaches the game. b's packet of the largest size does.
    a.send(EventChannel, tooLong, ENET_PACKET_FLAG_RELIABLE);
    a.send(TextChannel, {0, 'o', 'k'}, ENET_PACKET_FLAG_RELIABLE);
    ASSERT_TRUE(net.pump([&] { return !net.server.clientTexts.empty(); }));
    // Means something only after the text has arrived, as that was sent behind the long packet.
    EXPECT_TRUE(net.server.clientMessages.empty());
    // Sent by b, so the result does not depend on what the long packet left behind on a's event
    // channel.
    b.send(EventChannel, largest, ENET_PACKET_FLAG_RELIABLE);
    ASSERT_TRUE(net.pump([&] { return !net.server.clientMessages.empty(); }));
    EXPECT_EQ(net.server.clientMessages, (std::vector<Bytes>{largest}));
}

TEST(ServerLoopback, AClientBeyondThePlayerCapIsRefusedAndTheServerGoesOn) {
    Loopback net(2);
    RawClient& a = net.join("a");
    RawClient& b = net.join("b");
    // Kept out of the list of clients, so it is serviced by the condition below and can be
    // destroyed on its own.
    auto c = std::make_unique<RawClient>();
    c->connect(static_cast<uint16_t>(net.server.port()));
    // The host has no free slot: no connect event, no record, no reply.
    EXPECT_FALSE(net.pump(
        [&] {
            c->service();
            return c->isConnected();
        },
        1500ms));
    EXPECT_EQ(NetworkedGame::peers().size(), 2u);
    const uint8_t event[] = {1, 2, 0, 0, 0};
    // Shows that the two admitted clients are still served after the refusal.
    net.server.broadcast(event, sizeof event);
    ASSERT_TRUE(net.pump([&] { return !a.on(EventChannel, 5).empty() && !b.on(EventChannel, 5).empty(); }));

    // Once a slot is free the next client is admitted (the refused one has
    // given up, so it cannot take the slot first).
    c.reset();
    b.disconnectNow();
    // The slot is free only once the server has noticed the departure; joining earlier could meet
    // a full host.
    ASSERT_TRUE(net.pump([&] { return NetworkedGame::peers().size() == 1; }));
    RawClient& d = net.join("d");
    EXPECT_TRUE(d.isConnected());
    EXPECT_EQ(NetworkedGame::peers().size(), 2u);
}

TEST(ServerLoopback, AfterADroppedStallABacklogIsTrimmedAndOnlyThenDisconnects) {
    Loopback net;
    RawClient& a = net.join("a");
    net.settle();
    const uint32_t aId = a.peerId();
    uint8_t seq = 0;
    // Twenty inputs at once, again more than the 16 allowed. The number carries on from one burst
    // to the next, so the second starts at 42 and not at 2 again.
    auto burst = [&] {
        for (int i = 0; i < 20; ++i) {
            seq = static_cast<uint8_t>((seq + 2) % 60);
            a.send(StateChannel, input(seq, 0x02), 0);
        }
    };
    // The loop has just dropped a stall: the inputs that waited are the
    // server's doing.
    net.server.onStallDropped();
    burst();
    const int stepsBefore = net.player(a)->counts.simulates;
    net.tick();
    // During the grace the surplus is thrown away until the queue is below the limit, and the
    // player is stepped in the same tick instead of being held still.
    EXPECT_LT(net.player(a)->inputQueueSize(), 16u);
    EXPECT_GT(net.player(a)->counts.simulates, stepsBefore) << "stepped, not frozen";
    EXPECT_TRUE(net.server.lobby().peersToDisconnect().empty());
    // This wait does tick, so a disconnection that was merely delayed would have time to happen.
    net.pump([] { return false; }, 300ms);
    EXPECT_TRUE(a.isConnected());

    // Once the grace is over (here at once), the same burst is the client's.
    ConnectionLimits limits = net.server.connectionLimits();
    // With no grace ticks, even a stall reported a moment ago no longer excuses a backlog.
    limits.stallGraceTicks = 0;
    net.server.setConnectionLimits(limits);
    net.server.onStallDropped();
    EXPECT_FALSE(NetworkedGame::backlogIsServers());
    burst();
    ASSERT_TRUE(net.pump([&] { return a.wasDisconnected() && NetworkedGame::peers().count(aId) == 0; }));
}
