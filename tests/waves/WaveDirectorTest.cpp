// The wave director in a real game server stepped tick by tick: pauses,
// budgets, the spawn clock, tank and battleship waves, wave completion and
// every way a match ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "ObjectKinds.h"
#include "enemies/EnemyAirLevel1.h"
#include "waves/MatchFixture.h"

using namespace CoglingGame;
using WavesTest::Match;
using WavesTest::Game;
using WavesTest::RawClient;
using WavesTest::events;

// The start itself uses up the first tick of the pause. 1 + 598 = 599 ticks still leave the
// director between waves, and the next one makes 600 and opens wave 1. The spawn clock then stands
// at 0, so no enemy comes with the wave start itself.
TEST(WaveDirector, WaveOneComesOnTheSixHundredthTickWithBudgetThree) {
    Match match;
    RawClient& ann = match.join("Ann");
    ASSERT_TRUE(match.start({&ann}));
    WaveDirector& d = match.director();
    EXPECT_EQ(d.pauseTicks(), 1);
    match.tick(598);
    EXPECT_TRUE(d.betweenWaves());
    EXPECT_EQ(d.wave(), 0);
    match.tick();
    EXPECT_FALSE(d.betweenWaves());
    EXPECT_EQ(d.wave(), 1);
    EXPECT_EQ(d.budget(), 3);
    EXPECT_EQ(d.spawnTicks(), 0);
    match.settle();
    EXPECT_EQ(events(ann, EventKind::WaveStart).back(), encodeWaveStart(1));
}

// Follows the whole budget of wave 1: three spawns at cost 1 each, 120 ticks apart. The director
// may choose an aircraft or a walker each time, so the position check depends on the type that
// came.
TEST(WaveDirector, SpawnsComeEveryHundredAndTwentyTicksOnTheAirPointsOrTheWalkerLine) {
    Match match;
    RawClient& ann = match.join("Ann");
    ASSERT_TRUE(match.start({&ann}));
    WaveDirector& d = match.director();
    ASSERT_TRUE(match.tickUntil([&] { return d.wave() == 1; }, 700));
    for (int spawn = 1; spawn <= 3; ++spawn) {
        SCOPED_TRACE(spawn);
        const int32_t before = d.budget();
        // A snapshot of what is in the fight apart from the players. newSince compares against it,
        // so it has to be taken before the ticks that bring the spawn.
        const auto held = Match::nonPlayerTypes();
        match.tick(119);
        EXPECT_EQ(d.budget(), before);
        EXPECT_EQ(d.spawnTicks(), 119);
        match.tick();
        // Wave 1 brings strength 1 only: each costs 1.
        EXPECT_EQ(d.budget(), before - 1);
        EXPECT_EQ(d.spawnTicks(), 0);
        const auto fresh = Match::newSince(held);
        // Other objects may appear during the 120 ticks as well, so only the two enemy types of
        // strength 1 are counted.
        std::vector<Kestrum::NetworkedObject*> enemies;
        for (auto* object : fresh) {
            if (object->typeId() == TypeId::EnemyAirLevel1 || object->typeId() == TypeId::EnemyWalkerLevel1) {
                enemies.push_back(object);
            }
        }
        ASSERT_EQ(enemies.size(), 1u);
        const glm::vec3 at = enemies[0]->position();
        EXPECT_EQ(at.z, -1.0f);
        if (enemies[0]->typeId() == TypeId::EnemyWalkerLevel1) {
            EXPECT_GE(at.x, fightLevel->walkerMinX());
            EXPECT_LE(at.x, fightLevel->walkerMaxX());
        } else {
            const auto& points = fightLevel->airSpawnPoints();
            // An exact comparison of floats: it holds only while the new aircraft still stands on
            // its spawn point in the tick that brought it.
            EXPECT_NE(std::find(points.begin(), points.end(), glm::vec2(at.x, at.y)), points.end());
        }
    }
    // Spent: the wave waits for its last enemy.
    EXPECT_EQ(d.budget(), 0);
    // Whether the three enemies are still alive after 100 ticks depends on how the fight went. The
    // test therefore ties the two facts together: the wave is over exactly when the budget is
    // spent and the grid is empty.
    match.tick(100);
    EXPECT_EQ(d.betweenWaves(), Match::enemiesInGrid() == 0);
}

