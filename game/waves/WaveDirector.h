#pragma once
// The server half of the fight: once per tick it counts the pause between
// two waves, starts waves, spends each wave's budget on enemies, notices a
// wave cleared or a match lost, and ends the match. The fight level owns
// it; the clients follow it only through its events and the enemies' create
// and remove messages.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "waves/MatchStatistics.h"

namespace CoglingGame {

class FightLevel;

class WaveDirector {
public:
    explicit WaveDirector(FightLevel& level);

    // Steps 2 on of the fight level's server update: nothing while no match
    // runs, then the pause or the running wave.
    void update();
    // One spawn step: the clock, a pending tank or battleship, one regular
    // enemy and its cost.
    void spawnEnemies();
    // A regular enemy of strength 1 to 4, air or walker by draw; its cost.
    int32_t spawnRegularEnemy(int strength);
    // A random point on the walker line: x drawn, y 5 above platform box 0.
    glm::vec2 randomWalkerPoint() const;

    void broadcastWaveStart() const;
    void broadcastWaveComplete() const;
    // The end of a match: statistics, reset, the way back to the lobby and
    // every enemy, shot and pick-up of the fight killed.
    void gameOver();
    // Clears the dead-player list, heals every player of the fight to full
    // and queues its move into the lobby.
    void sendPlayersToLobby();

    // The dead-player list holds ids: a player who left or was deleted can
    // never be reached through it.
    void addDeadPlayer(uint32_t playerId);
    void removeDeadPlayer(uint32_t playerId);
    const std::vector<uint32_t>& deadPlayers() const { return deadPlayers_; }
    // Every player of the fight is on the list (true for a fight nobody is
    // in any more).
    bool everyPlayerDead() const;

    MatchStatistics& statistics() { return statistics_; }

    bool betweenWaves() const { return betweenWaves_; }
    int32_t wave() const { return wave_; }
    int32_t pauseTicks() const { return pauseTicks_; }
    int32_t budget() const { return budget_; }
    int32_t spawnTicks() const { return spawnTicks_; }
    bool tankPending() const { return tankPending_; }
    bool battleshipPending() const { return battleshipPending_; }
    uint32_t tankWaves() const { return tankWaves_; }
    uint32_t maxEnemies() const { return maxEnemies_; }
    // The client's mirror of the events.
    void onWaveStart(int32_t wave);
    void onWaveComplete(int32_t wave);

private:
    void countPause();
    void startWave();
    void runWave();
    void completeWave();
    void killNonPlayers();
    // The one place an enemy is made and handed to the fight level: by type
    // id, with local authority, at rest; what it costs the budget.
    int32_t spawnEnemy(uint8_t typeId, uint8_t state, const glm::vec3& position);
    // The y of platform box 0.
    float platformY() const;

    FightLevel& level_;
    MatchStatistics statistics_;

    bool betweenWaves_ = true;
    int32_t wave_ = 0;
    int32_t pauseTicks_ = 0;
    int32_t longPause_ = 600;
    int32_t shortPause_ = 275;
    // Signed: the last enemy of a wave may cost more than is left.
    int32_t budget_ = 0;
    int32_t budgetPerWave_ = 3;
    uint32_t maxEnemies_ = 20;
    int32_t spawnTicks_ = 0;
    int32_t spawnInterval_ = 120;
    bool tankPending_ = false;
    bool battleshipPending_ = false;
    uint32_t tankWaves_ = 0;
    std::vector<uint32_t> deadPlayers_;
};

}  // namespace CoglingGame
