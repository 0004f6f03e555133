// What the pick-ups tell the clients, byte for byte, over real ENet on
// 127.0.0.1: a headless game server in this process, two bare clients whose
// players stand on one spot of the lobby, and pick-ups dropped on them.

#include <gtest/gtest.h>

#include "Globals.h"
#include "ObjectKinds.h"
#include "elements/Player.h"
#include "levels/WaitLevel.h"
#include "net/Channels.h"
#include "net/ObjectMessages.h"
#include "net/PeerRecord.h"
#include "physics/CollisionGrid.h"
#include "pickups/PowerupSpawner.h"
#include "support/GameLoopback.h"

using namespace CoglingGame;
using Kestrum::EventChannel;
using Kestrum::ObjectChannel;
using TestSupport::Bytes;
using TestSupport::GameLoopback;
using TestSupport::RawClient;
using TestSupport::received;

namespace {

Bytes withPlayerId(Bytes head, uint32_t id) {
    for (int i = 0; i < 4; ++i) {
        head.push_back(static_cast<uint8_t>(id >> (8 * i)));
    }
    return head;
}

// Create messages of one type id a client received.
size_t createsOfType(const RawClient& client, int32_t type) {
    size_t count = 0;
    for (const auto& packet : client.on(ObjectChannel, Kestrum::ObjectCreate::Length)) {
        const auto create = Kestrum::ObjectCreate::decode(packet.bytes.data(), packet.bytes.size());
        count += create && create->typeId == type ? 1 : 0;
    }
    return count;
}

}  // namespace

TEST(PickupNotices, ReachTheCollectorOrEveryClientByteForByte) {
    GameLoopback net;
    RawClient& ann = net.join("Ann");
    RawClient& bob = net.join("Bob");
    net.idle(10);
    auto* annPlayer = dynamic_cast<Player*>(waitLevel->findObject(ann.peerId()));
    ASSERT_NE(annPlayer, nullptr);
    Kestrum::PeerRecord* annRecord = Kestrum::NetworkedGame::peerRecord(waitLevel->findPeer(ann.peerId()));
    ASSERT_NE(annRecord, nullptr);
    const uint32_t id = ann.peerId();
    // On the server only the fight's director rebuilds the player grid; in
    // the lobby the test bins the players before each tick itself.
    auto binned = [] {
        waitLevel->playerGrid()->rebuild();
        return true;
    };

    struct Case {
        uint8_t type;
        Bytes message;
        bool toEveryone;
    } cases[] = {
        // The lobby's Paper Airplane takes no upgrade: the BB Gun first.
        {TypeId::BbGunEquip, withPlayerId({5, 9, 29}, id), true},
        {TypeId::PowerBoost, {5, 1, 7}, false},
        {TypeId::ShieldBoost, withPlayerId({5, 1, 37}, id), true},
        {TypeId::SpringBoost, withPlayerId({5, 1, 33}, id), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        // Both players stand at the lobby's spawn point; Ann's box comes
        // first in the grid's order.
        PowerupSpawner::spawn(*waitLevel, c.type, annPlayer->position() + glm::vec3(0.02f, 0.02f, 0.0f));
        ASSERT_TRUE(net.pump([&] { return binned() && received(ann, EventChannel, c.message); }));
        ASSERT_TRUE(net.pump([&] { return createsOfType(bob, c.type) == 1; }));
        net.idle(20);
        EXPECT_EQ(received(bob, EventChannel, c.message), c.toEveryone);
    }
    EXPECT_EQ(annRecord->powerups, 3u);
    // Each pick-up went away again on both clients.
    EXPECT_TRUE(net.pump([&] {
        return ann.on(ObjectChannel, Kestrum::ObjectRemove::Length).size() >= 4 &&
               bob.on(ObjectChannel, Kestrum::ObjectRemove::Length).size() >= 4;
    }));
}