// With 20 enemies in the grid the spawn clock stays at 0 and the budget is untouched. Once a place
// is free a full interval has to pass before the next spawn.
TEST(WaveDirector, AFullEnemyGridHoldsTheSpawnClock) {
    Match match;
    RawClient& ann = match.join("Ann");
    ASSERT_TRUE(match.start({&ann}));
    WaveDirector& d = match.director();
    ASSERT_TRUE(match.tickUntil([&] { return d.wave() == 1; }, 700));
    // Half of the 120-tick interval, so the wave's own first enemy is still to come when the extra
    // aircraft are added.
    match.tick(60);
    // Nineteen more aircraft than the wave brings, over the walker line.
    std::vector<uint32_t> extra;
    for (int i = 0; i < 19; ++i) {
        auto aircraft = std::make_unique<EnemyAirLevel1>(Kestrum::NetworkedObject::nextId(), fightLevel, true, 0,
                                                         glm::vec3(15.0f + 0.1f * i, 9.0f, -1.0f), glm::vec3(0.0f));
        extra.push_back(aircraft->id());
        ASSERT_TRUE(fightLevel->addObject(std::move(aircraft)));
    }
    ASSERT_EQ(Match::enemiesInGrid(), 19u);
    // The twentieth is the wave's own, after the clock's other sixty ticks.
    ASSERT_TRUE(match.tickUntil([&] { return Match::enemiesInGrid() == 20; }, 60));
    EXPECT_EQ(d.budget(), 2);
    // Ann is the only player, so her death would end the match and empty the grid. She is healed
    // before every tick to keep the count meaningful.
    const auto keepAlive = [&] { Match::player(ann)->heal(5); };
    for (int t = 0; t < 300; ++t) {
        keepAlive();
        match.tick();
        ASSERT_LE(Match::enemiesInGrid(), d.maxEnemies());
        ASSERT_EQ(d.spawnTicks(), 0) << t;
    }
    // The killed aircraft leaves the grid during the next tick, which does not yet advance the
    // clock. 119 further ticks bring nothing and the 120th brings the enemy, which takes the
    // budget from 2 to 1. Time spent with a full grid is not credited.
    fightLevel->findObject(extra[0])->kill();
    match.tick();
    ASSERT_EQ(Match::enemiesInGrid(), 19u);
    for (int t = 1; t < 120; ++t) {
        keepAlive();
        match.tick();
        EXPECT_EQ(Match::enemiesInGrid(), 19u) << t;
    }
    match.tick();
    EXPECT_EQ(Match::enemiesInGrid(), 20u);
    EXPECT_EQ(d.budget(), 1);
}

// Each case clears waves up to c.after and then measures the pause that follows. The budgets show
// the plain rule of 3 per wave number, 6 for wave 2 and 18 for wave 6. Wave 5 gets 5 where that
// rule would give 15, because it is a battleship wave.
TEST(WaveDirector, PausesAreSixHundredBeforeWaveOneAndAfterEveryFifthAndTwoSeventyFiveOtherwise) {
    Match match;
    RawClient& ann = match.join("Ann");
    ASSERT_TRUE(match.start({&ann}));
    WaveDirector& d = match.director();
    struct Case {
        int32_t after;
        int32_t pause;
        int32_t budget;
    };
    // Wave 3 is left to the draw; wave 5 is a battleship wave.
    for (const Case& c : {Case{1, 275, 6}, Case{4, 275, 5}, Case{5, 600, 18}}) {
        SCOPED_TRACE(c.after);
        ASSERT_TRUE(WavesTest::clearWavesTo(match, c.after));
        ASSERT_EQ(d.wave(), c.after);
        EXPECT_EQ(d.pauseTicks(), 0);
        // Wave 6 must not turn out a tank wave here.
        Kestrum::srand15(WavesTest::seedWhoseFirstDraw([](int r) { return r % 50 >= 6; }));
        // One tick short of the pause the director must still be waiting, so a pause that is too
        // short fails here and one that is too long fails after the next tick.
        match.tick(c.pause - 1);
        EXPECT_TRUE(d.betweenWaves());
        match.tick();
        EXPECT_FALSE(d.betweenWaves());
        EXPECT_EQ(d.wave(), c.after + 1);
        EXPECT_EQ(d.budget(), c.budget);
    }
}

