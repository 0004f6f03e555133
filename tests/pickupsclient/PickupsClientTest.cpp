// What a client shows of pick-ups, explosions and health, in the client's
// own game with its window, images and the null audio device; every message
// goes through the client's real receive dispatch: each pick-up kind drawn
// from its create message, the sparks or the flash when one goes, the two
// health bars of the fight level, and the red flash of a player whose hit
// points drop.

#include <gtest/gtest.h>

#include <enet/enet.h>

#include <memory>

#include "CoglingGame.h"
#include "Globals.h"
#include "ObjectKinds.h"
#include "Resources.h"
#include "audio/SoundSource.h"
#include "elements/Player.h"
#include "hud/BaseHealthbar.h"
#include "hud/PlayerHealthbar.h"
#include "levels/FightLevel.h"
#include "net/Channels.h"
#include "net/GameMessages.h"
#include "net/ObjectMessages.h"
#include "net/PacketWriter.h"
#include "net/StateMessages.h"
#include "particles/CollectParticle.h"
#include "particles/ExplodeParticle.h"
#include "pickups/Powerup.h"
#include "render/DrawableInterface.h"
#include "render/DrawableSingle.h"
#include "render/Spriteset3D.h"
#include "render/Stage.h"
#include "support/ChildProcess.h"
#include "support/Screenshot.h"
#include "support/WorkingDir.h"

using namespace CoglingGame;

namespace {

constexpr uint32_t OwnId = 0;
const glm::vec3 OwnSpot(17.0f, 4.5f, -1.0f);

class Client : public ::CoglingGame::CoglingGame {
public:
    // One message as the client's host hands it over.
    void receive(uint8_t channel, const uint8_t* data, size_t length) {
        ENetEvent event{};
        event.type = ENET_EVENT_TYPE_RECEIVE;
        event.channelID = channel;
        event.packet = enet_packet_create(data, length, ENET_PACKET_FLAG_RELIABLE);
        clientReceive(event);
        enet_packet_destroy(event.packet);
    }
    void receive(uint8_t channel, const std::vector<uint8_t>& bytes) { receive(channel, bytes.data(), bytes.size()); }
    template <typename Message>
    void receive(uint8_t channel, const Message& message) {
        Kestrum::PacketWriter writer;
        message.encode(writer);
        receive(channel, writer.data(), writer.length());
    }

    void create(uint32_t id, int32_t type, glm::vec3 at) {
        Kestrum::ObjectCreate message;
        message.id = id;
        message.typeId = type;
        message.position = at;
        receive(Kestrum::ObjectChannel, message);
    }
    void remove(uint32_t id, glm::vec3 at) {
        Kestrum::ObjectRemove message;
        message.id = id;
        message.position = at;
        receive(Kestrum::ObjectChannel, message);
    }
    void collected(uint32_t id, glm::vec3 at) {
        Kestrum::ObjectState message;
        message.id = id;
        message.state = 1;
        message.position = at;
        receive(Kestrum::StateChannel, message);
    }
};

class PickupsClient : public ::testing::Test {
protected:
    void SetUp() override {
        game_ = std::make_unique<Client>();
        game_->init();
        // Into the fight, whose arena the level change lays out (the ledges
        // well away from the icons).
        Kestrum::LevelChange change;
        change.levelId = FightLevelId;
        change.layout = {25.0f, 1.0f, 26.0f, 0.5f, 27.0f, 0.5f, 28.0f, 0.25f};
        game_->receive(Kestrum::ObjectChannel, change);
        ASSERT_EQ(game_->currentLevel(), fightLevel);
        game_->create(OwnId, Player::TypeId, OwnSpot);
        own_ = localPlayer();
        ASSERT_NE(own_, nullptr);
    }
    void TearDown() override { game_.reset(); }

    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            game_->update();
        }
    }
    template <typename T>
    size_t particlesOf() const {
        size_t count = 0;
        for (Kestrum::Particle* particle : fightLevel->particles()) {
            count += dynamic_cast<T*>(particle) && !particle->isDead() ? 1 : 0;
        }
        return count;
    }
    TestSupport::Screenshot frame() {
        game_->prepareFrame();
        game_->stage()->render(true, true);
        return TestSupport::readBackBuffer(700, 700);
    }

    TestSupport::WorkingDir dir_{TestSupport::makeRuntimeDir()};
    std::unique_ptr<Client> game_;
    Player* own_ = nullptr;
};

