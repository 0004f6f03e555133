// What a client shows of players and shots, in the client's own game with
// its window and images: the player's frames, mirroring, lying and red
// tint, its two sprites; the shots' sprites; the hit mark of a shot that
// ends near the own player.

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>

#include "CoglingGame.h"
#include "Globals.h"
#include "audio/SoundSource.h"
#include "elements/CoglingSling.h"
#include "levels/WaitLevel.h"
#include "particles/HitParticle.h"
#include "render/DrawableSingle.h"
#include "render/Stage.h"
#include "shots/AirplaneShot.h"
#include "shots/BombLaunched.h"
#include "shots/SlingshotShot.h"
#include "shots/SpicyCurryShot.h"
#include "support/ChildProcess.h"
#include "support/net/AddTo.h"

using CoglingGame::CoglingSling;

namespace {

// Players and shots are made directly with new, given their sprites and put into the lobby level
// by presented(); the tests then call simulation and client steps one at a time and read the
// sprites. Animation, flashes and fading advance with these calls and not with time, so the
// expected values depend on the exact number and order of steps. All elements share the one level
// of the fixture's game, so a test that reuses an id or counts particles must first let the level
// process its removals.
constexpr float Pi = 3.14159265f;

// The client's game with its images, started in a folder that has them.
class Client : public ::testing::Test {
protected:
    // TearDown needs the saved folder, and init() needs the runtime folder to be current, so both
    // come before the game is built.
    void SetUp() override {
        ASSERT_NE(getcwd(previous_, sizeof previous_), nullptr);
        ASSERT_EQ(chdir(TestSupport::makeRuntimeDir().c_str()), 0);
        game_ = std::make_unique<::CoglingGame::CoglingGame>();
        game_->init();
        level_ = CoglingGame::waitLevel;
    }
    void TearDown() override {
        game_.reset();
        ASSERT_EQ(chdir(previous_), 0);
    }

    CoglingSling* player(uint32_t id, glm::vec3 at) {
        return presented(new CoglingSling(nullptr, id, level_, false, 0, at, glm::vec3(0.0f)));
    }
    // As the client's object factory hands a replica to its level.
    template <typename T>
    T* presented(T* element) {
        // The sprites are built before the element joins the level, so that they exist when it
        // enters the stage.
        element->buildPresentation();
        return TestSupport::addTo(*level_, element);
    }
    // Writes the held buttons as the record's state and runs one client step. The player isn't
    // simulated, so a changed position has no effect on its airborne state until runSimulate() is
    // called.
    void show(CoglingSling& p, uint8_t buttons) {
        p.currentRecord().state = buttons;
        p.runClientStep();
    }
    // The tests look at index 1, green: it is 1.0 normally and 0.4 under the red tint, while a
    // check of red alone could miss the change.
    static const float* colourOf(const CoglingSling& p) { return p.drawable()->cornerColour(0); }

    std::unique_ptr<::CoglingGame::CoglingGame> game_;
    Kestrum::Level* level_ = nullptr;
    char previous_[4096];
};

}  // namespace

