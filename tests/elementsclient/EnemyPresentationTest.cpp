// What a client shows of the enemies, built by the client's object factory
// from create messages in its own game with its window and images: the
// sprite on the stage with its strength's tint, the red hurt flash, the
// facing, the explosions every fifth dying step; and a picture of them all.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <memory>
#include <set>
#include <string>

#include "CoglingGame.h"
#include "Globals.h"
#include "Resources.h"
#include "audio/SoundSource.h"
#include "ObjectFactory.h"
#include "ObjectKinds.h"
#include "core/Random.h"
#include "enemies/Enemy.h"
#include "levels/FightLevel.h"
#include "particles/ExplodeParticle.h"
#include "render/DrawableFilled.h"
#include "render/Camera.h"
#include "render/Drawable3D.h"
#include "render/Stage.h"
#include "support/ChildProcess.h"
#include "support/Screenshot.h"

using CoglingGame::Enemy;
namespace TypeId = CoglingGame::TypeId;

namespace {

constexpr float Pi = 3.14159265f;
constexpr uint8_t Hurt = 1u << Enemy::HurtBit;
constexpr uint8_t Dying = 1u << Enemy::DyingBit;

struct Kind {
    uint8_t typeId;
    float grey;
};
// Every enemy class the factory builds, with the grey of its tint.
constexpr std::array<Kind, 8> Kinds = {{
    {TypeId::EnemyAirLevel1, 1.0f},
    {TypeId::EnemyAirLevel2, 0.75f},
    {TypeId::EnemyAirLevel3, 0.5f},
    {TypeId::EnemyAirLevel4, 0.0f},
    {TypeId::EnemyBattleshipLevel1, 1.0f},
    {TypeId::EnemyBattleshipLevel2, 0.75f},
    {TypeId::EnemyBattleshipLevel3, 0.5f},
    {TypeId::EnemyBattleshipLevel4, 0.0f},
}};

std::array<float, 4> colourOf(const Enemy& e) {
    const float* c = e.sprite()->cornerColour(0);
    return {c[0], c[1], c[2], c[3]};
}

class EnemyClient : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getcwd(previous_, sizeof previous_), nullptr);
        ASSERT_EQ(chdir(TestSupport::makeRuntimeDir().c_str()), 0);
        game_ = std::make_unique<::CoglingGame::CoglingGame>();
        game_->init();
        level_ = CoglingGame::fightLevel;
        level_->configure({14.5f, 1.0f, 14.75f, 0.5f, 15.1f, 1.2f, 15.35f, 1.9f});
    }
    void TearDown() override {
        game_.reset();
        ASSERT_EQ(chdir(previous_), 0);
    }

    // As the client's factory builds it from the server's create message.
    Enemy* create(uint8_t typeId, glm::vec3 at, uint8_t state = 0) {
        Kestrum::ObjectCreate message;
        message.id = nextId_++;
        message.typeId = typeId;
        message.position = at;
        message.state = state;
        std::unique_ptr<Kestrum::NetworkedObject> object = CoglingGame::ObjectFactory::create(message, level_, 0);
        if (!object) {
            return nullptr;
        }
        auto* enemy = dynamic_cast<Enemy*>(object.get());
        EXPECT_NE(enemy, nullptr);
        EXPECT_TRUE(level_->addObject(std::move(object)));
        return enemy;
    }
    static void show(Enemy& e, uint8_t state) {
        e.currentRecord().state = state;
        e.runClientStep();
    }

    std::unique_ptr<::CoglingGame::CoglingGame> game_;
    CoglingGame::FightLevel* level_ = nullptr;
    uint32_t nextId_ = 100;
    char previous_[4096];
};

}  // namespace

TEST_F(EnemyClient, EveryClassIsDrawnOnTheStageWithItsTintAndFlashesRedWhenHurt) {
    for (const Kind& k : Kinds) {
        SCOPED_TRACE(int(k.typeId));
        Enemy* e = create(k.typeId, {16.0f, 6.0f, -1.0f});
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->typeId(), k.typeId);
        ASSERT_NE(e->sprite(), nullptr);
        EXPECT_EQ(e->drawable(), e->sprite());
        EXPECT_TRUE(e->sprite()->isOnStage(level_->stage()));
        EXPECT_LT(e->sprite()->depthOffset(), Enemy::DepthOffsets);
        const std::array<float, 4> tint{k.grey, k.grey, k.grey, 1.0f};
        EXPECT_EQ(e->tint(), tint);

        show(*e, 0);
        EXPECT_EQ(colourOf(*e), tint);
        EXPECT_EQ(e->sprite()->x(), 16.0f);
        EXPECT_EQ(e->sprite()->y(), 6.0f);
        show(*e, Hurt);
        EXPECT_EQ(colourOf(*e), (std::array<float, 4>{1.0f, 0.0f, 0.0f, 1.0f}));
        EXPECT_EQ(e->soundSource()->buffer(), CoglingGame::enemy3Sound);
        show(*e, 0);
        EXPECT_EQ(colourOf(*e), tint);
    }
    // Nothing for the ids next to the enemies'.
    EXPECT_EQ(create(TypeId::Count, {16.0f, 6.0f, -1.0f}), nullptr);
}

