// The game over in the server's real fight level with enemies whose weapons
// are ready: the director kills them in place before the level steps them,
// and in that tick none of them fires, so nothing of the finished match is
// left to fall on the airship.

#include <gtest/gtest.h>

#include "CoglingGame.h"
#include "EnemyFixture.h"
#include "Globals.h"
#include "ReadyToFire.h"
#include "elements/CoglingSling.h"
#include "enemies/EnemyWalkerLevel1.h"
#include "shots/Bomb.h"
#include "shots/BusterShot.h"

using namespace EnemiesTest;
using namespace CoglingGame;

namespace {

// With nobody in the fight the wave that starts on this tick ends on the next.
constexpr int WaveOneTick = 600;
constexpr float Plane = -1.0f;

}  // namespace

TEST(GameOverKills, EnemiesWithTheirWeaponsReadyFireNothingInTheGameOverTick) {
    struct Case {
        const char* name;
        int ticksBefore;  // run before the tick in which the weapons are ready
        bool gameOver;
        size_t bombs, busterShots;
    } cases[] = {
        {"in the pause", 1, false, ReadyToFireBombs, 1},
        {"in the game-over tick", WaveOneTick, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fight fight;
        fight.level.configure(FiringLayout);
        tanksDestroyed = 0;
        battleshipsDestroyed = 0;
        ::CoglingGame::CoglingGame::setGameRunning();
        fight.ticks(c.ticksBefore - 1);
        // The walker lands a tick before; it takes aim at the player ahead
        // when its Buster is ready.
        fight.spawn<EnemyWalkerLevel1>({15.0f, PlatformTop, Plane});
        fight.server.player(0, {16.9f, PlatformTop, Plane}, &fight.level);
        fight.tick();
        ASSERT_EQ(fight.level.betweenWaves(), !c.gameOver);
        spawnReadyToFire(fight.level);
        ASSERT_EQ(fight.all<Enemy>().size(), 4u);

        const uint64_t draws = Kestrum::rand15Draws();
        fight.tick();
        EXPECT_EQ(fight.server.game.isGameRunning(), !c.gameOver);
        EXPECT_EQ(fight.all<Bomb>().size(), c.bombs);
        EXPECT_EQ(fight.all<BusterShot>().size(), c.busterShots);
        if (!c.gameOver) {
            continue;
        }
        // Killed in place and stepped all the same: gone at the tick's end,
        // the tank and the battleship counted for the next match.
        EXPECT_TRUE(fight.all<Enemy>().empty());
        EXPECT_EQ(tanksDestroyed, 1u);
        EXPECT_EQ(battleshipsDestroyed, 1u);
        EXPECT_EQ(Kestrum::rand15Draws(), draws) << "the dead of a finished match draw nothing";
        fight.ticks(300);
        EXPECT_EQ(::CoglingGame::CoglingGame::airshipHealth(), ::CoglingGame::CoglingGame::airshipMaxHealth());
        EXPECT_TRUE(fight.all<Shot>().empty());
    }
}
