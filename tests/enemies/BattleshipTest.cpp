// The battleship in the server's real fight level: the five courses and
// their starts, a new random course each time it has climbed to y 9, a
// course byte from a hostile server, its bombs and launched bombs, its
// drops and its one count as destroyed.

#include <gtest/gtest.h>

#include <string>

#include "CoglingGame.h"
#include "EnemyFixture.h"
#include "core/Bits.h"
#include "enemies/EnemyBattleshipLevel1.h"
#include "enemies/EnemyBattleshipLevel4.h"
#include "shots/Bomb.h"
#include "shots/BombLaunched.h"

using namespace EnemiesTest;
using CoglingGame::EnemyBattleship;

namespace {

// Where most of these tests spawn the ship. The spot hardly matters: a spawned ship has a
// reposition pending, and its first tick takes it to the start of its course.
const glm::vec3 Origin(0.0f, 0.0f, -1.0f);

struct Course {
    glm::vec3 start;
    bool facingRight;
    glm::vec2 velocity;  // after the first step, in units of the speed
};

// With the main platform at x 14.2578125, y 3.5, 5 wide.
Course course(uint8_t n) {
    // Here left is 14.2578125, right 19.2578125 and y 3.5, so course 0 starts at (13.0078125,
    // 1.5), course 1 at (19.5078125, 1.5), course 2 at (11.2578125, 6.5) and course 3 at
    // (22.2578125, 6.5).
    const float left = CoglingGame::FightLevel::MainPlatformX;
    const float right = left + CoglingGame::FightLevel::MainPlatformWidth;
    const float y = CoglingGame::FightLevel::MainPlatformY;
    switch (n) {
    // Courses 0 and 1 rise beside the platform's ends, facing inwards although they have no
    // sideways speed.
    case 0: return {{left - 1.25f, y - 2.0f, -1.0f}, true, {0.0f, 1.0f}};
    case 1: return {{right + 0.25f, y - 2.0f, -1.0f}, false, {0.0f, 1.0f}};
    case 2: return {{left - 3.0f, y + 3.0f, -1.0f}, true, {1.0f, 0.0f}};
    case 3: return {{right + 3.0f, y + 3.0f, -1.0f}, false, {-1.0f, 0.0f}};
    // Course 4, at twice the speed and further back in z. A number above 4 would land here too, so
    // n has to stay below CourseCount.
    default: return {{left - 4.0f, y + 0.75f, -1.5f}, true, {2.0f, 0.0f}};
    }
}

// The course shares the state byte with flags such as the dying bit, so courseOf has to take it
// out before it can be compared.
uint8_t courseNow(const EnemyBattleship& b) {
    return EnemyBattleship::courseOf(b.lastRecord().state);
}

}  // namespace

TEST(Battleship, EachCourseStartsAtItsPlaceFacingItsWayAndMovesAsItSays) {
    for (uint8_t n = 0; n < EnemyBattleship::CourseCount; ++n) {
        SCOPED_TRACE(int(n));
        Fight fight;
        auto* b = fight.spawn<CoglingGame::EnemyBattleshipLevel1>(Origin, n);
        EXPECT_TRUE(b->repositionPending());
        fight.tick();
        const Course c = course(n);
        // Exact equality shows that the step which repositions the ship does not move it as well:
        // the velocity is set, but carries the ship only from the next tick on.
        EXPECT_EQ(b->position(), c.start);
        EXPECT_EQ(b->facingRight(), c.facingRight);
        EXPECT_EQ(b->velocity(), glm::vec3(c.velocity * b->speed(), 0.0f));
        EXPECT_FALSE(b->repositionPending());
    }
}

