// Shots on a headless server: players' shots against live and dying test
// enemies and the shooter's credit, the level's edges, the flame's
// lifetime, the plane's glide, and the bombs' blasts, pushes and the
// airship's damage.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "ElementsFixture.h"
#include "shots/AirplaneShot.h"
#include "shots/BbGunShot.h"
#include "shots/Bomb.h"
#include "shots/BombLaunched.h"
#include "shots/BusterShot.h"
#include "shots/SlingshotShot.h"
#include "shots/SpicyCurryShot.h"

using namespace ElementsTest;

using CoglingGame::Shot;

namespace {

// The same id goes to the fixture's peer and to each shot it fires, and credit depends on that
// match: a shot with another id would not reach this peer's record.
constexpr uint32_t Shooter = 3;
constexpr uint32_t Enemy = 99;
const glm::vec3 Still(0.0f);

// Read through the class, not through a server object, so the tests compare it with a value taken
// just before the shot instead of assuming a starting value.
uint32_t airshipHealth() {
    return ::CoglingGame::CoglingGame::airshipHealth();
}

// Fixture in which the arena knows one peer, the shooter, so that shots find somebody to credit.
// Shots, enemies and players all go into the arena, which owns them, so a test may use their
// pointers only until it clears the arena or lets the level remove them.
class ShotTest : public ::testing::Test {
protected:
    ShotTest() {
        // A shot whose shooter is not among the level's peers ends without hurting anybody, so
        // without this the tests of hits and credit would fail.
        server.arena.addPeer(&shooter.peer);
        // The enemies' shots damage the airship only while a match runs.
        ::CoglingGame::CoglingGame::setGameRunning();
    }

    // Works for the shot types that share this constructor signature. The flame also takes a
    // lifetime, so its test builds it directly.
    template <typename T>
    T* shot(glm::vec3 at, glm::vec3 velocity = Still, uint8_t damage = 3) {
        return server.add(new T(Kestrum::NetworkedObject::nextId(), Shooter, true, &server.arena, damage, at,
                                velocity));
    }
    TestEnemy* enemy(glm::vec3 at, uint32_t hitPoints, uint32_t armour = 0) {
        return server.add(new TestEnemy(&server.arena, at, hitPoints, armour));
    }
    // One tick of the shot as the level steps it: the hit test, then the
    // motion; the grids as rebuilt at the start of the tick.
    void step(Shot& s) {
        server.arena.rebuildGrids();
        // The hit test comes first, so it sees the position the test chose, not one already moved
        // by the velocity. The motion is run even when the hit test has just ended the shot.
        s.runLocalStep();
        s.runSimulate();
    }

    Server server;
    StatsPeer shooter{Shooter};
};

}  // namespace