// Wave 3 would have a budget of 3 * 3 = 9. When the draw makes it a tank wave the budget is 6 and
// the tank is left pending for the first spawn.
TEST(WaveDirector, WaveThreeIsATankWaveByTheDraw) {
    struct Case {
        bool tank;
        int32_t budget;
    };
    for (const Case& c : {Case{true, 6}, Case{false, 9}}) {
        SCOPED_TRACE(c.tank);
        // A new match for each case, so the count of tank waves starts at 0 both times.
        Match match;
        RawClient& ann = match.join("Ann");
        ASSERT_TRUE(match.start({&ann}));
        WaveDirector& d = match.director();
        ASSERT_TRUE(WavesTest::clearWavesTo(match, 2));
        // The pause draws nothing: the wave's draw is the seed's first.
        Kestrum::srand15(WavesTest::seedWhoseFirstDraw([&](int r) { return (r % 50 < 3) == c.tank; }));
        // The pause after wave 2 lasts 275 ticks, so 300 are enough to reach the draw.
        ASSERT_TRUE(match.tickUntil([&] { return d.wave() == 3; }, 300));
        EXPECT_EQ(d.tankPending(), c.tank);
        EXPECT_EQ(d.tankWaves(), c.tank ? 1u : 0u);
        EXPECT_EQ(d.budget(), c.budget);
    }
}

// The battleship does not come when the wave opens. It stays pending through 119 ticks and arrives
// on the 120th, in the same tick as the first enemy bought from the budget.
TEST(WaveDirector, WaveFiveBringsItsBattleshipWithTheFirstRegularEnemy) {
    Match match;
    RawClient& ann = match.join("Ann");
    ASSERT_TRUE(match.start({&ann}));
    WaveDirector& d = match.director();
    ASSERT_TRUE(WavesTest::clearWavesTo(match, 4));
    ASSERT_TRUE(match.tickUntil([&] { return d.wave() == 5; }, 300));
    EXPECT_TRUE(d.battleshipPending());
    EXPECT_EQ(d.budget(), 5);
    match.tick(119);
    EXPECT_TRUE(d.battleshipPending());
    const auto held = Match::nonPlayerTypes();
    match.tick();
    EXPECT_FALSE(d.battleshipPending());
    // Strength 1 or 2 at wave 5, air or walker: it costs what its class says.
    std::vector<uint8_t> types;
    int32_t cost = 0;
    for (auto* object : Match::newSince(held)) {
        // The cast leaves out new objects that are not enemies. The sum takes in both arrivals,
        // and the budget must have dropped by exactly that much.
        if (auto* enemy = dynamic_cast<Enemy*>(object)) {
            types.push_back(enemy->typeId());
            cost += enemy->spawnCost();
        }
    }
    ASSERT_EQ(types.size(), 2u);
    // The battleship has to be added before the regular enemy, as newSince lists it first.
    EXPECT_EQ(types[0], TypeId::EnemyBattleshipLevel1);
    EXPECT_EQ(d.budget(), 5 - cost);
    EXPECT_GT(cost, 0);
}

