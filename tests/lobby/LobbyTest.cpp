// The lobby's start rule and the moves into the fight, with a real game
// server in this process and bare ENet clients on 127.0.0.1.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "Globals.h"
#include "levels/FightLevel.h"
#include "levels/WaitLevel.h"
#include "net/Channels.h"
#include "net/GameMessages.h"
#include "net/ObjectMessages.h"
#include "physics/CollisionGrid.h"
#include "support/GameLoopback.h"

using namespace CoglingGame;
using Kestrum::EventChannel;
using Kestrum::ObjectChannel;
using TestSupport::GameLoopback;
using TestSupport::RawClient;

namespace {

// Plays the lobby through from hello to arena, with server and clients stepped in one thread of
// control. The tests look at both ends: the packets a RawClient has received, decoded by creates
// and changeInto, and the server's own waitLevel and fightLevel. A player's object carries its
// client's peer id, which is how the helpers find it on either side. Where the exact tick matters,
// firstMoveIntoFight steps the server itself instead of leaving that to pump.
const glm::vec3 FightArrival{15.2578125f, 4.5f, -1.0f};

// Collects creates from every level the client has been in, so one id can occur more than once;
// packets that do not decode are left out.
std::vector<Kestrum::ObjectCreate> creates(const RawClient& client) {
    std::vector<Kestrum::ObjectCreate> found;
    for (const auto& packet : client.on(ObjectChannel, Kestrum::ObjectCreate::Length)) {
        if (auto message = Kestrum::ObjectCreate::decode(packet.bytes.data(), packet.bytes.size())) {
            found.push_back(*message);
        }
    }
    return found;
}

// Tells whether a create for this id ever arrived; a later removal does not turn the answer back
// to false.
bool seesObject(const RawClient& client, uint32_t id) {
    const auto all = creates(client);
    return std::any_of(all.begin(), all.end(), [&](const auto& c) { return c.id == id; });
}

// Gives the first change into that level, or nothing if none has arrived yet, so it also serves as
// a condition for pump.
std::optional<Kestrum::LevelChange> changeInto(const RawClient& client, int32_t levelId) {
    for (const auto& packet : client.on(ObjectChannel, Kestrum::LevelChange::Length)) {
        auto message = Kestrum::LevelChange::decode(packet.bytes.data(), packet.bytes.size());
        if (message && message->levelId == levelId) {
            return message;
        }
    }
    return std::nullopt;
}

// Asks the server's level, not the client's packets, so it is true before the client has heard of
// the move.
bool inFight(const RawClient& client) {
    return fightLevel->findObject(client.peerId()) != nullptr;
}

// Runs single server ticks until someone has moved into the fight; the
// players who moved in that tick.
std::set<uint32_t> firstMoveIntoFight(GameLoopback& net, const std::vector<RawClient*>& players) {
    std::set<uint32_t> moved;
    // The bound ends the loop when nobody ever moves; the set is then empty and the caller's
    // comparison fails.
    for (int round = 0; round < 400 && moved.empty(); ++round) {
        net.server.update();
        for (auto& client : net.clients) {
            client->service();
        }
        // Looks at all players after the same tick, so a player who followed one tick later would
        // be absent from the result.
        for (RawClient* player : players) {
            if (inFight(*player)) {
                moved.insert(player->peerId());
            }
        }
    }
    return moved;
}

void ready(GameLoopback& net, RawClient& client) {
    net.send(client, EventChannel, encodeReadyToggle(true));
}

}  // namespace

TEST(Lobby, TwoPlayersSayHelloAndSeeEachOther) {
    GameLoopback net;
    RawClient& ann = net.join("Ann");
    RawClient& bob = net.join("Bob");
    ASSERT_TRUE(net.pump([&] { return seesObject(ann, bob.peerId()) && seesObject(bob, ann.peerId()); }));
    EXPECT_TRUE(seesObject(ann, ann.peerId()));
    EXPECT_TRUE(seesObject(bob, bob.peerId()));
    EXPECT_EQ(waitLevel->peers().size(), 2u);
}

TEST(Lobby, OneReadyOfTwoStartsNothing) {
    GameLoopback net;
    RawClient& ann = net.join("Ann");
    net.join("Bob");
    ready(net, ann);
    // A start that must not happen can only be ruled out after giving the server time to make it.
    net.idle(30);
    EXPECT_FALSE(net.server.isGameRunning());
    EXPECT_EQ(waitLevel->peers().size(), 2u);
    EXPECT_TRUE(fightLevel->peers().empty());
    EXPECT_FALSE(received(ann, EventChannel, encodeWaveComplete(0)));
}

