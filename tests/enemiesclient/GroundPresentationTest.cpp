// What a client shows of tanks and walkers, built by the object factory from
// their create messages in the client's own game with its window and images:
// the strength tints and depth offsets, the walking, airborne, aiming and
// firing frames with their step sounds, the hurt flash and blink, the dying
// tank's burn and the walker tipping over; and a picture of all of them.

#include <gtest/gtest.h>

#include <GL/glew.h>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "CoglingGame.h"
#include "Globals.h"
#include "ObjectFactory.h"
#include "ObjectKinds.h"
#include "core/Game.h"
#include "Resources.h"
#include "audio/SoundSource.h"
#include "core/Bits.h"
#include "enemies/EnemyTank.h"
#include "enemies/EnemyWalker.h"
#include "levels/FightLevel.h"
#include "net/ObjectMessages.h"
#include "physics/CollisionGrid.h"
#include "render/Camera.h"
#include "render/DrawableSingle.h"
#include "render/Spriteset3D.h"
#include "render/Stage.h"
#include "support/ChildProcess.h"
#include "support/Screenshot.h"
#include "support/WorkingDir.h"

using namespace CoglingGame;

namespace {

// Rotations are compared with this by exact equality, so it has to round to the same float the
// sprites are turned by.
constexpr float Pi = 3.14159265f;
constexpr float PlatformTop = 4.5f;
constexpr float Plane = -1.0f;
// Pairs of left x and width. Ledge 1 covers x 13.0 to 14.5 and the others begin at 20.0, so the
// ground enemies, put between 14.6 and 18.95, have no ledge at their x.
const ArenaLayout Layout{13.0f, 1.5f, 20.0f, 1.0f, 22.0f, 1.0f, 24.0f, 1.0f};
// The Enemy constants are bit numbers. These are the masks made from them, to be joined with |
// into one state byte.
constexpr uint8_t FacingLeft = 1 << Enemy::FacingLeftBit;
constexpr uint8_t Halted = 1 << Enemy::HaltedBit;
constexpr uint8_t Hurt = 1 << Enemy::HurtBit;
constexpr uint8_t Dying = 1 << Enemy::DyingBit;

// The order matters: tanks by rising strength, then walkers by rising strength. The picture test
// takes tank i from index i and walker i from 4 + i, and the first test expects depth offsets that
// grow in this order.
constexpr std::array<uint8_t, 8> GroundKinds = {
    TypeId::EnemyTankLevel1,   TypeId::EnemyTankLevel2,   TypeId::EnemyTankLevel3,   TypeId::EnemyTankLevel4,
    TypeId::EnemyWalkerLevel1, TypeId::EnemyWalkerLevel2, TypeId::EnemyWalkerLevel3, TypeId::EnemyWalkerLevel4,
};

// Gives each test a game of its own and drives enemies by hand: create puts one into the fight
// level, show steps it once, and the static readers look at the sprite and sound that step left
// behind. The game's own loop does not run, so an enemy changes only when a test steps it.
class GroundClient : public ::testing::Test {
protected:
    void SetUp() override {
        game_ = std::make_unique<::CoglingGame::CoglingGame>();
        game_->init();
        fightLevel->configure(Layout);
        // The expected depth offsets count from 0, so the shared counter is set back here and does
        // not depend on what was built earlier.
        enemyDepthCounter = 0.0f;
    }
    void TearDown() override { game_.reset(); }

