#pragma once
// The level in which the waves are fought: the top of the airship with its
// main platform, four ledges placed by the match's arena layout, steps,
// blocks and the hull. One per program.

#include <array>
#include <cstdint>
#include <vector>

#include "levels/CoglingLevel.h"
#include "net/LevelTransfer.h"

namespace CoglingGame {

class Player;

// x1, w1, x2, w2, x3, w3, x4, w4: the left x and width of ledges 1 to 4.
using ArenaLayout = Kestrum::LevelLayout;

class FightLevel : public CoglingLevel {
public:
    explicit FightLevel(bool headless);
    ~FightLevel() override;

    glm::vec3 spawnPoint(int32_t spawnIndex) override;

    // Places the ledges of a layout; both sides, from the lobby's draw and
    // from the level change.
    void configure(const ArenaLayout& layout);
    const ArenaLayout& arenaLayout() const { return arenaLayout_; }

    // Client: what the wave events tell.
    void onWaveStart(int32_t wave);
    void onWaveComplete(int32_t wave);
    // Client: the wave-complete banner scrolls from here.
    void setBannerX(float x);

    int32_t wave() const { return wave_; }
    bool betweenWaves() const { return betweenWaves_; }

    // Server: players down in the running wave.
    void addDeadPlayer(Player* player);
    void removeDeadPlayer(Player* player);
    const std::vector<Player*>& deadPlayers() const { return deadPlayers_; }

private:
    ArenaLayout arenaLayout_{};
    int32_t wave_ = 0;
    bool betweenWaves_ = true;
    std::vector<Player*> deadPlayers_;
    float bannerX_ = 0.0f;
};

}  // namespace CoglingGame