TEST_F(Client, APlayerStandsRunsBothWaysJumpsFlashesRedAndLiesDown) {
    CoglingSling* a = player(1, {19.0f, 4.5f, -1.0f});
    CoglingSling* b = player(2, {19.5f, 4.5f, -1.0f});
    auto* sprite = static_cast<Kestrum::DrawableSingle*>(a->drawable());
    EXPECT_TRUE(sprite->isOnStage(level_->stage()));
    // Both sprites of a player lie in the range 205 to 254, above the enemies' offsets, which wrap
    // after 204, and below the hit mark's 255.
    for (const CoglingSling* p : {a, b}) {
        EXPECT_GE(p->bodySprite()->depthOffset(), 205.0f);
        EXPECT_LE(p->currySprite()->depthOffset(), 254.0f);
    }
    EXPECT_NE(a->bodySprite()->depthOffset(), b->bodySprite()->depthOffset());

    // Standing: 0-1-2-1-0, a frame every 30 ticks.
    std::vector<int> columns;
    // Samples fall at t = 0, 30, 60, 90 and 120, hence the inclusive bound. The first step already
    // shows column 1, so the expected list starts one place into the cycle.
    for (int t = 0; t <= 120; ++t) {
        show(*a, 0);
        if (t % 30 == 0) {
            columns.push_back(sprite->column());
        }
    }
    EXPECT_EQ(sprite->row(), 1);
    EXPECT_EQ(columns, (std::vector<int>{1, 2, 1, 0, 1}));
    EXPECT_EQ(sprite->x(), 19.0f);

    // Running: row 0, mirrored to the left, back to the right.
    show(*a, 0x01);
    EXPECT_EQ(sprite->row(), 0);
    EXPECT_EQ(sprite->rotationY(), Pi);
    show(*a, 0x02);
    EXPECT_EQ(sprite->rotationY(), 0.0f);
    // Enough steps for the frame to change, so that a column beyond the two running frames would
    // show up.
    for (int t = 0; t < 40; ++t) {
        show(*a, 0x02);
        EXPECT_LE(sprite->column(), 1);
    }

    // In the air: the jumping frame.
    a->setPosition({19.0f, 7.0f, -1.0f});
    // The simulation has to run after the move, since show() alone would not make the player
    // airborne.
    a->runSimulate();
    ASSERT_TRUE(a->isAirborne());
    show(*a, 0x02);
    EXPECT_EQ(sprite->row(), 0);
    EXPECT_EQ(sprite->column(), 1);

    // Hurt: red for 30 ticks.
    a->setHitPoints(4);
    // No button is held, so the red comes from the lost hit points alone. It covers exactly these
    // 30 steps; the next one is back to normal.
    for (int t = 0; t < 30; ++t) {
        show(*a, 0);
        EXPECT_EQ(colourOf(*a)[1], 0.4f) << t;
    }
    show(*a, 0);
    EXPECT_EQ(colourOf(*a)[1], 1.0f);

    // Dead: on its side, a little lower, red; up again when healed.
    a->setPosition({19.0f, 4.5f, -1.0f});
    a->setHitPoints(0);
    // The second step shows that lying down doesn't add up: y is lowered once, from 4.5 to
    // 4.46875, and the angle stays at a quarter turn.
    show(*a, 0x01);
    show(*a, 0x01);
    EXPECT_EQ(sprite->rotationZ(), -Pi / 2.0f);
    EXPECT_EQ(sprite->y(), 4.5f - 0.03125f);
    EXPECT_EQ(sprite->column(), 2);
    EXPECT_EQ(colourOf(*a)[1], 0.4f);
    a->heal(5);
    show(*a, 0);
    EXPECT_EQ(sprite->rotationZ(), 0.0f);
    EXPECT_EQ(sprite->y(), 4.5f);
}

TEST_F(Client, TheCurryHasItsOwnSprite) {
    CoglingSling* a = player(1, {19.0f, 4.5f, -1.0f});
    EXPECT_TRUE(a->equipWeapon(30));
    EXPECT_EQ(a->drawable(), a->currySprite());
    EXPECT_TRUE(a->currySprite()->isOnStage(level_->stage()));
    EXPECT_FALSE(a->bodySprite()->isOnStage(level_->stage()));
    // Equipping the weapon already held returns false.
    EXPECT_FALSE(a->equipWeapon(30));
    EXPECT_TRUE(a->equipWeapon(28));
    EXPECT_EQ(a->drawable(), a->bodySprite());
    // Leaving takes both sprites off the stage, whichever is in use. The level still holds the
    // player, so it is entered again below before the game is torn down.
    a->onLeaveLevel(level_);
    EXPECT_FALSE(a->bodySprite()->isOnStage(level_->stage()));
    EXPECT_FALSE(a->currySprite()->isOnStage(level_->stage()));
    a->onEnterLevel(level_);
}