    // As the client's dispatch builds it from the server's create message.
    Enemy* create(uint8_t typeId, glm::vec3 at, uint8_t state = 0) {
        Kestrum::ObjectCreate m;
        // Each call uses up an id, so no two enemies of a test share one: the first gets 100, the
        // next 101.
        m.id = nextId_++;
        m.typeId = typeId;
        m.position = at;
        m.state = state;
        std::unique_ptr<Kestrum::NetworkedObject> object = ObjectFactory::create(m, fightLevel, 0);
        // The plain pointer is taken before the object moves into the level, which owns it from
        // then on. Tests must not delete what create returns.
        auto* enemy = dynamic_cast<Enemy*>(object.get());
        EXPECT_NE(enemy, nullptr) << int(typeId);
        EXPECT_TRUE(fightLevel->addObject(std::move(object)));
        return enemy;
    }
    // One client step of the object with that state byte, as the server sent it.
    static void show(Enemy& e, uint8_t state) {
        // The byte is written before both calls, so that the move and the presentation of this
        // step start from the same state. To hold a state for several ticks a test calls show
        // again with the same byte.
        e.currentRecord().state = state;
        e.runSimulate();
        e.runClientStep();
    }
    // The cast is unchecked, so this is for tanks and walkers, whose frames are columns of a
    // DrawableSingle.
    static Kestrum::DrawableSingle& frames(const Enemy& e) { return *static_cast<Kestrum::DrawableSingle*>(e.sprite()); }
    // One corner stands for the whole sprite. The four floats are copied out, so a result keeps
    // its value after the next step and can be compared whole.
    static std::array<float, 4> colourOf(const Enemy& e) {
        const float* c = e.sprite()->cornerColour(0);
        return {c[0], c[1], c[2], c[3]};
    }
    // This tells which buffer is attached, not when it was attached. To tie a sound to one step,
    // detach the source just before that step.
    static Kestrum::SoundBuffer* playing(const Enemy& e) { return e.soundSource()->buffer(); }

    // Declared before game_, so it exists before SetUp builds the game and is destroyed only after
    // it.
    TestSupport::WorkingDir dir_{TestSupport::makeRuntimeDir()};
    std::unique_ptr<::CoglingGame::CoglingGame> game_;
    uint32_t nextId_ = 100;
};

}  // namespace

TEST_F(GroundClient, EveryGroundKindIsBuiltWithItsSheetTintAndDepthOffset) {
    float expectedOffset = 0.0f;
    for (uint8_t typeId : GroundKinds) {
        SCOPED_TRACE(int(typeId));
        Enemy* e = create(typeId, {15.0f + 0.5f * static_cast<float>(typeId - GroundKinds[0]), PlatformTop, Plane});
        const bool tank = isKind(typeId, KindGroup::Tank);
        ASSERT_NE(e->sprite(), nullptr);
        EXPECT_EQ(e->drawable(), e->sprite());
        EXPECT_TRUE(e->sprite()->isOnStage(fightLevel->stage()));
        const Kestrum::Spriteset* sheet = tank ? enemy2Sheet : enemy1Sheet;
        EXPECT_EQ(frames(*e).spriteset(), sheet);
        // The weakest tank alone keeps offset 0, and still moves the counter on.
        EXPECT_EQ(e->sprite()->depthOffset(), typeId == TypeId::EnemyTankLevel1 ? 0.0f : expectedOffset);
        expectedOffset += 1.0f;
        show(*e, 0);
        const float grey = e->tint()[0];
        // Strengths 1 to 4 give 1.0, 0.75, 0.5 and 0.0: the strongest loses a further quarter, 1 -
        // 0.75 - 0.25, and is black. Floats hold these values exactly, so equality is the right
        // test.
        EXPECT_EQ(grey, 1.0f - 0.25f * static_cast<float>(enemyStrength(typeId) - 1) -
                            (enemyStrength(typeId) == 4 ? 0.25f : 0.0f));
        EXPECT_EQ(colourOf(*e), (std::array<float, 4>{grey, grey, grey, 1.0f}));
        EXPECT_TRUE(fightLevel->enemyGrid()->contains(&e->collisionBox()));
    }
    // Eight enemies moved it on by one each: the last walker has offset 7 and the next enemy would
    // get 8.
    EXPECT_EQ(enemyDepthCounter, 8.0f);
}