// The dead and the wounded are treated differently. Ann loses all 5 hit points and comes back with
// 5, while Bob goes from 5 to 3 and gets only one point back, which makes 4.
TEST(WaveDirector, ACompletedWaveHealsThePlayersAndTheAirship) {
    Match match;
    RawClient& ann = match.join("Ann");
    RawClient& bob = match.join("Bob");
    ASSERT_TRUE(match.start({&ann, &bob}));
    WaveDirector& d = match.director();
    ASSERT_TRUE(match.tickUntil([&] { return d.wave() == 1; }, 700));
    Player* annPlayer = Match::player(ann);
    Player* bobPlayer = Match::player(bob);
    ASSERT_TRUE(annPlayer && bobPlayer);
    annPlayer->damage(5, 0);
    bobPlayer->damage(2, 0);
    match.net.server.damageAirship(30);
    // The damage alone does not put Ann on the list of the dead; that takes a step of the game.
    match.tick();
    EXPECT_EQ(d.deadPlayers(), std::vector<uint32_t>({ann.peerId()}));

    ASSERT_TRUE(match.clearWave());
    EXPECT_TRUE(d.deadPlayers().empty());
    EXPECT_EQ(annPlayer->hitPoints(), 5u);
    EXPECT_EQ(bobPlayer->hitPoints(), 4u);
    EXPECT_EQ(Game::airshipHealth(), 90u);
    match.settle();
    EXPECT_EQ(events(bob, EventKind::WaveComplete).back(), encodeWaveComplete(1));
    EXPECT_EQ(events(bob, EventKind::AirshipHealth).back(), encodeAirshipHealth(90));
}

// Each way a match is lost ends it in the same state: statistics to those
// still in the fight, everything but the players killed, the lobby again.
TEST(WaveDirector, EveryGameOverPathEndsTheMatch) {
    // The four paths run through one set of checks, so a new way to lose a match can be tested by
    // adding a case here and naming the clients that stay.
    enum class Path { AllDead, OneDeadOtherLeaves, AirshipDestroyed, NobodyLeft };
    for (Path path : {Path::AllDead, Path::OneDeadOtherLeaves, Path::AirshipDestroyed, Path::NobodyLeft}) {
        SCOPED_TRACE(static_cast<int>(path));
        Match match;
        RawClient& ann = match.join("Ann");
        RawClient& bob = match.join("Bob");
        ASSERT_TRUE(match.start({&ann, &bob}));
        WaveDirector& d = match.director();
        // Into wave 2 with enemies about.
        ASSERT_TRUE(match.clearWave());
        // Wave 2 opens with a budget of 6. A smaller budget with the clock at 0 marks the very
        // tick in which an enemy was bought, so there is something in the fight for the game over
        // to kill.
        ASSERT_TRUE(match.tickUntil([&] { return d.wave() == 2 && d.spawnTicks() == 0 && d.budget() < 6; }, 1000));

        std::vector<RawClient*> staying = {&ann, &bob};
        switch (path) {
        case Path::AllDead:
            Match::player(ann)->damage(5, 0);
            Match::player(bob)->damage(5, 0);
            break;
        case Path::OneDeadOtherLeaves:
            Match::player(ann)->damage(5, 0);
            // Five ticks with one of two dead must not end the match. Only then does Bob leave, so
            // that his leaving is what ends it.
            match.tick(5);
            ASSERT_EQ(d.wave(), 2) << "one dead of two goes on";
            bob.disconnectNow();
            staying = {&ann};
            break;
        case Path::AirshipDestroyed:
            match.net.server.damageAirship(Game::AirshipMaxHealth);
            break;
        case Path::NobodyLeft:
            ann.disconnectNow();
            bob.disconnectNow();
            staying = {};
            break;
        }
        // Wave 0 is the sign that the director has reset itself. The limit is generous because a
        // disconnection first has to reach the server, while the other paths need only a few
        // ticks.
        ASSERT_TRUE(match.tickUntil([&] { return d.wave() == 0; }, 200));
        EXPECT_FALSE(match.net.server.isGameRunning());
        EXPECT_TRUE(d.betweenWaves());
        EXPECT_EQ(d.pauseTicks(), 0);
        EXPECT_EQ(d.budget(), 0);
        EXPECT_EQ(d.tankWaves(), 0u);
        EXPECT_TRUE(d.deadPlayers().empty());
        EXPECT_EQ(Game::airshipHealth(), Game::AirshipMaxHealth);
        EXPECT_EQ(match.net.server.readyCount(), 0);
        // The game over only marks the objects dead. They are still held at this point, and the
        // next tick removes them, so the order of these two checks matters.
        for (Kestrum::NetworkedObject* object : Match::nonPlayers()) {
            EXPECT_TRUE(object->isDead()) << object->id();
        }
        match.tick();
        EXPECT_TRUE(Match::nonPlayers().empty());
        match.settle();
        // Only clients still connected can be asked for messages and a player. When nobody is left
        // the list is empty and the loop checks nothing.
        for (RawClient* client : staying) {
            EXPECT_EQ(events(*client, EventKind::GameOverStatistics).size(), 1u);
            EXPECT_EQ(events(*client, EventKind::WaveComplete).back(), encodeWaveComplete(0));
            EXPECT_EQ(events(*client, EventKind::BackToLobby).size(), 1u);
            ASSERT_NE(Match::player(*client), nullptr);
            EXPECT_NE(waitLevel->findObject(client->peerId()), nullptr);
            EXPECT_EQ(Match::player(*client)->hitPoints(), 5u);
        }
        EXPECT_TRUE(fightLevel->peers().empty());
    }
}

