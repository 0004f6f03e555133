// What a server's create message may not do to the client: a tank or a
// battleship sent off at a velocity near the float limit would reach
// infinity within two steps and place its sound source there, and OpenAL's
// error would end the client at the next frame. Delivered through the
// client's own receive path, stepped and drawn.

#include <gtest/gtest.h>

#include <AL/al.h>

#include <cmath>
#include <vector>

#include "ClientHandlersFixture.h"
#include "Globals.h"
#include "ObjectKinds.h"
#include "audio/SoundSource.h"
#include "elements/GameElement.h"
#include "levels/FightLevel.h"
#include "net/Channels.h"
#include "net/ObjectMessages.h"
#include "support/net/Encoded.h"
#include "support/net/FakeEvents.h"

using namespace CoglingGame;
using ClientTests::ClientHandlers;
using Kestrum::MaxCreateSpeed;
using Kestrum::NetworkedGame;

namespace {

bool isFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

TEST_F(ClientHandlers, AbsurdCreateVelocitiesAreRefusedAndNoSoundLeavesTheWorld) {
    auto deliver = [&](const std::vector<uint8_t>& bytes) {
        const ENetEvent event = TestSupport::receiveEvent(game_->serverPeer(), Kestrum::ObjectChannel, bytes);
        game_->clientReceive(event);
        enet_packet_destroy(event.packet);
    };
    deliver(TestSupport::encoded(Kestrum::LevelChange{FightLevelId, 0, {2, 6, 10, 5, 18, 8, 28, 6}}));
    ASSERT_EQ(game_->currentLevel(), fightLevel);

    struct Case {
        const char* name;
        int32_t typeId;
        glm::vec3 velocity;
        bool built;
    } cases[] = {
        {"tank, y -1.7e38", TypeId::EnemyTankLevel1, {0, -1.7e38f, 0}, false},
        {"tank, x 3.4e38", TypeId::EnemyTankLevel4, {3.4e38f, 0, 0}, false},
        {"battleship, y -1.7e38", TypeId::EnemyBattleshipLevel1, {0, -1.7e38f, 0}, false},
        {"battleship, z 1e30", TypeId::EnemyBattleshipLevel4, {0, 0, 1e30f}, false},
        {"tank at the largest speed", TypeId::EnemyTankLevel2, {MaxCreateSpeed, -MaxCreateSpeed, 0}, true},
        {"battleship at the largest speed", TypeId::EnemyBattleshipLevel3, {-MaxCreateSpeed, 0, MaxCreateSpeed},
         true},
    };
    uint32_t id = 300;
    std::vector<uint32_t> built;
    for (const Case& c : cases) {
        const uint64_t dropped = NetworkedGame::droppedPackets();
        deliver(TestSupport::encoded(Kestrum::ObjectCreate{id, 0, c.typeId, {10, 8, -1}, c.velocity, 0}));
        EXPECT_EQ(fightLevel->findObject(id) != nullptr, c.built) << c.name;
        EXPECT_EQ(NetworkedGame::droppedPackets() - dropped, c.built ? 0u : 1u) << c.name;
        if (c.built) {
            built.push_back(id);
        }
        ++id;
    }

    for (int frame = 0; frame < 10; ++frame) {
        ticks(1);
        game_->prepareFrame();
        ASSERT_EQ(alGetError(), AL_NO_ERROR) << "frame " << frame;
        game_->render();
    }
    for (uint32_t each : built) {
        auto* element = dynamic_cast<GameElement*>(fightLevel->findObject(each));
        ASSERT_NE(element, nullptr) << each;
        EXPECT_TRUE(isFinite(element->position())) << each;
        ASSERT_NE(element->soundSource(), nullptr) << each;
        EXPECT_TRUE(isFinite(element->soundSource()->position())) << each;
    }
}