TEST_F(GroundClient, ATankWalksAFrameEveryFortyStepsWithAStepSoundAndShowsAirAndFire) {
    auto* tank = static_cast<EnemyTank*>(create(TypeId::EnemyTankLevel2, {15.0f, PlatformTop, Plane}));
    std::vector<int> columns;
    std::vector<bool> stepSounds;
    for (int t = 0; t < 160; ++t) {
        // Without this the buffer attached at step 0 would still be found at step 40, where no
        // step sound is expected.
        tank->soundSource()->detach();
        show(*tank, 0);
        // Samples steps 0, 40, 80 and 120, the first step of each walking frame. The sound belongs
        // to every second frame, those with columns 1 and 3.
        if (t % 40 == 0) {
            columns.push_back(frames(*tank).column());
            stepSounds.push_back(playing(*tank) == enemy2Sound);
        }
    }
    EXPECT_FALSE(tank->isAirborne());
    EXPECT_EQ(columns, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(stepSounds, (std::vector<bool>{true, false, true, false}));
    // Half a turn looks the same either way round, so the sign is left open. Rotation 0 is facing
    // left.
    EXPECT_EQ(std::fabs(frames(*tank).rotationY()), Pi) << "facing right";
    show(*tank, FacingLeft);
    EXPECT_EQ(frames(*tank).rotationY(), 0.0f);

    // Halted: the firing column from the next step on, and kept.
    show(*tank, FacingLeft | Halted);
    EXPECT_NE(frames(*tank).column(), 5);
    show(*tank, FacingLeft | Halted);
    EXPECT_EQ(frames(*tank).column(), 5);
    show(*tank, FacingLeft);
    EXPECT_EQ(frames(*tank).column(), 5);

    // Starts 3.5 above the platform, too high to land within the single step shown.
    auto* falling = create(TypeId::EnemyTankLevel3, {16.0f, 8.0f, Plane});
    show(*falling, 0);
    EXPECT_EQ(frames(*falling).column(), 4);
}

TEST_F(GroundClient, AHurtTankFlashesRedAndADyingOneBurnsRed) {
    // Strength 4 has a black tint. Red multiplied by it would stay black, so a red corner shows
    // that the flash replaces the tint.
    Enemy* tank = create(TypeId::EnemyTankLevel4, {15.0f, PlatformTop, Plane});
    show(*tank, 0);
    EXPECT_EQ(colourOf(*tank), (std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f}));
    show(*tank, Hurt);
    EXPECT_EQ(colourOf(*tank), (std::array<float, 4>{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(playing(*tank), enemy3Sound);
    show(*tank, 0);
    EXPECT_EQ(colourOf(*tank)[0], 0.0f);
    // Counts from 1 because dyingTicks already includes the step just shown. Unlike a hurt walker,
    // the tank stays red on every step instead of blinking.
    for (int t = 1; t <= 10; ++t) {
        show(*tank, Dying);
        EXPECT_EQ(colourOf(*tank), (std::array<float, 4>{1.0f, 0.0f, 0.0f, 1.0f}));
        EXPECT_EQ(tank->dyingTicks(), static_cast<uint32_t>(t));
    }
}

TEST_F(GroundClient, AWalkerStridesEveryFiveStepsBlinksWhenHurtAndTipsOverWhenDying) {
    Enemy* walker = create(TypeId::EnemyWalkerLevel2, {15.0f, PlatformTop, Plane});
    std::vector<int> columns;
    // Samples steps 0, 5 and so on to 30. Six columns, 0 to 5, make up the stride, so the seventh
    // sample is back at column 1.
    for (int t = 0; t < 35; ++t) {
        show(*walker, 0);
        if (t % 5 == 0) {
            columns.push_back(frames(*walker).column());
        }
    }
    EXPECT_EQ(columns, (std::vector<int>{1, 2, 3, 4, 5, 0, 1}));
    // The walker shows its aiming column in the very step that sets the bit, while the tank's
    // firing column comes one step later.
    show(*walker, Halted);
    EXPECT_EQ(frames(*walker).column(), 6) << "aiming";

    // Hurt, it blinks: red, its tint, red.
    std::vector<float> greens;
    for (int t = 0; t < 3; ++t) {
        show(*walker, Hurt);
        // Green separates the two colours clearly: 0 in the red flash, 0.75 in the tint of
        // strength 2.
        greens.push_back(colourOf(*walker)[1]);
    }
    EXPECT_EQ(greens, (std::vector<float>{0.0f, 0.75f, 0.0f}));

    // Facing right, then dying: turned back to the left and tipped over, once.
    show(*walker, 0);
    ASSERT_EQ(std::fabs(frames(*walker).rotationY()), Pi);
    // Being hurt can leave a sound attached, so the source is emptied to show that the dying step
    // starts enemy3Sound itself.
    walker->soundSource()->detach();
    show(*walker, Dying);
    EXPECT_EQ(frames(*walker).rotationY(), 0.0f);
    EXPECT_EQ(frames(*walker).rotationZ(), -Pi / 2.0f);
    EXPECT_EQ(frames(*walker).column(), 7);
    EXPECT_EQ(colourOf(*walker), (std::array<float, 4>{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(playing(*walker), enemy3Sound);
    // Read after the tipping step, so the difference below is the sinking of exactly one step.
    const float y = walker->position().y;
    show(*walker, Dying);
    EXPECT_EQ(frames(*walker).rotationZ(), -Pi / 2.0f);
    EXPECT_EQ(walker->position().y, y - 0.025f) << "it sinks";

    auto* falling = create(TypeId::EnemyWalkerLevel1, {16.0f, 8.0f, Plane});
    show(*falling, 0);
    EXPECT_EQ(frames(*falling).column(), 1) << "in the air";
}

TEST_F(GroundClient, ATippedWalkerFacesAsItsStateByteSaysForTheRestOfItsSinking) {
    struct Case {
        const char* name;
        bool killedFacingLeft;
        bool dyingFacingLeft;  // bit 0 of the dying steps, until it turns
    } cases[] = {
        {"killed facing left, dying facing left", true, true},
        {"killed facing left, dying facing right", true, false},
        {"killed facing right, dying facing left", false, true},
        {"killed facing right, dying facing right", false, false},
    };
    // Used without fabs, so here a walker facing right must hold plus Pi.
    const auto facing = [](bool left) { return left ? 0.0f : Pi; };
    float x = 14.6f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The walkers of earlier cases stay in the level, so each new one stands half a unit
        // further right: 15.1, 15.6, 16.1, 16.6.
        Enemy* walker = create(TypeId::EnemyWalkerLevel1, {x += 0.5f, PlatformTop, Plane});
        show(*walker, c.killedFacingLeft ? FacingLeft : 0);
        EXPECT_EQ(frames(*walker).rotationY(), facing(c.killedFacingLeft));
        // Tipping over turns it back to the left, whichever way it faced.
        show(*walker, Dying | (c.dyingFacingLeft ? FacingLeft : 0));
        EXPECT_EQ(frames(*walker).rotationY(), 0.0f);
        EXPECT_EQ(frames(*walker).rotationZ(), -Pi / 2.0f);
        // Then it faces by bit 0, also when the server turns it while it sinks.
        for (const bool left : {c.dyingFacingLeft, c.dyingFacingLeft, !c.dyingFacingLeft, !c.dyingFacingLeft}) {
            SCOPED_TRACE(left ? "bit 0 set" : "bit 0 clear");
            // Two steps with the same bit show that the facing holds, two with the other that it
            // follows. A walker dying with the bit clear gives Pi, Pi, 0, 0.
            show(*walker, Dying | (left ? FacingLeft : 0));
            EXPECT_EQ(frames(*walker).rotationY(), facing(left));
            EXPECT_EQ(frames(*walker).rotationZ(), -Pi / 2.0f) << "tipped over once";
            EXPECT_EQ(frames(*walker).column(), 7);
        }
    }
}

namespace {

// Window pixel of a world point under this frame's camera matrix.
glm::ivec2 pixelOf(float x, float y, float z) {
    glm::mat4 viewProjection;
    std::memcpy(&viewProjection[0][0], Kestrum::Game::cameraMatrix(), sizeof(float) * 16);
    // Only meaningful after prepareFrame, when the matrix belongs to the frame being measured.
    const glm::vec4 clip = viewProjection * glm::vec4(x, y, z, 1.0f);
    // Dividing by w gives -1 to 1 across the window, which is moved to 0 to 1 and scaled: 0.5
    // lands at three quarters of the width. The y counts upwards from the bottom edge.
    return {static_cast<int>((clip.x / clip.w + 1.0f) * 0.5f * Kestrum::Game::windowWidth()),
            static_cast<int>((clip.y / clip.w + 1.0f) * 0.5f * Kestrum::Game::windowHeight())};
}

// The mean of red, green and blue over the sprite's rectangle on the screen.
double brightness(const TestSupport::Screenshot& shot, const Kestrum::Drawable& sprite) {
    const glm::ivec2 a = pixelOf(sprite.x(), sprite.y(), sprite.z());
    const glm::ivec2 b = pixelOf(sprite.x() + sprite.width(), sprite.y() + sprite.height(), sprite.z());
    double sum = 0.0;
    int n = 0;
    // The rectangle is cut to the picture, so a sprite partly outside is judged by its visible
    // part and no pixel beyond the image is read.
    for (int y = std::max(0, a.y); y < std::min(shot.height, b.y); ++y) {
        for (int x = std::max(0, a.x); x < std::min(shot.width, b.x); ++x) {
            const uint8_t* p = shot.at(x, y);
            sum += (p[0] + p[1] + p[2]) / 3.0;
            ++n;
        }
    }
    // A rectangle without pixels gives -1, which no real mean can be.
    return n ? sum / n : -1.0;
}

}  // namespace

TEST_F(GroundClient, AllSixteenEnemiesInOnePicture) {
    struct Placed {
        uint8_t typeId;
        glm::vec3 at;
        uint8_t state;
    };
    std::vector<Placed> placed;
    const uint8_t flying[] = {TypeId::EnemyAirLevel1,        TypeId::EnemyAirLevel2,
                              TypeId::EnemyAirLevel3,        TypeId::EnemyAirLevel4,
                              TypeId::EnemyBattleshipLevel1, TypeId::EnemyBattleshipLevel2,
                              TypeId::EnemyBattleshipLevel3, TypeId::EnemyBattleshipLevel4};
    // Each round adds one tank, walker, aircraft and battleship of strength i + 1, so the tanks
    // stand in placed by rising strength.
    for (int i = 0; i < 4; ++i) {
        const float x = 14.6f + 0.75f * static_cast<float>(i);
        // The walkers stand on the platform and the block; the last is dying and has tipped over.
        placed.push_back({GroundKinds[i], {x, PlatformTop, Plane}, 0});
            const glm::vec3 walkerAt = i < 2 ? glm::vec3(17.9f + 0.35f * static_cast<float>(i), PlatformTop, Plane)
                                         : glm::vec3(18.6f + 0.35f * static_cast<float>(i - 2), 5.25f, Plane);
        placed.push_back({GroundKinds[4 + i], walkerAt, static_cast<uint8_t>(i == 3 ? Dying : FacingLeft)});
        placed.push_back({flying[i], {14.6f + 1.2f * static_cast<float>(i), 6.2f, Plane}, FacingLeft});
        placed.push_back({flying[4 + i], {14.4f + 1.2f * static_cast<float>(i), 7.0f, Plane}, 0});
    }
    std::vector<Enemy*> enemies;
    for (const Placed& p : placed) {
        enemies.push_back(create(p.typeId, p.at, p.state));
    }
    // All tanks get the same number of steps with the same state, so they end on the same frame
    // and differ in brightness by their tint.
    for (int t = 0; t < 12; ++t) {
        for (size_t i = 0; i < enemies.size(); ++i) {
            // The flying ones keep their places; the ground ones land and walk.
            if (!isKind(placed[i].typeId, KindGroup::Aircraft) && !isKind(placed[i].typeId, KindGroup::Battleship)) {
                enemies[i]->currentRecord().state = placed[i].state;
                enemies[i]->runSimulate();
            }
            // For the flying ones this is the only write of the byte, as they skip the simulation
            // above.
            enemies[i]->currentRecord().state = placed[i].state;
            enemies[i]->runClientStep();
        }
    }
    // Camera and stage are set before prepareFrame, so that the drawing and pixelOf work with the
    // same view.
    Kestrum::Game::camera()->setPosition(16.6f, 5.9f, 1.3f);
    game_->setStage(fightLevel->stage());
    game_->prepareFrame();
    const auto& clear = fightLevel->stage()->clearColour();
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    fightLevel->stage()->draw3D();
    // Waits until the drawing is complete. The picture is read from the back buffer before any
    // swap, since a swap leaves that buffer's content undefined.
    glFinish();
    const TestSupport::Screenshot shot =
        TestSupport::readBackBuffer(Kestrum::Game::windowWidth(), Kestrum::Game::windowHeight());
    EXPECT_TRUE(TestSupport::saveArtefact(shot, "enemies-all-sixteen.png"));

    // The same frame of the same tank, darker with every strength.
    std::vector<double> tanks;
    // enemies and placed were filled in the same order, so index i means the same enemy in both.
    for (size_t i = 0; i < enemies.size(); ++i) {
        if (isKind(placed[i].typeId, KindGroup::Tank)) {
            tanks.push_back(brightness(shot, *enemies[i]->sprite()));
        }
    }
    ASSERT_EQ(tanks.size(), 4u);
    for (size_t i = 1; i < tanks.size(); ++i) {
        EXPECT_LT(tanks[i], tanks[i - 1]) << "strength " << i + 1;
    }
}