bool onStage2D(const Kestrum::Stage& stage, const Kestrum::Drawable2D* drawable) {
    for (const Kestrum::Drawable2D* d : stage.drawing2D()) {
        if (d == drawable) {
            return true;
        }
    }
    return false;
}

}  // namespace

TEST_F(PickupsClient, EveryKindIsDrawnAndGoesWithSparksOrAFlash) {
    // The cover slides off and the camera settles on the own player.
    ticks(90);
    // Two rows of eight icons above the own player.
    uint32_t id = 100;
    int index = 0;
    std::vector<Powerup*> pickups;
    for (int type = 0; type < TypeId::Count; ++type) {
        if (!isPickup(type)) {
            continue;
        }
        const glm::vec3 at(OwnSpot.x - 0.55f + 0.15f * static_cast<float>(index % 8),
                           5.45f + 0.25f * static_cast<float>(index / 8), -1.0f);
        game_->create(id, type, at);
        auto* pickup = dynamic_cast<Powerup*>(fightLevel->findObject(id));
        ASSERT_NE(pickup, nullptr) << type;
        Kestrum::DrawableSingle* icon = pickup->icon();
        ASSERT_NE(icon, nullptr) << type;
        EXPECT_TRUE(icon->isOnStage(fightLevel->stage())) << type;
        EXPECT_EQ(icon->spriteset(), static_cast<const Kestrum::Spriteset*>(powerSheet));
        EXPECT_EQ(icon->column(), kindOf(static_cast<uint8_t>(type)).column) << type;
        EXPECT_EQ(icon->depthOffset(), 50.0f);
        EXPECT_EQ(icon->scaleX(), isStatBoost(type) ? 1.0f : 1.5f) << type;
        EXPECT_EQ(icon->x(), at.x);
        pickups.push_back(pickup);
        ++id;
        ++index;
    }
    ASSERT_EQ(pickups.size(), 16u);
    // The icons follow the fall on the client.
    ticks(3);
    EXPECT_LT(pickups[0]->icon()->y(), 5.45f);
    EXPECT_EQ(pickups[0]->icon()->y(), pickups[0]->position().y);

    // A collected one: its state, then its removal; an expired one: only
    // the removal. Either order of the two is harmless.
    const uint32_t takenId = 200;
    const uint32_t expiredId = 201;
    game_->create(takenId, TypeId::CurryBoost, OwnSpot + glm::vec3(0.2f, 1.4f, 0.0f));
    game_->create(expiredId, TypeId::GearBoost, OwnSpot + glm::vec3(0.55f, 0.8f, 0.0f));
    ticks(1);
    auto* taken = static_cast<Powerup*>(fightLevel->findObject(takenId));
    auto* expired = static_cast<Powerup*>(fightLevel->findObject(expiredId));
    game_->collected(takenId, taken->position());
    ticks(1);
    game_->remove(takenId, taken->position());
    EXPECT_EQ(particlesOf<CollectParticle>(), 20u);
    game_->remove(expiredId, expired->position());
    ASSERT_EQ(particlesOf<ExplodeParticle>(), 1u);
    for (Kestrum::Particle* particle : fightLevel->particles()) {
        if (auto* flash = dynamic_cast<ExplodeParticle*>(particle)) {
            ASSERT_NE(flash->source(), nullptr);
            EXPECT_EQ(flash->source()->buffer(), exp3Sound);
        }
    }
    EXPECT_EQ(fightLevel->findObject(takenId), nullptr);

    // Far from the own player nothing shows; a bomb ends in the flash too.
    game_->create(300, TypeId::PowerBoost, OwnSpot + glm::vec3(4.0f, 0.0f, 0.0f));
    game_->remove(300, OwnSpot + glm::vec3(4.0f, 0.0f, 0.0f));
    game_->create(301, TypeId::Bomb, OwnSpot + glm::vec3(-0.45f, 0.3f, 0.0f));
    game_->remove(301, OwnSpot + glm::vec3(-0.45f, 0.3f, 0.0f));
    EXPECT_EQ(particlesOf<CollectParticle>(), 20u);
    EXPECT_EQ(particlesOf<ExplodeParticle>(), 2u);

    ticks(6);
    const TestSupport::Screenshot shot = frame();
    EXPECT_TRUE(TestSupport::saveArtefact(shot, "pickups-icons-bars-particles.png"));

    // The sparks are gone by their 30th tick, the flashes by their 40th.
    ticks(24);
    EXPECT_EQ(particlesOf<CollectParticle>(), 0u);
    EXPECT_EQ(particlesOf<ExplodeParticle>(), 2u);
    ticks(10);
    EXPECT_EQ(particlesOf<ExplodeParticle>(), 0u);

    // A level cleared shows nothing.
    fightLevel->clear();
    EXPECT_TRUE(fightLevel->particles().empty());
}

