#include "levels/FightLevel.h"

#include <algorithm>

#include "Globals.h"

namespace CoglingGame {

FightLevel::FightLevel(bool headless) : CoglingLevel(FightLevelId, headless) {}

FightLevel::~FightLevel() = default;

glm::vec3 FightLevel::spawnPoint(int32_t /*spawnIndex*/) {
    return glm::vec3(15.2578125f, 4.5f, -1.0f);
}

void FightLevel::configure(const ArenaLayout& layout) {
    arenaLayout_ = layout;
}

void FightLevel::onWaveStart(int32_t wave) {
    wave_ = wave;
    betweenWaves_ = false;
}

void FightLevel::onWaveComplete(int32_t wave) {
    wave_ = wave;
    betweenWaves_ = true;
}

void FightLevel::setBannerX(float x) {
    bannerX_ = x;
}

void FightLevel::addDeadPlayer(Player* player) {
    if (std::find(deadPlayers_.begin(), deadPlayers_.end(), player) == deadPlayers_.end()) {
        deadPlayers_.push_back(player);
    }
}

void FightLevel::removeDeadPlayer(Player* player) {
    deadPlayers_.erase(std::remove(deadPlayers_.begin(), deadPlayers_.end(), player), deadPlayers_.end());
}

}  // namespace CoglingGame
