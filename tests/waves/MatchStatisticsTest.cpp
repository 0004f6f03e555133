// The end-of-match figures: the awards and their ties, the message each
// player of the fight receives, and the counters cleared for the next match.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "enemies/EnemyBattleshipLevel1.h"
#include "waves/MatchFixture.h"
#include "waves/MatchStatistics.h"
#include "weapons/Weapon.h"

using namespace CoglingGame;
using WavesTest::Game;
using WavesTest::Match;
using WavesTest::RawClient;
using WavesTest::events;

namespace {

// The figures come in the order kills, hits, shots, deaths, which is how the rows of the awards
// table below are to be read. Counters not passed keep the record's defaults.
Kestrum::PeerRecord scored(const std::string& name, uint32_t kills, uint32_t hits, uint32_t shots, uint32_t deaths) {
    Kestrum::PeerRecord record;
    record.name = name;
    record.kills = kills;
    record.hits = hits;
    record.shotsFired = shots;
    record.deaths = deaths;
    return record;
}

// Empty unless the client got exactly one statistics message, so a test that asserts on the result
// also fails when the message is missing or sent twice. It cannot serve a client that has been
// through two matches.
std::optional<ServerEvent> statisticsOf(const RawClient& client) {
    const auto found = events(client, EventKind::GameOverStatistics);
    if (found.size() != 1) {
        return std::nullopt;
    }
    return decodeServerEvent(found[0].data(), found[0].size());
}

}  // namespace

