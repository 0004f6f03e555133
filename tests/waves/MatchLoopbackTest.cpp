// Whole matches over ENet on 127.0.0.1: two scripted players from the hello
// to the game over and into a second match, and the same seeded match twice
// giving the same messages.

#include <gtest/gtest.h>

#include <map>

#include "ObjectKinds.h"
#include "net/ObjectMessages.h"
#include "waves/MatchFixture.h"

using namespace CoglingGame;
using TestSupport::Bytes;
using WavesTest::Game;
using WavesTest::Match;
using WavesTest::RawClient;
using WavesTest::events;

namespace {

std::vector<int32_t> levelChanges(const RawClient& client) {
    std::vector<int32_t> levels;
    for (const auto& packet : client.on(Kestrum::ObjectChannel, Kestrum::LevelChange::Length)) {
        if (auto change = Kestrum::LevelChange::decode(packet.bytes.data(), packet.bytes.size())) {
            levels.push_back(change->levelId);
        }
    }
    return levels;
}

MatchFigures statisticsOf(const Bytes& bytes) {
    const auto event = decodeServerEvent(bytes.data(), bytes.size());
    EXPECT_TRUE(event);
    return event ? event->figures : MatchFigures{};
}

}  // namespace

TEST(MatchLoopback, TwoPlayersPlayAMatchToTheGameOverAndStartASecond) {
    Match match;
    RawClient& ann = match.join("Ann");
    RawClient& bob = match.join("Bob");
    ASSERT_LT(ann.peerId(), bob.peerId());
    ASSERT_TRUE(match.start({&ann, &bob}));
    ASSERT_TRUE(match.net.pump([&] { return !events(bob, EventKind::WaveStart).empty(); }, std::chrono::seconds(20)));
    EXPECT_EQ(events(ann, EventKind::WaveStart).back(), encodeWaveStart(1));

    // Both go down in wave 1, Bob harder: he takes a second hit first.
    Match::player(bob)->damage(1, 0);
    Match::player(ann)->damage(5, 0);
    Match::player(bob)->damage(4, 0);
    ASSERT_TRUE(match.net.pump([&] {
        return events(ann, EventKind::BackToLobby).size() == 1 && events(bob, EventKind::BackToLobby).size() == 1 &&
               levelChanges(ann).size() == 3 && levelChanges(bob).size() == 3;
    }));
    for (RawClient* client : {&ann, &bob}) {
        SCOPED_TRACE(client == &ann ? "Ann" : "Bob");
        EXPECT_EQ(levelChanges(*client), (std::vector<int32_t>{WaitLevelId, FightLevelId, WaitLevelId}));
        const auto stats = events(*client, EventKind::GameOverStatistics);
        ASSERT_EQ(stats.size(), 1u);
        const MatchFigures f = statisticsOf(stats[0]);
        EXPECT_EQ(f.deaths, 1u);
        EXPECT_EQ(f.damageTaken, 5u);
        EXPECT_EQ(f.kills, 0u);
        // Everyone tied: every award to Ann, the lower peer id.
        EXPECT_EQ(f.awardNames, (std::array<std::string, 3>{"Ann", "Ann", "Ann"}));
        EXPECT_EQ(stats[0].size(), 36u + 9u);
        EXPECT_EQ(events(*client, EventKind::WaveComplete).back(), encodeWaveComplete(0));
    }
    EXPECT_FALSE(match.net.server.isGameRunning());
    EXPECT_EQ(waitLevel->peers().size(), 2u);
    EXPECT_EQ(Match::player(ann)->hitPoints(), 5u);

    // The second match: ready again, into a fresh arena, wave 1 after the long pause.
    ASSERT_TRUE(match.start({&ann, &bob}));
    ASSERT_TRUE(match.net.pump([&] { return levelChanges(ann).size() == 4 && levelChanges(bob).size() == 4; }));
    EXPECT_EQ(levelChanges(bob).back(), FightLevelId);
    ASSERT_TRUE(match.net.pump([&] { return events(bob, EventKind::WaveStart).size() == 2; }, std::chrono::seconds(20)));
    EXPECT_EQ(events(bob, EventKind::WaveStart).back(), encodeWaveStart(1));
    EXPECT_EQ(match.director().wave(), 1);
}

namespace {

// Everything two players received on the event and object channels during a
// match seeded with seed that ends when the airship falls at a fixed tick.
std::map<uint32_t, std::vector<TestSupport::ReceivedPacket>> seededMatch(uint32_t seed) {
    Match match;
    RawClient& ann = match.join("Ann");
    RawClient& bob = match.join("Bob");
    match.tick(10);
    Kestrum::srand15(seed);
    EXPECT_TRUE(match.start({&ann, &bob}));
    match.tick(2400);
    match.net.server.damageAirship(Game::AirshipMaxHealth);
    match.tick(30);
    match.settle();
    std::map<uint32_t, std::vector<TestSupport::ReceivedPacket>> streams;
    for (RawClient* client : {&ann, &bob}) {
        for (const auto& packet : client->received) {
            // State messages carry the tick number, which the join's
            // handshake may shift; everything else must repeat exactly.
            if (packet.channel == Kestrum::EventChannel || packet.channel == Kestrum::ObjectChannel) {
                streams[client->peerId()].push_back(packet);
            }
        }
    }
    return streams;
}

}  // namespace

TEST(MatchLoopback, TheSameSeededMatchTwiceSendsTheSameMessages) {
    const auto first = seededMatch(1234);
    const auto second = seededMatch(1234);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    for (const auto& [peer, packets] : first) {
        SCOPED_TRACE(peer);
        const auto& again = second.at(peer);
        ASSERT_EQ(packets.size(), again.size());
        size_t statistics = 0;
        size_t enemies = 0;
        for (size_t i = 0; i < packets.size(); ++i) {
            if (auto create = Kestrum::ObjectCreate::decode(packets[i].bytes.data(), packets[i].bytes.size());
                create && packets[i].channel == Kestrum::ObjectChannel) {
                const KindGroup group = Kinds[static_cast<size_t>(create->typeId)].group;
                enemies += group == KindGroup::Aircraft || group == KindGroup::Walker;
            }
            EXPECT_EQ(packets[i].channel, again[i].channel) << i;
            EXPECT_EQ(packets[i].bytes, again[i].bytes) << i;
            statistics += !packets[i].bytes.empty() && packets[i].channel == Kestrum::EventChannel &&
                          packets[i].bytes[0] == static_cast<uint8_t>(EventKind::GameOverStatistics);
        }
        EXPECT_EQ(statistics, 1u);
        // The match had enemies in it to repeat.
        EXPECT_GT(enemies, 0u);
    }
}
