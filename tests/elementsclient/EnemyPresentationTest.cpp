// What a client shows of the enemies, built by the client's object factory
// from create messages in its own game with its window and images: the
// sprite on the stage with its strength's tint, the red hurt flash, the
// facing, the explosions every fifth dying step; and a picture of them all.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <memory>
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
#include "render/Camera.h"
#include "render/Drawable3D.h"
#include "render/Stage.h"
#include "support/ChildProcess.h"
#include "support/Screenshot.h"

using CoglingGame::Enemy;
namespace TypeId = CoglingGame::TypeId;

namespace {

// The tests drive real enemies by hand: create() passes a create message through the factory and
// adds the result to the fight level, show() writes a state byte and runs one client step, and the
// checks then read the sprite. The level belongs to the game that SetUp builds, so enemy pointers
// are good only until TearDown. No game loop runs, so each step, colour and random draw comes from
// a call in the test itself.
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

// Copies the four channels of corner 0 into an array, so that EXPECT_EQ compares values; with the
// bare pointers it would compare addresses.
std::array<float, 4> colourOf(const Enemy& e) {
    const float* c = e.sprite()->cornerColour(0);
    return {c[0], c[1], c[2], c[3]};
}

class EnemyClient : public ::testing::Test {
protected:
    // The order matters: the old folder is saved first because TearDown returns to it, and the
    // runtime folder is entered before init() so that the game starts there.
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
        // Counting up from 100 gives several enemies in one test different ids in the same level.
        message.id = nextId_++;
        message.typeId = typeId;
        message.position = at;
        message.state = state;
        std::unique_ptr<Kestrum::NetworkedObject> object = CoglingGame::ObjectFactory::create(message, level_, 0);
        // A type id the factory doesn't build comes back as null; it is passed on so that a test
        // can check for it.
        if (!object) {
            return nullptr;
        }
        // The pointer is taken before the move below empties the unique_ptr. The checks are EXPECT
        // because ASSERT can't be used in a function that returns a value.
        auto* enemy = dynamic_cast<Enemy*>(object.get());
        EXPECT_NE(enemy, nullptr);
        EXPECT_TRUE(level_->addObject(std::move(object)));
        return enemy;
    }
    // Replaces the whole state byte, so a flag that is not passed is cleared. Nothing is
    // simulated, so the enemy stays where it was created.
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
        // Cast to int because a uint8_t would be printed as a character.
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
        // The flash lasts only as long as the bit: one step without it brings the tint back.
        show(*e, 0);
        EXPECT_EQ(colourOf(*e), tint);
    }
    // Nothing for the ids next to the enemies'.
    EXPECT_EQ(create(TypeId::Count, {16.0f, 6.0f, -1.0f}), nullptr);
}

TEST_F(EnemyClient, EachSpriteTakesTheNextDepthOffset) {
    // Set near its end, the global counter shows both the step and the wrap in three creations:
    // 203, 204, then 0. It also makes the result independent of enemies created by earlier tests.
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
    // The repeated step catches a turn that is applied again: the angle would then no longer be
    // exactly -Pi.
    show(*a, 0);
    EXPECT_EQ(a->sprite()->rotationY(), -Pi);
    show(*a, 1);
    EXPECT_EQ(a->sprite()->rotationY(), 0.0f);
    show(*a, 1);
    EXPECT_EQ(a->sprite()->rotationY(), 0.0f);
}

TEST_F(EnemyClient, ABattleshipFacesItsCourseAndDarkensBehindThePlane) {
    Enemy* b = create(TypeId::EnemyBattleshipLevel2, {16.0f, 6.0f, -1.0f}, 4);
    // Simulation must come before the client step: it moves the ship from z -1 to -1.5, and the
    // client step colours the sprite by that depth. Red and green fall from the tint's 0.75 to
    // 0.5, blue only to 0.65.
    b->runSimulate();
    b->runClientStep();
    EXPECT_EQ(b->sprite()->rotationY(), Pi);
    EXPECT_EQ(b->position().z, -1.5f);
    EXPECT_EQ(colourOf(*b), (std::array<float, 4>{0.5f, 0.5f, 0.65f, 1.0f}));
    // Written directly and not through show(), because the simulation has to run between the new
    // state and the client step.
    b->currentRecord().state = 1;
    b->runSimulate();
    b->runClientStep();
    EXPECT_EQ(b->sprite()->rotationY(), 0.0f);
}

TEST_F(EnemyClient, ADyingEnemyIsRedAndExplodesEveryFifthStep) {
    for (uint8_t typeId : {TypeId::EnemyAirLevel3, TypeId::EnemyBattleshipLevel1}) {
        SCOPED_TRACE(int(typeId));
        Enemy* e = create(typeId, {16.0f, 6.0f, -1.0f});
        show(*e, 0);
        for (uint32_t step = 1; step <= 20; ++step) {
            // Seeding anew restarts the draw count, so the check below sees this step's draws
            // alone: 4 at step 5, 0 at step 6.
            Kestrum::srand15(step);
            show(*e, Dying);
            EXPECT_EQ(colourOf(*e), (std::array<float, 4>{1.0f, 0.0f, 0.0f, 1.0f}));
            EXPECT_EQ(e->dyingTicks(), step);
            // Four draws for each explosion: x, y, depth and its sound.
            EXPECT_EQ(Kestrum::rand15Draws(), step % 5 == 0 ? 4u : 0u) << step;
        }
    }
}

TEST_F(EnemyClient, APictureOfEveryEnemyClass) {
    const float left = 14.0f;
    for (size_t i = 0; i < Kinds.size(); ++i) {
        // Two rows of four; i / 4 is an integer division. For i = 5 the column is 1 and the row 1,
        // which gives x 15.1 and y 6.3.
        Enemy* e = create(Kinds[i].typeId, {left + 1.1f * static_cast<float>(i % 4), 7.5f - 1.2f * (i / 4), -1.0f});
        show(*e, i % 2 == 0 ? 0 : 1);
    }
    Kestrum::Game::camera()->setPosition(left + 1.8f, 6.8f, 2.0f);
    game_->setStage(level_->stage());
    game_->prepareFrame();
    level_->stage()->render(true, true);
    EXPECT_TRUE(TestSupport::saveArtefact(TestSupport::readBackBuffer(700, 700), "enemies.png"));
}