TEST_F(Client, AShotEndingNearTheOwnPlayerLeavesAHitMarkThatPlaysSevenTicks) {
    CoglingSling* own = player(0, {19.0f, 4.5f, -1.0f});
    // Must be set before a shot ends, because the mark depends on the distance to this player.
    Kestrum::NetworkedGame::setLocalPlayer(own);
    // Measured from the player's position, the offsets are (2, 1.5), (3.234375, 0), (4, 0) and (1,
    // 0.5). The flame is well within reach, so its missing mark comes from the kind of shot and
    // not from the distance.
    struct Case {
        const char* name;
        glm::vec3 at;
        bool curry;
        bool mark;
    } cases[] = {
        {"near", {21.0f, 6.0f, -1.0f}, false, true},
        {"just near enough", {19.0f + 3.234375f, 4.5f, -1.0f}, false, true},
        {"too far", {23.0f, 4.5f, -1.0f}, false, false},
        {"a flame leaves none", {20.0f, 5.0f, -1.0f}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One branch is cast to the common base because the conditional operator finds no common
        // type for two different shot pointers.
        CoglingGame::GameElement* shot =
            c.curry ? static_cast<CoglingGame::GameElement*>(new CoglingGame::SpicyCurryShot(
                          50, 0, false, level_, 0, c.at, glm::vec3(0.0f), CoglingGame::SpicyCurryShot::EndlessLifetime))
                    : new CoglingGame::SlingshotShot(50, 0, false, level_, 0, c.at, glm::vec3(0.0f));
        presented(shot);
        shot->runClientStep();
        shot->kill();
        // The removal is carried out here, before the mark is looked for; it also lets the next
        // case use id 50 again.
        level_->processRemovals();
        ASSERT_EQ(level_->particles().size(), c.mark ? 1u : 0u);
        if (!c.mark) {
            continue;
        }
        auto* mark = static_cast<CoglingGame::HitParticle*>(*level_->particles().begin());
        // The sound sits 1/64 up and to the right of the shot's end: for the first case
        // (21.015625, 6.015625).
        EXPECT_EQ(mark->source()->position(), glm::vec3(c.at.x + 0.015625f, c.at.y + 0.015625f, c.at.z));
        EXPECT_EQ(mark->sprite()->depthOffset(), 255.0f);
        // Column 0 shows for one update and the others for two each; the seventh update still
        // shows column 3 but also ends the mark.
        const int columns[] = {0, 1, 1, 2, 2, 3, 3};
        for (int update = 1; update <= 7; ++update) {
            mark->update();
            EXPECT_EQ(mark->sprite()->column(), columns[update - 1]) << update;
            EXPECT_EQ(mark->isDead(), update == 7) << update;
        }
        // Takes the dead mark out, so that the next case counts from an empty list.
        level_->processRemovals();
        EXPECT_TRUE(level_->particles().empty());
    }
}

TEST_F(Client, ShotSpritesFollowTheShotTheLobbedBombDarkensAndThePlaneFacesItsWay) {
    auto* plane = new CoglingGame::AirplaneShot(60, 0, false, level_, 0, {20.0f, 5.0f, -1.0f}, {-0.01f, 0.0f, 0.0f});
    presented(plane);
    plane->runSimulate();
    plane->runClientStep();
    // A second client step without another simulation: a turn applied twice would no longer give
    // Pi.
    plane->runClientStep();
    EXPECT_EQ(plane->sprite()->rotationY(), Pi) << "turned once";
    EXPECT_EQ(plane->sprite()->x(), plane->position().x);
    EXPECT_EQ(plane->sprite()->z(), -1.0f);

    auto* bomb = new CoglingGame::BombLaunched(61, 0, false, level_, 0, {20.0f, 5.0f, -2.0f}, {0.0f, 0.0f, 0.25f});
    presented(bomb);
    // Drawn once before any simulation, while the bomb is still at z -2; this single step also
    // turns it by 0.1.
    bomb->runClientStep();
    EXPECT_EQ(bomb->sprite()->cornerColour(0)[0], 0.0f) << "dark a unit behind the plane";
    EXPECT_NEAR(bomb->sprite()->rotationZ(), 0.1f, 1e-6f);
    // Four steps of 0.25 bring z from -2 to exactly -1, where the sprite has its full brightness.
    bomb->runSimulate();
    bomb->runSimulate();
    bomb->runSimulate();
    bomb->runSimulate();
    bomb->runClientStep();
    EXPECT_EQ(bomb->sprite()->cornerColour(0)[0], 1.0f) << "bright on it";
    EXPECT_EQ(bomb->sprite()->z(), -1.0f);
}