TEST_F(PickupsClient, TheFightShowsBothBarsAndAHitPointDropFlashesRed) {
    const BaseHealthbar& airship = *fightLevel->airshipBar();
    const PlayerHealthbar& pips = *fightLevel->playerBar();
    EXPECT_EQ(airship.frame()->x(), 242.0f);
    EXPECT_EQ(airship.frame()->y(), 660.0f);
    EXPECT_EQ(pips.pip(0)->x(), 270.0f);
    EXPECT_EQ(pips.pip(0)->y(), 618.0f);
    const Kestrum::Stage& stage = *fightLevel->stage();
    ticks(1);
    frame();
    EXPECT_TRUE(onStage2D(stage, airship.frame()));
    EXPECT_TRUE(onStage2D(stage, airship.bar()));
    for (uint32_t i = 0; i < PlayerHealthbar::PipCount; ++i) {
        EXPECT_TRUE(onStage2D(stage, pips.pip(i)));
    }

    // Long enough for the cover to slide off the bars.
    ticks(60);
    EXPECT_EQ(pips.shownValue(), 5u);
    EXPECT_EQ(airship.barScale(), 200u);
    const Kestrum::DrawableInterface& bar = *airship.bar();
    const int barX = static_cast<int>(bar.x()) + 3;
    const int barY = static_cast<int>(bar.y()) + 2;
    const int lastPipX = static_cast<int>(pips.pip(4)->x() + pips.pip(4)->tilePixelWidth() / 2.0f);
    const int pipY = static_cast<int>(pips.pip(4)->y() + pips.pip(4)->tilePixelHeight() / 2.0f);
    TestSupport::Screenshot before = frame();
    const uint8_t* green = before.at(barX, barY);
    EXPECT_NEAR(green[0], 77, 3);
    EXPECT_NEAR(green[1], 128, 3);
    const int fullPip = before.at(lastPipX, pipY)[0] + before.at(lastPipX, pipY)[1];

    // The server's word: the own player is down to 3, the airship to 40.
    game_->receive(Kestrum::EventChannel, encodePlayerHealth(static_cast<uint8_t>(OwnId), 3));
    game_->receive(Kestrum::EventChannel, encodeAirshipHealth(40));
    EXPECT_EQ(own_->hitPoints(), 3u);
    EXPECT_EQ(own_->hurtFlash(), 30);
    ticks(1);
    EXPECT_EQ(own_->drawable()->cornerColour(0)[1], 0.4f);
    EXPECT_EQ(pips.shownValue(), 3u);
    EXPECT_EQ(airship.barScale(), 80u);
    TestSupport::Screenshot after = frame();
    const int lostPip = after.at(lastPipX, pipY)[0] + after.at(lastPipX, pipY)[1];
    EXPECT_LT(lostPip, fullPip);
    // Beyond the shortened bar the green is gone.
    const int pastX = static_cast<int>(bar.x()) + 100;
    EXPECT_NEAR(before.at(pastX, barY)[1], 128, 3);
    EXPECT_GT(std::abs(after.at(pastX, barY)[1] - 128), 3);

    // Thirty ticks of red, then the player's own colours again.
    ticks(29);
    EXPECT_EQ(own_->drawable()->cornerColour(0)[1], 0.4f);
    ticks(1);
    EXPECT_EQ(own_->drawable()->cornerColour(0)[1], 1.0f);
}