TEST_F(EnemyClient, EachSpriteTakesTheNextDepthOffset) {
    CoglingGame::enemyDepthCounter = 203.0f;
    const float expected[] = {203.0f, 204.0f, 0.0f};
    for (float offset : expected) {
        Enemy* e = create(TypeId::EnemyAirLevel1, {16.0f, 6.0f, -1.0f});
        EXPECT_EQ(e->sprite()->depthOffset(), offset);
    }
}

TEST_F(EnemyClient, AnAircraftTurnsOnlyWhenItsFacingChanges) {
    Enemy* a = create(TypeId::EnemyAirLevel1, {16.0f, 6.0f, -1.0f});
    // Facing right from the start: turned in the first step, then kept.
    show(*a, 0);
    EXPECT_EQ(a->sprite()->rotationY(), -Pi);
    show(*a, 0);
    EXPECT_EQ(a->sprite()->rotationY(), -Pi);
    show(*a, 1);
    EXPECT_EQ(a->sprite()->rotationY(), 0.0f);
    show(*a, 1);
    EXPECT_EQ(a->sprite()->rotationY(), 0.0f);
}

TEST_F(EnemyClient, ABattleshipFacesItsCourseAndDarkensBehindThePlane) {
    Enemy* b = create(TypeId::EnemyBattleshipLevel2, {16.0f, 6.0f, -1.0f}, 4);
    b->runSimulate();
    b->runClientStep();
    EXPECT_EQ(b->sprite()->rotationY(), Pi);
    EXPECT_EQ(b->position().z, -1.5f);
    EXPECT_EQ(colourOf(*b), (std::array<float, 4>{0.5f, 0.5f, 0.65f, 1.0f}));
    b->currentRecord().state = 1;
    b->runSimulate();
    b->runClientStep();
    EXPECT_EQ(b->sprite()->rotationY(), 0.0f);
}

TEST_F(EnemyClient, ADyingEnemyIsRedAndExplodesEveryFifthStep) {
    struct Case {
        uint8_t typeId;
        Kestrum::SoundBuffer* const* sound;
    } cases[] = {
        {TypeId::EnemyAirLevel3, &CoglingGame::exp1Sound},
        {TypeId::EnemyBattleshipLevel1, &CoglingGame::enemy3Sound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.typeId));
        const glm::vec3 at(16.0f, 6.0f, -1.0f);
        Enemy* e = create(c.typeId, at);
        show(*e, 0);
        size_t explosions = 0;
        std::set<const Kestrum::Particle*> seen;
        for (uint32_t step = 1; step <= 20; ++step) {
            Kestrum::srand15(step);
            const std::vector<uint32_t> draws = {uint32_t(Kestrum::rand15()), uint32_t(Kestrum::rand15()),
                                                 uint32_t(Kestrum::rand15()), uint32_t(Kestrum::rand15())};
            Kestrum::srand15(step);
            show(*e, Dying);
            EXPECT_EQ(colourOf(*e), (std::array<float, 4>{1.0f, 0.0f, 0.0f, 1.0f}));
            EXPECT_EQ(e->dyingTicks(), step);
            // Four draws for each explosion: x, y, depth and its sound.
            const bool bursts = step % 5 == 0;
            EXPECT_EQ(Kestrum::rand15Draws(), bursts ? 4u : 0u) << step;
            std::vector<CoglingGame::ExplodeParticle*> found;
            for (Kestrum::Particle* p : level_->particles()) {
                if (auto* x = dynamic_cast<CoglingGame::ExplodeParticle*>(p)) {
                    found.push_back(x);
                }
            }
            ASSERT_EQ(found.size(), explosions + (bursts ? 1 : 0)) << step;
            if (!bursts) {
                continue;
            }
            ++explosions;
            const CoglingGame::ExplodeParticle* made = nullptr;
            for (auto* x : found) {
                if (seen.insert(x).second) {
                    made = x;
                }
            }
            ASSERT_NE(made, nullptr);
            const float w = e->sprite()->width();
            const float h = e->sprite()->height();
            const Kestrum::DrawableFilled* shape = made->shape();
            EXPECT_EQ(shape->x(), at.x + float(draws[0] % uint32_t(w * 256.0f)) / 256.0f);
            EXPECT_EQ(shape->y(), at.y + float(draws[1] % uint32_t(h * 256.0f)) / 256.0f);
            EXPECT_EQ(shape->z(), at.z + float(int(draws[2] % 50) - 25) / 256.0f);
            EXPECT_EQ(made->withSound(), draws[3] % 2 == 0);
            if (made->withSound()) {
                EXPECT_EQ(made->source()->buffer(), *c.sound);
            }
        }
        EXPECT_EQ(explosions, 4u);
        level_->removeObject(e);
        for (Kestrum::Particle* p : level_->particles()) {
            p->kill();
        }
        level_->processRemovals();
    }
}

TEST_F(EnemyClient, APictureOfEveryEnemyClass) {
    const float left = 14.0f;
    for (size_t i = 0; i < Kinds.size(); ++i) {
        Enemy* e = create(Kinds[i].typeId, {left + 1.1f * static_cast<float>(i % 4), 7.5f - 1.2f * (i / 4), -1.0f});
        show(*e, i % 2 == 0 ? 0 : 1);
    }
    // Four to a row, room for four rows.
    Kestrum::Game::camera()->setPosition(left + 2.15f, 6.2f, 1.3f);
    game_->setStage(level_->stage());
    game_->prepareFrame();
    level_->stage()->render(true, true);
    EXPECT_TRUE(TestSupport::saveArtefact(TestSupport::readBackBuffer(700, 700), "enemies.png"));
}