// The three expected names stand for most kills, best accuracy and most deaths, in that order. In
// the third row Bob's 2 kills beat Ann's 1 and Cy's equal 2 comes too late. Cy's accuracy of 3/3
// beats 1/4 and 1/2, and his 5 deaths beat 2 and 1. In the ties row 1/2 and 2/4 are the same
// accuracy, so Ann keeps that award too.
TEST(MatchStatistics, AwardsGoToTheGreatestAndTiesToTheLowestPeerId) {
    struct Case {
        const char* what;
        std::vector<Kestrum::PeerRecord> records;  // ascending peer id
        MatchStatistics::AwardNames expected;
    };
    const Case cases[] = {
        {"nobody scored", {scored("Ann", 0, 0, 0, 0), scored("Bob", 0, 0, 0, 0)}, {"Ann", "Ann", "Ann"}},
        {"ties", {scored("Ann", 3, 1, 2, 1), scored("Bob", 3, 2, 4, 1)}, {"Ann", "Ann", "Ann"}},
        {"strictly greater later",
         {scored("Ann", 1, 1, 4, 2), scored("Bob", 2, 1, 2, 1), scored("Cy", 2, 3, 3, 5)},
         {"Bob", "Cy", "Cy"}},
        // Nothing fired: hits over 1.
        {"no shots", {scored("Ann", 0, 1, 2, 0), scored("Bob", 0, 1, 0, 0)}, {"Ann", "Bob", "Ann"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // These pointers refer into c.records, which outlives them. Their order carries the tie
        // rule: the first of several equals wins, so the list has to be in ascending peer id.
        std::vector<const Kestrum::PeerRecord*> records;
        for (const auto& record : c.records) {
            records.push_back(&record);
        }
        EXPECT_EQ(MatchStatistics::awards(records), c.expected);
    }
    // With no records there is no first player to fall back on, and the names stay
    // default-constructed.
    EXPECT_EQ(MatchStatistics::awards({}), (MatchStatistics::AwardNames{}));
}

// The comparisons are exact, so a third has to be the float quotient 1.0f / 3.0f and not a rounded
// double. With no shots the divisor is 1: 2 hits over 0 shots give 2.0, and 0 over 0 gives 0.0.
TEST(MatchStatistics, AccuracyIsTakenInSinglePrecision) {
    EXPECT_EQ(MatchStatistics::accuracy(scored("A", 0, 1, 3, 0)), 1.0f / 3.0f);
    EXPECT_EQ(MatchStatistics::accuracy(scored("A", 0, 2, 0, 0)), 2.0f);
    EXPECT_EQ(MatchStatistics::accuracy(scored("A", 0, 0, 0, 0)), 0.0f);
}

// The length follows from the names. The message has 36 bytes besides them, and the sole player
// takes all three awards with a name of 10 characters: 36 + 3 * 10 = 66.
TEST(MatchStatistics, ASolePlayerNamedCogling41Gets66BytesAndEverythingIsReset) {
    Match match;
    RawClient& ann = match.join("Cogling 41");
    ASSERT_TRUE(match.start({&ann}));
    ASSERT_TRUE(match.tickUntil([&] { return match.director().wave() == 1; }, 700));
    Kestrum::PeerRecord* record = Match::record(ann);
    Player* player = Match::player(ann);
    ASSERT_TRUE(record && player && player->weapon());
    // The counters are filled in only once the match is running, because starting a match clears
    // them. 6 hits from 8 shots give the accuracy of 0.75 expected below.
    record->shotsFired = 8;
    record->hits = 6;
    record->damageDealt = 11;
    record->kills = 2;
    record->powerups = 1;
    tanksDestroyed = 4;
    battleshipsDestroyed = 1;
    // The fight's weapon; the lobby hands out another.
    Weapon* weapon = player->weapon();
    // The power is read before the boost, and the check after it proves that the boost changed
    // something. Without that check the later comparisons with basePower could pass with no reset
    // at all.
    const uint8_t basePower = weapon->power();
    weapon->boostPower(2);
    ASSERT_NE(weapon->power(), basePower);
    // 4 of Ann's 5 hit points: damageTaken is counted by the real path while she stays alive, so
    // no game over sends a second message. The death is therefore written into the record by hand.
    player->damage(4, 0);
    record->deaths = 1;

    // Called directly, with the match still running, so the resets seen below belong to sending
    // the statistics and not to a game over. The client gets its message after the next tick and
    // the settling.
    fightLevel->sendStatistics();
    EXPECT_EQ(fightLevel->director().statistics().lastLength(), 66u);
    EXPECT_EQ(weapon->power(), basePower);
    match.tick();
    match.settle();
    const auto packets = events(ann, EventKind::GameOverStatistics);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].size(), 66u);
    const auto event = statisticsOf(ann);
    ASSERT_TRUE(event);
    const MatchFigures& f = event->figures;
    EXPECT_EQ(f.damageDealt, 11u);
    EXPECT_EQ(f.damageTaken, 4u);
    EXPECT_EQ(f.deaths, 1u);
    EXPECT_EQ(f.kills, 2u);
    EXPECT_EQ(f.powerups, 1u);
    EXPECT_EQ(f.accuracy, 0.75f);
    EXPECT_EQ(f.tanksDestroyed, 4u);
    EXPECT_EQ(f.battleshipsDestroyed, 1u);
    EXPECT_EQ(f.awardNames, (MatchStatistics::AwardNames{"Cogling 41", "Cogling 41", "Cogling 41"}));

    for (uint32_t counter : {record->shotsFired, record->hits, record->damageDealt, record->kills, record->powerups,
                             record->deaths, record->damageTaken}) {
        EXPECT_EQ(counter, 0u);
    }
    EXPECT_EQ(tanksDestroyed, 0u);
    EXPECT_EQ(battleshipsDestroyed, 0u);
    EXPECT_EQ(weapon->power(), basePower);
}

// 36 bytes besides the names and three different winners of 31 characters each: 36 + 3 * 31 = 129.
TEST(MatchStatistics, ThreeLongNamesMakeA129ByteMessageForEachPlayer) {
    Match match;
    std::vector<RawClient*> players;
    for (char c : {'a', 'b', 'c'}) {
        players.push_back(&match.join(std::string(31, c)));
    }
    ASSERT_TRUE(match.start(players));
    ASSERT_TRUE(match.tickUntil([&] { return match.director().wave() == 1; }, 700));
    // One kill gives b the first award and one death gives c the third. Nobody has fired, so
    // accuracy is tied at 0 and goes to a, who joined first.
    Match::record(*players[1])->kills = 1;
    Match::record(*players[2])->deaths = 1;
    // Losing the airship ends the match without killing a player, so c's single death remains the
    // greatest.
    match.net.server.damageAirship(Game::AirshipMaxHealth);
    ASSERT_TRUE(match.tickUntil([&] { return !match.net.server.isGameRunning(); }, 10));
    match.settle();
    for (RawClient* client : players) {
        const auto packets = events(*client, EventKind::GameOverStatistics);
        ASSERT_EQ(packets.size(), 1u);
        EXPECT_EQ(packets[0].size(), 129u);
        const auto event = statisticsOf(*client);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->figures.awardNames,
                  (MatchStatistics::AwardNames{std::string(31, 'b'), std::string(31, 'a'), std::string(31, 'c')}));
    }
}