// The match is lost only when everyone in the fight is dead. The 30 ticks after Ann's death give
// the director ample time to end it by mistake.
TEST(WaveDirector, OneDeadOfTwoGoesOnUntilTheOtherDies) {
    Match match;
    RawClient& ann = match.join("Ann");
    RawClient& bob = match.join("Bob");
    ASSERT_TRUE(match.start({&ann, &bob}));
    WaveDirector& d = match.director();
    ASSERT_TRUE(match.tickUntil([&] { return d.wave() == 1; }, 700));
    Match::player(ann)->damage(5, 0);
    match.tick(30);
    EXPECT_EQ(d.wave(), 1);
    EXPECT_EQ(d.deadPlayers(), std::vector<uint32_t>({ann.peerId()}));
    Match::player(bob)->damage(5, 0);
    // Bob joins the list on his next step; the director sees it a tick on.
    match.tick(2);
    EXPECT_EQ(d.wave(), 0);
    EXPECT_FALSE(match.net.server.isGameRunning());
}

// A game over sets the count of tank waves back to 0 but leaves the pending tank in place. It then
// appears in wave 1 of the next match, which is no tank wave itself.
TEST(WaveDirector, ATankLeftPendingByAGameOverComesWithTheNextMatchsFirstSpawn) {
    Match match;
    RawClient& ann = match.join("Ann");
    ASSERT_TRUE(match.start({&ann}));
    WaveDirector& d = match.director();
    ASSERT_TRUE(WavesTest::clearWavesTo(match, 2));
    Kestrum::srand15(WavesTest::seedWhoseFirstDraw([](int r) { return r % 50 < 3; }));
    ASSERT_TRUE(match.tickUntil([&] { return d.wave() == 3; }, 300));
    ASSERT_TRUE(d.tankPending());
    // Half of the spawn interval, so the airship falls before the tank could have come.
    match.tick(60);
    match.net.server.damageAirship(Game::AirshipMaxHealth);
    ASSERT_TRUE(match.tickUntil([&] { return d.wave() == 0; }, 5));
    EXPECT_TRUE(d.tankPending());
    EXPECT_EQ(d.tankWaves(), 0u);

    // The second match: the players are back in the lobby and ready again.
    ASSERT_TRUE(match.tickUntil([&] { return waitLevel->findObject(ann.peerId()) != nullptr; }, 10));
    match.settle();
    ASSERT_TRUE(match.start({&ann}));
    EXPECT_EQ(d.pauseTicks(), 1);
    ASSERT_TRUE(match.tickUntil([&] { return d.wave() == 1; }, 700));
    EXPECT_EQ(d.budget(), 3);
    EXPECT_TRUE(d.tankPending());
    const auto held = Match::nonPlayerTypes();
    match.tick(120);
    EXPECT_FALSE(d.tankPending());
    // From 3 to 2: the regular enemy of wave 1 costs 1, and the tank that comes with it takes
    // nothing from the budget.
    EXPECT_EQ(d.budget(), 2);
    std::vector<uint8_t> types;
    for (auto* object : Match::newSince(held)) {
        types.push_back(object->typeId());
    }
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0], TypeId::EnemyTankLevel1);
    // The fight has not been stepped since the types were collected, so this second call lists the
    // same objects and its first is the tank, at the left end of the walker line.
    EXPECT_EQ(Match::newSince(held)[0]->position().x, fightLevel->walkerMinX());
}