TEST(Battleship, ACrossingCourseClimbsAwayFasterEveryStepOncePastItsMark) {
    struct Case {
        uint8_t course;
        // Course 2 climbs once the ship's right side reaches the platform's right end at
        // 19.2578125, course 3 once x reaches the left end, and course 4 only 2 units past the
        // right end.
        float mark;  // the x at which the climb sets in
    } cases[] = {{2, 14.2578125f + 5.0f - EnemyBattleship::BoxWidth}, {3, 14.2578125f}, {4, 21.2578125f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.course));
        Fight fight;
        auto* b = fight.spawn<CoglingGame::EnemyBattleshipLevel1>(Origin, c.course);
        fight.tick();
        float climb = 0.0f;
        int climbing = 0;
        // The limit of 2000 ticks ends the loop for a ship that does not climb; the height check
        // below then fails.
        for (int t = 0; t < 2000 && b->position().y < EnemyBattleship::TurnaroundHeight; ++t) {
            fight.tick();
            const bool past = c.course == 3 ? b->position().x <= c.mark : b->position().x >= c.mark;
            if (!past) {
                ASSERT_EQ(b->velocity().y, 0.0f) << t;
                continue;
            }
            // climb starts at 0, so the very first step past the mark must already rise.
            EXPECT_GT(b->velocity().y, climb);
            climb = b->velocity().y;
            ++climbing;
        }
        EXPECT_GE(b->position().y, EnemyBattleship::TurnaroundHeight);
        // 0.001 more every step: about 71 steps for 2.5 units.
        EXPECT_GT(climbing, 50);
        // Course 4 starts lower, at y 4.25, and has 4.75 to climb: 0.001 * 97 * 98 / 2 is 4.753,
        // so it needs about 97 steps, still inside these bounds.
        EXPECT_LT(climbing, 120);
    }
}

TEST(Battleship, AtY9ItStartsANewRandomCourseAtItsStart) {
    Fight fight;
    Kestrum::srand15(7);
    auto* b = fight.spawn<CoglingGame::EnemyBattleshipLevel4>(Origin);
    fight.tick();
    int newCourses = 0;
    std::vector<int> seen(EnemyBattleship::CourseCount, 0);
    for (int t = 0; t < 8000; ++t) {
        // Taken before the tick, because the ship turns around in the step that finds it at y 9 or
        // above, one tick after it got there.
        const float y = b->position().y;
        fight.tick();
        const uint8_t n = courseNow(*b);
        ASSERT_LT(n, EnemyBattleship::CourseCount);
        if (y >= EnemyBattleship::TurnaroundHeight) {
            EXPECT_EQ(b->position(), course(n).start) << t;
            ++seen[n];
            ++newCourses;
        } else {
            // A climb gains 0.001 a step and has grown to about 0.097 at the most on course 4, so
            // the last step before the turnaround overshoots y 9 by less than 0.1.
            EXPECT_LT(b->position().y, EnemyBattleship::TurnaroundHeight + 0.1f);
        }
    }
    EXPECT_GE(newCourses, 10);
    for (int count : seen) {
        EXPECT_GT(count, 0);
    }
}

TEST(Battleship, ADyingShipAboveY9KeepsItsCourseAndDriftsToAHalt) {
    Fight fight;
    auto* b = fight.spawn<CoglingGame::EnemyBattleshipLevel1>(Origin, 0);
    fight.tick();
    b->setPosition({13.0f, 8.99f, -1.0f});
    b->damage(1000, 0);
    // Seeding also sets the draw count back to 0, so the check below sees only draws made in the
    // next three ticks.
    Kestrum::srand15(3);
    fight.ticks(3);
    EXPECT_EQ(courseNow(*b), 0);
    // The ship has noted that it is due for a new course but does not take one while dying, hence
    // the old course and no draw.
    EXPECT_TRUE(b->repositionPending());
    EXPECT_EQ(Kestrum::rand15Draws(), 0u);
    EXPECT_GT(b->position().y, 8.99f);
    const float drift = b->velocity().y;
    // With the 3 ticks before, this stays short of the 150 a battleship takes to die, so b still
    // points at a live object.
    fight.ticks(100);
    EXPECT_LT(b->velocity().y, drift / 100.0f);
    EXPECT_EQ(b->position().x, 13.0f);
}

TEST(Battleship, ACourseByteThatNamesNoCourseKeepsWhereAndHowItGoes) {
    for (uint8_t state : {5, 7, 31, 63}) {
        SCOPED_TRACE(int(state));
        Fight fight;
        const glm::vec3 velocity(0.01f, 0.02f, 0.0f);
        // Built by hand because spawn passes true for the authority; with false this is the copy a
        // client holds, moved by runSimulate instead of a server tick.
        auto* b = new CoglingGame::EnemyBattleshipLevel1(Kestrum::NetworkedObject::nextId(), &fight.level, false,
                                                         state, {15.0f, 6.0f, -1.0f}, velocity);
        fight.level.addObject(std::unique_ptr<Kestrum::NetworkedObject>(b));
        // Summed step by step like the ship's own position, so that rounding is the same and exact
        // comparison holds.
        glm::vec3 expected(15.0f, 6.0f, -1.0f);
        for (int t = 1; t <= 3; ++t) {
            b->runSimulate();
            expected += velocity;
            EXPECT_EQ(b->velocity(), velocity);
            EXPECT_EQ(b->position(), expected);
        }
        EXPECT_FALSE(b->facingRight());
        // Nothing is expected of this step except that it copes with such a state byte.
        b->runClientStep();
    }
}