// What happened in the lobby, before the match or after the last one, is
// not in the match's figures.
TEST(MatchStatistics, TheFiguresCoverTheMatchOnly) {
    Match match;
    RawClient& ann = match.join("Ann");
    match.tick(5);
    Player* player = Match::player(ann);
    ASSERT_TRUE(player);
    player->damage(2, 0);
    Kestrum::PeerRecord* record = Match::record(ann);
    ASSERT_EQ(record->damageTaken, 2u);
    record->shotsFired = 7;
    battleshipsDestroyed = 2;
    player->heal(5);

    ASSERT_TRUE(match.start({&ann}));
    ASSERT_TRUE(match.tickUntil([&] { return match.director().wave() == 1; }, 700));
    // One point here against two in the lobby: a figure of 1 and not 3 shows that the count began
    // again with the match.
    Match::player(ann)->damage(1, 0);
    match.net.server.damageAirship(Game::AirshipMaxHealth);
    ASSERT_TRUE(match.tickUntil([&] { return !match.net.server.isGameRunning(); }, 10));
    match.settle();
    const auto event = statisticsOf(ann);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->figures.damageTaken, 1u);
    EXPECT_EQ(event->figures.deaths, 0u);
    EXPECT_EQ(event->figures.accuracy, 0.0f);
    EXPECT_EQ(event->figures.battleshipsDestroyed, 0u);
}

// A battleship the game over kills leaves the fight dead after the figures
// were sent; the next match starts its count from 0 all the same.
TEST(MatchStatistics, WhatTheGameOverKillsIsNoMatchsFigure) {
    Match match;
    RawClient& ann = match.join("Ann");
    ASSERT_TRUE(match.start({&ann}));
    ASSERT_TRUE(match.tickUntil([&] { return match.director().wave() == 1; }, 700));
    // Put into the fight directly, since wave 1 brings no battleship of its own. It is still alive
    // when the airship falls, so the game over is what kills it.
    ASSERT_TRUE(fightLevel->addObject(std::make_unique<EnemyBattleshipLevel1>(
        Kestrum::NetworkedObject::nextId(), fightLevel, true, 0, glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(0.0f))));
    match.net.server.damageAirship(Game::AirshipMaxHealth);
    ASSERT_TRUE(match.tickUntil([&] { return !match.net.server.isGameRunning(); }, 10));
    match.tick(5);
    // The battleship's own rule counts it, after the reset.
    ASSERT_EQ(battleshipsDestroyed, 1u);

    match.settle();
    ASSERT_TRUE(match.start({&ann}));
    // Checked straight after the start, before any wave, so the clearing is tied to the start of
    // the match and not to its end.
    EXPECT_EQ(battleshipsDestroyed, 0u);
    ASSERT_TRUE(match.tickUntil([&] { return match.director().wave() == 1; }, 700));
    match.net.server.damageAirship(Game::AirshipMaxHealth);
    ASSERT_TRUE(match.tickUntil([&] { return !match.net.server.isGameRunning(); }, 10));
    match.tick();
    match.settle();
    const auto stats = events(ann, EventKind::GameOverStatistics);
    // The client keeps the messages of both matches, so the second one is picked by index.
    ASSERT_EQ(stats.size(), 2u);
    const auto second = decodeServerEvent(stats[1].data(), stats[1].size());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->figures.battleshipsDestroyed, 0u);
}