TEST_F(ShotTest, APlayersShotHitsTheFirstLiveEnemyAndPassesDyingOnes) {
    // Both enemies stand in the same spot, so only their order and whether they still live can
    // decide which one the pebble hits.
    struct Case {
        const char* name;
        bool dyingFirst;  // the dying enemy has the lower box id
        bool withLive;
    } cases[] = {
        {"dying, then live", true, true},
        {"live, then dying", false, true},
        {"only dying", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The shooter outlives the cases and its counts would add up, so each case starts from an
        // empty record.
        shooter.record = Kestrum::PeerRecord{};
        const glm::vec3 at(5.0f, 8.0f, -1.0f);
        TestEnemy* live = nullptr;
        if (!c.dyingFirst && c.withLive) {
            live = enemy(at, 10);
        }
        TestEnemy* dying = enemy(at, 1);
        // Takes the enemy's only hit point, so its death count is already 1 before the shot is
        // fired. A second death would mean that the pebble hit it as well.
        dying->damage(1, 0);
        if (c.dyingFirst && c.withLive) {
            live = enemy(at, 10);
        }
        auto* pebble = shot<CoglingGame::SlingshotShot>({5.1f, 8.1f, -1.0f}, {0.01f, 0.0f, 0.0f});
        step(*pebble);
        EXPECT_EQ(pebble->isDead(), c.withLive);
        EXPECT_EQ(dying->deaths, 1) << "only its first death";
        if (live) {
            EXPECT_EQ(live->hitPoints(), 7u);
            // Only a death writes this field, so 0 means that the live enemy was hurt, 10 - 3 = 7,
            // but not killed.
            EXPECT_EQ(live->lastAttacker, 0u);
            EXPECT_EQ(shooter.record.hits, 1u);
            EXPECT_EQ(shooter.record.damageDealt, 3u);
        } else {
            // One step of 0.01 from 5.1: the dying enemy neither stopped the pebble nor used it
            // up.
            EXPECT_EQ(pebble->position().x, 5.11f) << "flew on";
            EXPECT_EQ(shooter.record.hits, 0u);
        }
        // Enemies left over from this case would stand in the way of the next pebble, most plainly
        // in the case that must meet no live one.
        server.arena.clear();
    }
}

TEST_F(ShotTest, CreditIsTheHitPointsTakenBeforeArmourAndAKillCounts) {
    struct Case {
        uint32_t hitPoints, armour;
        uint8_t damage;
        uint32_t dealt, after, kills;
    } cases[] = {
        {5, 2, 3, 3, 4, 0},  // credited beyond the one point lost
        {2, 0, 9, 2, 0, 1},
        {4, 3, 3, 3, 4, 0},  // all armour: credited, nothing lost
    };
    // The credit is the smaller of the damage and the hit points before the hit: 3 of 5, 2 of 2
    // with damage 9, 3 of 4. The loss has the armour taken off first: in the first case 3 - 2 = 1,
    // so 5 hit points become 4.
    for (const Case& c : cases) {
        shooter.record = Kestrum::PeerRecord{};
        TestEnemy* target = enemy({5.0f, 8.0f, -1.0f}, c.hitPoints, c.armour);
        auto* pebble = shot<CoglingGame::BbGunShot>({5.1f, 8.1f, -1.0f}, Still, c.damage);
        step(*pebble);
        EXPECT_TRUE(pebble->isDead());
        EXPECT_EQ(shooter.record.damageDealt, c.dealt) << c.hitPoints << "/" << c.armour;
        EXPECT_EQ(target->hitPoints(), c.after);
        EXPECT_EQ(shooter.record.kills, c.kills);
        EXPECT_EQ(target->lastAttacker, c.kills ? Shooter : 0u);
        server.arena.clear();
    }
}

TEST_F(ShotTest, TheShotOfAShooterWhoLeftEndsWithoutEffect) {
    server.arena.removePeer(&shooter.peer);
    TestEnemy* target = enemy({5.0f, 8.0f, -1.0f}, 10);
    auto* pebble = shot<CoglingGame::SlingshotShot>({5.1f, 8.1f, -1.0f});
    step(*pebble);
    EXPECT_TRUE(pebble->isDead());
    EXPECT_EQ(target->hitPoints(), 10u);
    // Unchanged hit points alone could also come from armour or a refusal; the missing hit mark
    // shows that no damage was registered at all.
    EXPECT_FALSE(target->wasHit());
}

TEST_F(ShotTest, TheLevelsEdgesAreInsideAndWhatIsNotFiniteIsOutside) {
    const float W = CoglingGame::CoglingLevel::Width;
    const float H = CoglingGame::CoglingLevel::Height;
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The edges themselves count as inside and a thousandth beyond them as outside. Every ordered
    // comparison with NaN is false, so a check that only looks for positions beyond an edge would
    // let NaN pass; the position has to be shown to lie inside.
    struct Case {
        float x, y;
        bool alive;
    } cases[] = {
        {W, 8.0f, true},  {0.0f, 8.0f, true}, {5.0f, 0.0f, true}, {5.0f, H, true},
        {W + 0.001f, 8.0f, false}, {-0.001f, 8.0f, false}, {5.0f, -0.001f, false}, {5.0f, H + 0.001f, false},
        {nan, 8.0f, false}, {5.0f, nan, false}, {inf, 8.0f, false}, {-inf, 8.0f, false},
        {15.0f, 4.4f, false},  // in the floor
    };
    for (const Case& c : cases) {
        const glm::vec3 at(c.x, c.y, -1.0f);
        // The default velocity is zero, so the position tested is exactly that of the case. Three
        // types are tried because the rule has to hold for each of them.
        Shot* shots[] = {shot<CoglingGame::SlingshotShot>(at), shot<CoglingGame::Bomb>(at),
                         shot<CoglingGame::BusterShot>(at)};
        for (Shot* s : shots) {
            step(*s);
            EXPECT_EQ(!s->isDead(), c.alive) << c.x << ", " << c.y << " type " << int(s->typeId());
        }
        server.arena.clear();
    }
}

TEST_F(ShotTest, AFlameOfLifetime8EndsInItsEighthTestBeforeMoving) {
    auto* flame = server.add(new CoglingGame::SpicyCurryShot(Kestrum::NetworkedObject::nextId(), Shooter, true,
                                                             &server.arena, 1, {5.0f, 8.0f, -1.0f},
                                                             {0.0625f, 0.0f, 0.0f}, 8));
    for (int test = 1; test <= 7; ++test) {
        step(*flame);
        ASSERT_FALSE(flame->isDead()) << test;
    }
    step(*flame);
    EXPECT_TRUE(flame->isDead());
    // Seven moves for eight steps: the eighth test ends the flame, and the motion that the step
    // still runs leaves it in place. 0.0625 is a power of two, so the sum 5.4375 is exact and can
    // be compared for equality.
    EXPECT_EQ(flame->position().x, 5.0f + 7.0f * 0.0625f);
}

TEST_F(ShotTest, APlaneThrownStraightUpArcsOverToItsFloor) {
    auto* plane = shot<CoglingGame::AirplaneShot>({5.0f, 6.0f, -1.0f}, {0.0f, 0.015625f, 0.0f});
    EXPECT_EQ(plane->glideFloor(), -0.0078125f);
    int sinking = 0;
    for (int i = 0; i < 200; ++i) {
        const float before = plane->velocity().y;
        plane->runSimulate();
        sinking += plane->velocity().y < before ? 1 : 0;
    }
    // The plane sinks by 0.00025 an update while it is above its floor. After 93 updates it is at
    // 0.015625 - 0.02325 = -0.007625, still above -0.0078125, so one more follows and it settles
    // at -0.007875, just past the floor. The remaining updates of the 200 change nothing.
    EXPECT_EQ(sinking, 94);
    EXPECT_NEAR(plane->velocity().y, -0.007875f, 1e-6f);
    EXPECT_LT(plane->velocity().y, plane->glideFloor());

    auto* level = shot<CoglingGame::AirplaneShot>({5.0f, 6.0f, -1.0f}, {0.015625f, 0.0f, 0.0f});
    EXPECT_EQ(level->glideFloor(), -0.00025f);
    auto* down = shot<CoglingGame::AirplaneShot>({5.0f, 6.0f, -1.0f}, {0.0f, -0.01f, 0.0f});
    down->runSimulate();
    EXPECT_EQ(down->velocity().y, -0.01f) << "below its floor from the start";
}

TEST_F(ShotTest, ABombAtTheGeometryDamagesTheAirshipAndBlastsAndPushesThePlayersNear) {
    // Players left and right of, level with and out of reach of the bomb;
    // they stand above it, so the push lifts them.
    struct Target {
        glm::vec3 at;
        bool hit;
        float pushX, pushY;
    } targets[] = {
        {{14.8f, Arena::FloorTop, -1.0f}, true, -1.0f, 1.0f},
        {{15.15f, Arena::FloorTop, -1.0f}, true, 1.0f, 1.0f},
        {{15.0f, Arena::FloorTop, -1.0f}, true, 0.0f, 1.0f},
        {{15.4f, Arena::FloorTop, -1.0f}, false, 0.0f, 0.0f},
    };
    // In the floor below them, and in the floor touching the one level with it.
    for (const float bombY : {4.4f, 4.47f}) {
        SCOPED_TRACE(bombY);
        std::vector<CoglingGame::CoglingSling*> players;
        uint32_t id = 0;
        for (const Target& t : targets) {
            players.push_back(server.player(id++, t.at));
        }
        const uint32_t airship = airshipHealth();
        auto* bomb = shot<CoglingGame::Bomb>({15.0f, bombY, -1.0f}, Still, 2);
        step(*bomb);
        EXPECT_TRUE(bomb->isDead());
        // The bomb touches the floor and hurts three players, yet the airship pays its damage of 2
        // a single time.
        EXPECT_EQ(airshipHealth(), airship - 2) << "once";
        for (size_t i = 0; i < players.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(players[i]->hitPoints(), targets[i].hit ? 3u : 5u);
            EXPECT_EQ(players[i]->velocity(), glm::vec3(targets[i].pushX * Shot::BlastPush,
                                                        targets[i].pushY * Shot::BlastPush, 0.0f));
            EXPECT_EQ(players[i]->isForcedFull(), targets[i].hit) << "the push goes out in full";
        }
        server.arena.clear();
    }
}

TEST_F(ShotTest, ABombMeetingAPlayerInTheAirBlastsWithoutHurtingTheAirship) {
    CoglingGame::CoglingSling* high = server.player(0, {5.0f, 8.0f, -1.0f});
    CoglingGame::CoglingSling* dead = server.player(1, {5.05f, 8.0f, -1.0f});
    // Five points kill a player outright. The body stays in the level right beside the bomb, so it
    // is within reach of the blast and must be passed over.
    dead->damage(5, 0);
    const uint32_t airship = airshipHealth();
    auto* bomb = shot<CoglingGame::Bomb>({5.05f, 8.1f, -1.0f}, Still, 1);
    step(*bomb);
    EXPECT_TRUE(bomb->isDead());
    EXPECT_EQ(airshipHealth(), airship);
    EXPECT_EQ(high->hitPoints(), 4u);
    // The bomb is to the right of and above this player, 5.05 against 5.0 and 8.1 against 8.0, so
    // the push goes left and down.
    EXPECT_EQ(high->velocity(), glm::vec3(-Shot::BlastPush, -Shot::BlastPush, 0.0f));
    EXPECT_EQ(dead->velocity(), glm::vec3(0.0f)) << "the dead are neither hurt nor pushed";
}

TEST_F(ShotTest, AFallingBombGainsSpeedUpToItsLimit) {
    auto* bomb = shot<CoglingGame::Bomb>({5.0f, 14.0f, -1.0f}, {0.01f, 0.0f, 0.0f});
    // Only the motion is run, without the hit test, so nothing can end the bomb during the fall.
    for (int i = 0; i < 100; ++i) {
        bomb->runSimulate();
    }
    // Fifty single-precision steps of 0.0005 stay a hair above -0.025.
    const float limit = bomb->velocity().y;
    // Being still above -0.025 after fifty steps, the bomb takes a fifty-first and stops at about
    // -0.0255. The tolerance absorbs the rounding of the repeated additions.
    EXPECT_NEAR(limit, -0.0255f, 1e-6f);
    bomb->runSimulate();
    EXPECT_EQ(bomb->velocity().y, limit);
    EXPECT_EQ(bomb->velocity().x, 0.01f);
}

TEST_F(ShotTest, ALaunchedBombBurstsOnlyOnThePlayPlane) {
    // The bomb overlaps the player in x and y in every case, so only its depth and its speed
    // towards the front decide. Behind the plane it flies on, from the plane up to the front it
    // blasts, and past the front or without forward speed it just ends.
    struct Case {
        const char* name;
        float z, vz;
        bool dies, blasts;
    } cases[] = {
        {"behind the plane", -1.5f, 0.01f, false, false},
        {"on the plane", -1.0f, 0.01f, true, true},
        {"between the plane and the front", -0.5f, 0.01f, true, true},
        {"flying away", -1.0f, 0.0f, true, false},
        {"in front", 0.1f, 0.01f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoglingGame::CoglingSling* player = server.player(0, {5.0f, 8.0f, -1.0f});
        auto* bomb = shot<CoglingGame::BombLaunched>({5.02f, 8.05f, c.z}, {0.0f, 0.0f, c.vz}, 1);
        step(*bomb);
        EXPECT_EQ(bomb->isDead(), c.dies);
        EXPECT_EQ(player->hitPoints(), c.blasts ? 4u : 5u);
        server.arena.clear();
    }
    // Over the floor it blasts the airship too, with nobody near.
    const uint32_t airship = airshipHealth();
    auto* bomb = shot<CoglingGame::BombLaunched>({15.0f, 4.45f, -1.0f}, {0.0f, 0.0f, 0.01f}, 4);
    step(*bomb);
    EXPECT_TRUE(bomb->isDead());
    EXPECT_EQ(airshipHealth(), airship - 4);
}

TEST_F(ShotTest, ABusterShotHurtsTheFirstPlayerMetEvenADeadOneToNoEffect) {
    struct Case {
        const char* name;
        bool firstDead;
        uint32_t firstAfter, secondAfter;
    } cases[] = {{"alive", false, 3, 5}, {"dead first", true, 0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoglingGame::CoglingSling* first = server.player(0, {5.0f, 8.0f, -1.0f});
        CoglingGame::CoglingSling* second = server.player(1, {5.0f, 8.0f, -1.0f});
        if (c.firstDead) {
            first->damage(5, 0);
            // The killing damage itself marks the player as hit. With the mark cleared, the check
            // below tells only what the Buster shot did.
            first->clearWasHit();
        }
        auto* buster = shot<CoglingGame::BusterShot>({5.05f, 8.05f, -1.0f}, Still, 2);
        step(*buster);
        EXPECT_TRUE(buster->isDead());
        EXPECT_EQ(first->hitPoints(), c.firstAfter);
        EXPECT_EQ(first->wasHit(), !c.firstDead);
        // Both players stand in the same place, and the shot is spent on the first one even when
        // that one is dead. It does not pass on to the second, unlike a player's shot among dying
        // enemies.
        EXPECT_EQ(second->hitPoints(), c.secondAfter);
        server.arena.clear();
    }
    const uint32_t airship = airshipHealth();
    auto* buster = shot<CoglingGame::BusterShot>({15.0f, 4.45f, -1.0f}, Still, 3);
    step(*buster);
    EXPECT_TRUE(buster->isDead());
    EXPECT_EQ(airshipHealth(), airship - 3);
}

TEST_F(ShotTest, NoShotDamagesTheAirshipOutsideAMatch) {
    struct Case {
        const char* name;
        // A function rather than a finished shot, because each case is fired twice, into an
        // emptied arena, and only after the state of the match has been set.
        std::function<Shot*()> fire;
    } cases[] = {
        {"bomb on the floor",
         [this] { return shot<CoglingGame::Bomb>({15.0f, 4.45f, -1.0f}, Still, 2); }},
        {"bomb on a player on the floor",
         [this] {
             server.player(0, {15.0f, Arena::FloorTop, -1.0f});
             // Placed just above the floor's top, on the player standing there. In a match this
             // costs the airship 2 as well, unlike a bomb that meets a player high in the air.
             return shot<CoglingGame::Bomb>({15.05f, Arena::FloorTop + 0.05f, -1.0f}, Still, 2);
         }},
        {"launched bomb on the floor",
         [this] {
             return shot<CoglingGame::BombLaunched>({15.0f, 4.45f, -1.0f}, {0.0f, 0.0f, 0.01f}, 2);
         }},
        {"Buster shot on the floor",
         [this] { return shot<CoglingGame::BusterShot>({15.0f, 4.45f, -1.0f}, Still, 2); }},
    };
    for (const bool running : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (running ? ", in a match" : ", after it"));
            if (running) {
                ::CoglingGame::CoglingGame::setGameRunning();
            } else {
                server.game.returnToLobby();
            }
            ASSERT_EQ(server.game.isGameRunning(), running);
            // Read after the change of state, so that the comparison covers the shot alone.
            const uint32_t airship = airshipHealth();
            Shot* s = c.fire();
            step(*s);
            // The shot ends in both states; only the damage to the airship depends on the match.
            EXPECT_TRUE(s->isDead());
            EXPECT_EQ(airshipHealth(), running ? airship - 2 : airship);
            server.arena.clear();
        }
    }
}

TEST_F(ShotTest, AShotAddedWhileItsLevelStepsIsTestedInThatTickAndRemovedAtItsEnd) {
    TestEnemy* target = enemy({5.0f, 8.0f, -1.0f}, 10);
    server.arena.rebuildGrids();
    shot<CoglingGame::SlingshotShot>({5.1f, 8.1f, -1.0f});
    // A whole tick of the level instead of the fixture's step, because the removal of ended
    // objects is part of what is tested. The pebble may be gone afterwards, so its pointer is not
    // kept.
    server.arena.step();
    EXPECT_EQ(target->hitPoints(), 7u);
    EXPECT_TRUE(server.all<Shot>().empty());
}