// Someone who joins during a wave is kept in the lobby but is still told which wave is running.
// The move to the fight comes with the tick after the wave is cleared.
TEST(WaveDirector, ANewcomerWaitsInTheLobbyUntilTheNextPause) {
    Match match;
    RawClient& ann = match.join("Ann");
    ASSERT_TRUE(match.start({&ann}));
    WaveDirector& d = match.director();
    ASSERT_TRUE(match.tickUntil([&] { return d.wave() == 1; }, 700));
    // Kept for comparison after Cy has entered: a newcomer joins the arena that is there, and no
    // new one is laid out.
    const ArenaLayout layout = fightLevel->arenaLayout();

    RawClient& cy = match.join("Cy");
    match.tick(30);
    ASSERT_FALSE(d.betweenWaves());
    EXPECT_EQ(fightLevel->findObject(cy.peerId()), nullptr);
    EXPECT_NE(waitLevel->findObject(cy.peerId()), nullptr);
    EXPECT_EQ(events(cy, EventKind::WaveStart).back(), encodeWaveStart(1));

    ASSERT_TRUE(match.clearWave());
    match.tick();
    EXPECT_NE(fightLevel->findObject(cy.peerId()), nullptr);
    EXPECT_EQ(fightLevel->arenaLayout(), layout);
    match.settle();
    EXPECT_EQ(events(cy, EventKind::WaveComplete).back(), encodeWaveComplete(1));
}

// Ann's entry must go when she does. Were it to stay, one dead would be set against one player
// present, although Bob is alive.
TEST(WaveDirector, ADeadPlayerWhoLeavesIsOffTheListAndTheOthersPlayOn) {
    Match match;
    RawClient& ann = match.join("Ann");
    RawClient& bob = match.join("Bob");
    ASSERT_TRUE(match.start({&ann, &bob}));
    WaveDirector& d = match.director();
    ASSERT_TRUE(match.tickUntil([&] { return d.wave() == 1; }, 700));
    Match::player(ann)->damage(5, 0);
    match.tick(2);
    ASSERT_EQ(d.deadPlayers(), std::vector<uint32_t>({ann.peerId()}));
    ann.disconnectNow();
    // The server learns of the disconnection over the network, so the test waits for the peer to
    // be gone and does not count on a fixed tick.
    ASSERT_TRUE(match.tickUntil([&] { return fightLevel->peers().size() == 1; }, 100));
    match.tick(5);
    EXPECT_TRUE(d.deadPlayers().empty());
    EXPECT_EQ(d.wave(), 1);
    EXPECT_TRUE(match.net.server.isGameRunning());
    EXPECT_EQ(match.net.server.readyCount(), 2) << "a dead player's leaving leaves the count";
}
