// The one damage rule and healing, on a player-id element whose peer is a
// real client: its statistics and the health broadcast it receives.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "ElementsFixture.h"
#include "Globals.h"
#include "levels/WaitLevel.h"
#include "net/Channels.h"
#include "net/GameMessages.h"
#include "support/GameLoopback.h"

using namespace ElementsTest;
using TestSupport::GameLoopback;
using TestSupport::RawClient;

namespace {

// Picks the health messages out of everything the client received on the event channel, in order
// of arrival. The length is compared before the first byte is read, so a shorter packet is never
// indexed. The result holds copies, which remain valid when the received list is cleared.
std::vector<TestSupport::Bytes> healthMessages(const RawClient& client) {
    std::vector<TestSupport::Bytes> found;
    for (const auto& bytes : TestSupport::packetsOn(client, Kestrum::EventChannel)) {
        if (bytes.size() == CoglingGame::PlayerHealthLength && bytes[0] == 5) {
            found.push_back(bytes);
        }
    }
    return found;
}

}  // namespace

TEST(Damage, ArmourDeathRefusalAndTheStatisticsOfTheHitPlayer) {
    struct Case {
        const char* name;
        uint32_t hitPoints;
        uint32_t armour;
        bool allowed;
        std::vector<uint32_t> hits;
        // Armour is subtracted from each hit: 3 points against armour 1 take 2, so 5 becomes 3.
        uint32_t after;
        // Also set by a refused hit, but not by one that the armour swallows whole.
        bool wasHit;
        bool justDied;
        int onKilled;
        uint32_t deaths;
        // Counts the points really lost: a 3-point hit on the last hit point adds 1, not 3.
        uint32_t damageTaken;
        size_t messages;  // PlayerHealth broadcasts, each with min(after, 255)
    } cases[] = {
        {"armour 1 swallows a 1-point hit", 5, 1, true, {1}, 5, false, false, 0, 0, 0, 0},
        {"a 3-point hit on 1 hit point", 1, 0, true, {3}, 0, true, true, 1, 1, 1, 1},
        {"a second hit at 0 changes nothing", 1, 0, true, {3, 3}, 0, true, true, 1, 1, 1, 1},
        {"a refused hit still tells the unchanged value", 5, 0, false, {2}, 5, true, false, 0, 0, 0, 1},
        {"armour below the hit", 5, 1, true, {3}, 3, true, false, 0, 0, 2, 1},
        {"one byte carries at most 255", 300, 0, true, {1}, 299, true, false, 0, 0, 1, 1},
    };
    GameLoopback net;
    RawClient& ann = net.join("Ann");
    // The element takes this client's peer id, which makes the damage rule treat it as Ann's
    // player and book the statistics in her record.
    const uint32_t id = ann.peerId();
    ENetPeer* peer = CoglingGame::waitLevel->findPeer(id);
    ASSERT_NE(peer, nullptr);
    Kestrum::PeerRecord* record = Kestrum::NetworkedGame::peerRecord(peer);
    ASSERT_NE(record, nullptr);
    Arena arena;
    arena.addPeer(peer);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Late messages of the previous case must arrive before the list is cleared, or they would
        // count for this one.
        net.idle(10);
        ann.received.clear();
        record->damageTaken = 0;
        record->deaths = 0;
        auto element = std::make_unique<TestEnemy>(id, &arena, glm::vec3(1.0f), c.hitPoints, c.armour);
        element->allow = c.allowed;
        for (uint32_t hit : c.hits) {
            element->damage(hit, 13);
        }
        EXPECT_EQ(element->hitPoints(), c.after);
        EXPECT_EQ(element->wasHit(), c.wasHit);
        EXPECT_EQ(element->justDied(), c.justDied);
        // Damage reports itself by message and leaves this flag alone; healing is what sets it.
        EXPECT_FALSE(element->healthChanged());
        EXPECT_EQ(element->deaths, c.onKilled);
        EXPECT_EQ(record->deaths, c.deaths);
        EXPECT_EQ(record->damageTaken, c.damageTaken);
        // Limited before the cast: 299 is sent as 255, whereas the cast alone would give 43.
        const auto expected = CoglingGame::encodePlayerHealth(static_cast<uint8_t>(id),
                                                              static_cast<uint8_t>(std::min<uint32_t>(c.after, 255)));
        // This waits only for the minimum and holds at once when no message is expected. The idle
        // time after it lets surplus messages arrive, which the exact comparison then catches.
        ASSERT_TRUE(net.pump([&] { return healthMessages(ann).size() >= c.messages; }));
        net.idle(10);
        EXPECT_EQ(healthMessages(ann), std::vector<TestSupport::Bytes>(c.messages, expected));
    }

    // An id above the player cap is no player: no message, no statistics.
    ann.received.clear();
    record->deaths = 0;
    TestEnemy enemy(20, &arena, glm::vec3(1.0f), 5, 0);
    // 9 points on 5 hit points must end at 0; an unsigned subtraction without a limit would wrap.
    enemy.damage(9, 3);
    EXPECT_EQ(enemy.hitPoints(), 0u);
    EXPECT_EQ(enemy.deaths, 1);
    EXPECT_EQ(enemy.lastAttacker, 3u);
    // A message sent by mistake needs time to arrive before its absence means anything.
    net.idle(20);
    EXPECT_TRUE(healthMessages(ann).empty());
    EXPECT_EQ(record->deaths, 0u);
}

TEST(Damage, HealSaturatesAtTheMaximumWithoutWrapping) {
    struct Case {
        uint32_t damageFirst;
        uint32_t heal;
        uint32_t after;
        bool changed;
    } cases[] = {
        {1, 5, 5, true},           // 4 of 5, healed by 5
        {0, 5, 5, false},          // full: nothing moves, no flag
        {4, 1, 2, true},           // 1 of 5 healed by 1
        {4, UINT32_MAX, 5, true},  // a sum that would wrap
        {5, 0, 0, false},
    };
    Server server;
    for (const auto& c : cases) {
        auto element = std::make_unique<TestEnemy>(&server.arena, glm::vec3(1.0f), 5);
        // The element has no armour, so the full amount comes off: 4 leaves 1 of 5. Adding
        // UINT32_MAX to that 1 would wrap to 0, yet the result must be 5.
        element->damage(c.damageFirst, 0);
        element->heal(c.heal);
        EXPECT_EQ(element->hitPoints(), c.after) << c.damageFirst << " " << c.heal;
        // Damage does not set the flag, so it can only come from heal(), and only when the value
        // really moved.
        EXPECT_EQ(element->healthChanged(), c.changed) << c.damageFirst << " " << c.heal;
    }
}
