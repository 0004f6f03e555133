#include "hud/HudText.h"

#include <cmath>
#include <sstream>

namespace CoglingGame {

std::string lobbyStatusText(bool localReady, int32_t readyCount, int32_t playerCount) {
    std::ostringstream text;
    text << "Waiting. F4 = Ready." << (localReady ? "Your Status: Ready\n" : "Your Status: Scared\n") << readyCount
         << " / " << playerCount << " are ready.";
    return text.str();
}

std::string waveStatusText(int32_t wave, bool betweenWaves) {
    std::ostringstream text;
    text << "Wave: " << wave;
    if (betweenWaves) {
        text << "\nWave complete.\nNext wave incoming.";
    }
    return text.str();
}

namespace {

// Multiplied in single precision (0.29 shows as 29%, not 28%) and truncated
// towards zero; a value out of range or not a number from a bad message must
// not be undefined behaviour.
int64_t percent(float accuracy) {
    const float value = std::trunc(accuracy * 100.0f);
    if (!(value > -1e15f && value < 1e15f)) {
        return 0;
    }
    return static_cast<int64_t>(value);
}

}  // namespace

std::string gameOverMessage(int32_t wave, const MatchFigures& f) {
    // The counters are shown as signed 32-bit values.
    auto counter = [](uint32_t v) { return static_cast<int32_t>(v); };
    std::ostringstream text;
    text << "Game Over On Wave " << wave << "\n\nDamage Dealt: " << counter(f.damageDealt)
         << "\nDamage Taken: " << counter(f.damageTaken) << "\nDeaths: " << counter(f.deaths)
         << "\nKills: " << counter(f.kills) << "\nPowerups: " << counter(f.powerups)
         << "\nAccuracy: " << percent(f.accuracy) << "%"
         << "\n\nMechs Destroyed: " << counter(f.tanksDestroyed)
         << "\nBattleships Destroyed: " << counter(f.battleshipsDestroyed) << "\n\nMost Kills: " << f.awardNames[0]
         << "\nSharpshooter: " << f.awardNames[1] << "\nMost Deaths: " << f.awardNames[2]
         << "\n\nPress F4 to continue.";
    return text.str();
}

}  // namespace CoglingGame
