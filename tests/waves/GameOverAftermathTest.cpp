// What a player hears of the airship after a game over, over ENet on
// 127.0.0.1: enemies with their weapons ready in the game-over tick leave
// nothing behind that lowers it, so the next match starts with it whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "enemies/ReadyToFire.h"
#include "waves/MatchFixture.h"

using namespace CoglingGame;
using TestSupport::Bytes;
using WavesTest::Game;
using WavesTest::Match;
using WavesTest::RawClient;

namespace {

bool isKind(const Bytes& event, EventKind kind) {
    return !event.empty() && event[0] == static_cast<uint8_t>(kind);
}

}  // namespace

TEST(GameOverAftermath, NoAirshipHealthBelowTheMaximumReachesAPlayerBeforeTheNextMatchsFirstWave) {
    Match match;
    RawClient& ann = match.join("Ann");
    ASSERT_TRUE(match.start({&ann}));
    WaveDirector& d = match.director();
    ASSERT_TRUE(match.tickUntil([&] { return d.wave() == 1; }, 700));
    fightLevel->configure(EnemiesTest::FiringLayout);

    // Ann goes down: her step puts her on the list, and the director's next
    // tick ends the match before the enemies placed now take their first step.
    Match::player(ann)->damage(Player::StartHitPoints, 0);
    match.tick();
    ASSERT_TRUE(match.net.server.isGameRunning());
    EnemiesTest::spawnReadyToFire(*fightLevel);
    match.tick();
    ASSERT_FALSE(match.net.server.isGameRunning());

    // Long enough for every bomb to have landed, then the next match.
    match.tick(300);
    ASSERT_NE(waitLevel->findObject(ann.peerId()), nullptr);
    ASSERT_TRUE(match.start({&ann}));
    ASSERT_TRUE(match.tickUntil([&] { return d.wave() == 1; }, 700));
    match.settle();
    EXPECT_EQ(Game::airshipHealth(), Game::AirshipMaxHealth);

    const std::vector<Bytes> heard = TestSupport::packetsOn(ann, Kestrum::EventChannel);
    const auto back = std::find_if(heard.begin(), heard.end(),
                                   [](const Bytes& e) { return isKind(e, EventKind::BackToLobby); });
    ASSERT_NE(back, heard.end());
    const Bytes waveOne = encodeWaveStart(1);
    const auto next = std::find(back, heard.end(), waveOne);
    ASSERT_NE(next, heard.end()) << "the next match's first wave";
    for (auto e = back; e != next; ++e) {
        if (isKind(*e, EventKind::AirshipHealth)) {
            ASSERT_EQ(e->size(), 2u);
            EXPECT_EQ(static_cast<uint32_t>((*e)[1]), Game::AirshipMaxHealth);
        }
    }
}
