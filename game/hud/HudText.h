#pragma once
// The texts of the heads-up display: the lobby and wave status and the
// game-over statistics, composed from the values the server sent.

#include <array>
#include <cstdint>
#include <string>

namespace CoglingGame {

// One player's figures at the end of a match, as the server sends them.
struct MatchFigures {
    uint32_t damageDealt = 0;
    uint32_t damageTaken = 0;
    uint32_t deaths = 0;
    uint32_t kills = 0;
    uint32_t powerups = 0;
    float accuracy = 0.0f;
    uint32_t tanksDestroyed = 0;
    uint32_t battleshipsDestroyed = 0;
    // Most Kills, Sharpshooter, Most Deaths.
    std::array<std::string, 3> awardNames;
};

std::string lobbyStatusText(bool localReady, int32_t readyCount, int32_t playerCount);
std::string waveStatusText(int32_t wave, bool betweenWaves);
std::string gameOverMessage(int32_t wave, const MatchFigures& figures);

}  // namespace CoglingGame