TEST(Lobby, BothReadyMovesBothIntoTheSameArenaInOneTick) {
    GameLoopback net;
    RawClient& ann = net.join("Ann");
    RawClient& bob = net.join("Bob");
    ready(net, ann);
    ASSERT_FALSE(net.server.isGameRunning());

    // Sent directly rather than through ready, so that firstMoveIntoFight runs the ticks that
    // follow and can see the very one in which the players move.
    bob.send(EventChannel, encodeReadyToggle(true), ENET_PACKET_FLAG_RELIABLE);
    EXPECT_EQ(firstMoveIntoFight(net, {&ann, &bob}), (std::set<uint32_t>{ann.peerId(), bob.peerId()}));
    EXPECT_TRUE(net.server.isGameRunning());
    EXPECT_TRUE(waitLevel->peers().empty());

    const ArenaLayout layout = fightLevel->arenaLayout();
    EXPECT_EQ(fightLevel->geometryGrid()->boxes().size(), FightLevel::PlatformBoxCount);
    for (RawClient* client : {&ann, &bob}) {
        SCOPED_TRACE(client == &ann ? "Ann" : "Bob");
        const uint32_t own = client->peerId();
        // The id alone would not do: the client already got a create for its own player in the
        // lobby. The arrival position tells the arena's create apart.
        auto arrivedOwn = [&] {
            const auto all = creates(*client);
            return std::any_of(all.begin(), all.end(),
                               [&](const auto& c) { return c.id == own && c.position == FightArrival; });
        };
        ASSERT_TRUE(net.pump([&] { return changeInto(*client, FightLevelId) && arrivedOwn(); }));
        EXPECT_TRUE(received(*client, EventChannel, encodeWaveComplete(0)));
        // The layout sent to each client must equal the server's, or the two would stand on
        // different ledges.
        EXPECT_EQ(changeInto(*client, FightLevelId)->layout, layout);
        EXPECT_EQ(client->on(ObjectChannel, Kestrum::LevelChange::Length).back().bytes.size(), 40u);
    }
}

TEST(Lobby, DeparturesCanLetTheOthersStart) {
    struct Case {
        const char* what;
        std::vector<int> readyFirst;  // indexes of Ann, Bob, Cy
        int leaver;
        std::vector<int> readyAfter;
        std::vector<int> fighters;
    } cases[] = {
        {"a ready player leaves, the others get ready", {0}, 0, {1, 2}, {1, 2}},
        {"the one player not ready leaves", {0, 1}, 2, {}, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameLoopback net;
        std::vector<RawClient*> players = {&net.join("Ann"), &net.join("Bob"), &net.join("Cy")};
        for (int i : c.readyFirst) {
            ready(net, *players[i]);
        }
        // Gives the toggles time to take effect, so the check below shows that one missing player
        // still holds the start back.
        net.idle(10);
        ASSERT_FALSE(net.server.isGameRunning());

        players[c.leaver]->disconnectNow();
        // Waits until the server has noticed the departure, so the later toggles are counted among
        // the two who remain.
        ASSERT_TRUE(net.pump([&] { return Kestrum::NetworkedGame::peers().size() == 2; }));
        for (int i : c.readyAfter) {
            players[i]->send(EventChannel, encodeReadyToggle(true), ENET_PACKET_FLAG_RELIABLE);
        }
        // In the second case nobody sends anything more: Ann and Bob are ready, Cy leaves, and the
        // departure alone must start the game.
        ASSERT_TRUE(net.pump([&] { return net.server.isGameRunning(); }));
        net.idle(5);
        for (int i : c.fighters) {
            EXPECT_TRUE(inFight(*players[i])) << i;
        }
        // Together with the loop above this rules out anybody extra in the fight, such as the
        // player who left.
        EXPECT_EQ(fightLevel->peers().size(), c.fighters.size());
    }
}

TEST(Lobby, APeerThatNeverSaysHelloDoesNotBlockTheStart) {
    GameLoopback net;
    RawClient& mute = net.connect();
    ASSERT_TRUE(net.pump([&] { return mute.isConnected(); }));
    // Its ready toggle is ignored: it has no player.
    net.send(mute, EventChannel, encodeReadyToggle(true));
    // Were this toggle counted, the number of ready players could no longer be compared with the
    // number of players.
    EXPECT_EQ(net.server.readyCount(), 0);
    net.idle(20);
    EXPECT_FALSE(net.server.isGameRunning());

    RawClient& ann = net.join("Ann");
    ann.send(EventChannel, encodeReadyToggle(true), ENET_PACKET_FLAG_RELIABLE);
    // Ann is the only one with a player, so her toggle alone is enough.
    EXPECT_EQ(firstMoveIntoFight(net, {&ann}), std::set<uint32_t>{ann.peerId()});
    // The silent peer is passed over, not dropped: it is still connected after the start.
    EXPECT_EQ(Kestrum::NetworkedGame::peers().size(), 2u);
}