TEST(Battleship, BombsByCourseOverThePlatformAndLaunchesAtAPlayerFromBehind) {
    struct Case {
        uint8_t course;
        bool player;
        size_t bombs;
        size_t launched;
    } cases[] = {
        {0, false, 1, 0}, {1, false, 1, 0}, {2, false, 1, 0}, {3, false, 1, 0}, {4, false, 0, 0}, {4, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.course) + (c.player ? " with a player" : ""));
        Fight fight;
        // The player stands at x 17, ahead of course 4, which comes from x 10.2578125. Without a
        // player that course fires nothing.
        if (c.player) {
            fight.server.player(1, {17.0f, 4.5f, -1.0f}, &fight.level);
        }
        // At its start already: its box then stands there in the first tick
        // too, where the shots start.
        auto* b = fight.spawn<CoglingGame::EnemyBattleshipLevel1>(course(c.course).start, c.course);
        fight.tick();
        // The rising courses start below the platform: nothing until above it.
        while (b->position().y <= fight.platform().y) {
            ASSERT_TRUE(fight.all<CoglingGame::Bomb>().empty());
            fight.tick();
        }
        const auto bombs = fight.all<CoglingGame::Bomb>();
        const auto launched = fight.all<CoglingGame::BombLaunched>();
        ASSERT_EQ(bombs.size(), c.bombs);
        ASSERT_EQ(launched.size(), c.launched);
        if (!bombs.empty()) {
            // The sideways push goes the way the ship faces. On the rising courses the bomb has no
            // fall of its own yet, so one step of gravity gives -0.0005; on the crossing ones it
            // is already at the full 0.025.
            const float push = c.course < 2 ? 0.05f : 0.04f;
            const float side = c.course == 1 || c.course == 3 ? -1.0f : 1.0f;
            EXPECT_EQ(bombs[0]->velocity().x, side * push);
            // Stepped once in the tick it was dropped: gravity only until it
            // falls at 0.025.
            EXPECT_EQ(bombs[0]->velocity().y, c.course < 2 ? -0.0005f : -0.025f);
        }
        if (!launched.empty()) {
            // Towards the bottom centre of the player's box, out of the
            // background plane.
            const glm::vec3 v = launched[0]->velocity();
            EXPECT_GT(v.x, 0.0f);
            EXPECT_GT(v.z, 0.0f);
        }
    }
}

TEST(Battleship, DestroyedIsCountedOnceAndDropsFourToSevenRollsInAMatch) {
    struct Case {
        const char* name;
        bool match;
        bool killedInPlace;  // as the game-over step kills what is left
    } cases[] = {
        {"shot down in a match", true, false},
        {"shot down outside a match", false, false},
        {"killed in place", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fight fight;
        if (c.match) {
            ::CoglingGame::CoglingGame::setGameRunning();
        }
        // A global that outlives the Fight, so each case has to clear it.
        CoglingGame::battleshipsDestroyed = 0;
        auto* b = fight.spawn<CoglingGame::EnemyBattleshipLevel1>(Origin, 0);
        // Kept because b dangles once the level has removed the ship.
        const uint32_t id = b->id();
        fight.tick();
        if (c.killedInPlace) {
            b->kill();
        } else {
            b->damage(1000, 0);
            // 149 ticks leave the ship in its last dying step but one; the tick after the seeding
            // removes it.
            fight.ticks(EnemyBattleship::DyingDelay - 1);
            ASSERT_TRUE(fight.holds(id));
        }
        Kestrum::srand15(9);
        fight.tick();
        EXPECT_FALSE(fight.holds(id));
        EXPECT_EQ(CoglingGame::battleshipsDestroyed, 1u);
        // Read before drawsFrom is called, since that seeds the generator again and would wipe the
        // count.
        const uint64_t draws = Kestrum::rand15Draws();
        if (c.match) {
            const uint64_t rolls = drawsFrom(9, 1)[0] % 4 + 4;
            // One draw picks the number of rolls and each roll takes 14, so 4 rolls make 57 draws
            // and 7 make 99.
            EXPECT_EQ(draws, 1 + 14 * rolls);
        } else {
            EXPECT_EQ(draws, 0u);
        }
    }
}
