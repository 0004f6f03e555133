// An enemy in a real match over real ENet on 127.0.0.1: a client readies,
// is sent into the fight, and a real aircraft's bomb finds its player
// through the fight level's own server ticks; the client sees the aircraft
// and the bomb come and go and its player's health drop.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Globals.h"
#include "ObjectKinds.h"
#include "elements/Player.h"
#include "enemies/EnemyAirLevel1.h"
#include "levels/FightLevel.h"
#include "net/Channels.h"
#include "net/GameMessages.h"
#include "net/ObjectMessages.h"
#include "support/GameLoopback.h"

using namespace CoglingGame;
using TestSupport::GameLoopback;
using TestSupport::RawClient;

namespace {

// The type ids of the objects a client was told about, in arrival order.
std::vector<int32_t> createdKinds(const RawClient& client) {
    std::vector<int32_t> kinds;
    for (const auto& packet : client.on(Kestrum::ObjectChannel, Kestrum::ObjectCreate::Length)) {
        if (auto message = Kestrum::ObjectCreate::decode(packet.bytes.data(), packet.bytes.size())) {
            kinds.push_back(message->typeId);
        }
    }
    return kinds;
}

}  // namespace

TEST(EnemyMatch, ARealAircraftsBombHitsAPlayerInTheFightAndItsClientIsTold) {
    GameLoopback net;
    RawClient& ann = net.join("Ann");
    net.send(ann, Kestrum::EventChannel, encodeReadyToggle(true));
    ASSERT_TRUE(net.pump([&] { return fightLevel->findObject(ann.peerId()) != nullptr; }));
    ASSERT_TRUE(net.server.isGameRunning());
    auto* player = dynamic_cast<Player*>(fightLevel->findObject(ann.peerId()));
    ASSERT_NE(player, nullptr);
    // The lobby drew the ledges at random: they go out of the bomb's way.
    fightLevel->configure({17.5f, 0.5f, 17.5f, 0.5f, 17.5f, 0.5f, 17.5f, 0.5f});
    net.idle(30);
    const glm::vec3 stands = player->position();
    ASSERT_EQ(player->hitPoints(), Player::StartHitPoints);

    // An aircraft whose first bomb, sideways at 0.01 a tick and falling,
    // comes down on the player's head.
    const float aircraftY = stands.y + 0.55f;
    glm::vec3 bomb(0.0f, aircraftY + EnemyAir::BoxHeight / 2.0f - 0.03125f, -1.0f);
    glm::vec3 v(0.01f, 0.0f, 0.0f);
    float drift = 0.0f;
    while (bomb.y > stands.y + Player::BoxHeight) {
        bomb += v;
        drift += v.x;
        v.y = v.y > -0.025f ? v.y - 0.0005f : v.y;
    }
    const float aircraftX = stands.x + Player::BoxWidth / 2.0f - drift - EnemyAir::BoxWidth / 2.0f;
    auto* aircraft = new EnemyAirLevel1(Kestrum::NetworkedObject::nextId(), fightLevel, true, 0,
                                        {aircraftX, aircraftY, -1.0f}, glm::vec3(0.0f));
    fightLevel->addObject(std::unique_ptr<Kestrum::NetworkedObject>(aircraft));

    const auto hurt = encodePlayerHealth(static_cast<uint8_t>(ann.peerId()), Player::StartHitPoints - 1);
    const TestSupport::Bytes told(hurt.begin(), hurt.end());
    ASSERT_TRUE(net.pump([&] { return TestSupport::received(ann, Kestrum::EventChannel, told); }));
    EXPECT_EQ(player->hitPoints(), Player::StartHitPoints - 1);
    const std::vector<int32_t> kinds = createdKinds(ann);
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), TypeId::EnemyAirLevel1), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), TypeId::Bomb), kinds.end());
}
