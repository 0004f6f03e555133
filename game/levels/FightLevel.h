#pragma once
// The level in which the waves are fought: the top of the airship with its
// main platform, four ledges placed by the match's arena layout, steps,
// blocks and the hull. One per program. In the client it also shows the sky
// with its per-wave tint, the clouds rushing past and the wave banner.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "levels/CoglingLevel.h"
#include "net/LevelTransfer.h"
#include "waves/WaveDirector.h"

namespace Kestrum {
struct CollisionBox;
class Drawable3D;
class DrawableInterface;
class DrawableTiled;
class Spriteset2D;
}  // namespace Kestrum

namespace CoglingGame {

class BaseHealthbar;
class Player;
class PlayerHealthbar;

// x1, w1, x2, w2, x3, w3, x4, w4: the left x and width of ledges 1 to 4.
using ArenaLayout = Kestrum::LevelLayout;

class FightLevel : public CoglingLevel {
public:
    static constexpr size_t PlatformBoxCount = 11;
    static constexpr float MainPlatformX = 14.2578125f;
    static constexpr float MainPlatformY = 3.5f;
    static constexpr float MainPlatformWidth = 5.0f;
    static constexpr float MainPlatformHeight = 1.0f;

    explicit FightLevel(bool headless);
    ~FightLevel() override;

    glm::vec3 spawnPoint(int32_t spawnIndex) override;
    // Server, every tick, match or not: the enemy grid and then the player
    // grid are rebuilt, so the tick's bombs and shots find what has moved;
    // then the wave director.
    void serverUpdate() override;

    // Rebuilds the eleven boxes (and in the client the ledge drawables) for
    // a layout; both sides, from the lobby's draw and from the level change.
    void configure(const ArenaLayout& layout);
    const ArenaLayout& arenaLayout() const { return arenaLayout_; }
    // What configure builds from a layout: values that are not finite read
    // as 0, every x lies within the level and no ledge reaches past its
    // right edge (nor has a negative width).
    static ArenaLayout clampedLayout(const ArenaLayout& layout);

    // Client: what the wave events tell.
    void onWaveStart(int32_t wave);
    void onWaveComplete(int32_t wave);
    // Client: the wave-complete banner scrolls from here.
    void setBannerX(float x);

    int32_t wave() const { return director_.wave(); }
    bool betweenWaves() const { return director_.betweenWaves(); }

    // Server: the director's steps, reachable from the level.
    void spawnEnemies() { director_.spawnEnemies(); }
    void sendStatistics() { director_.statistics().send(peers()); }
    void sendPlayersToLobby() { director_.sendPlayersToLobby(); }
    void broadcastWaveStart() const { director_.broadcastWaveStart(); }
    void broadcastWaveComplete() const { director_.broadcastWaveComplete(); }
    glm::vec2 randomWalkerPoint() const { return director_.randomWalkerPoint(); }
    WaveDirector& director() { return director_; }
    const WaveDirector& director() const { return director_; }

    // Server: players down in the running wave.
    void addDeadPlayer(const Player* player);
    void removeDeadPlayer(const Player* player);
    const std::vector<uint32_t>& deadPlayers() const { return director_.deadPlayers(); }

    // Where air enemies appear and the stretch walkers patrol.
    const std::vector<glm::vec2>& airSpawnPoints() const { return airSpawnPoints_; }
    float walkerMinX() const { return walkerMinX_; }
    float walkerMaxX() const { return walkerMaxX_; }

    // Client, every tick: clouds, the health bars and the banner.
    void updateLevelHud() override;
    void spawnCloud();
    void resetSky();
    const std::array<float, 4>& skyColour() const { return skyColour_; }
    const Kestrum::DrawableInterface* waveBanner() const { return waveBanner_.get(); }
    // Client: the airship's health and the local player's hit points.
    const BaseHealthbar* airshipBar() const { return airshipBar_.get(); }
    const PlayerHealthbar* playerBar() const { return playerBar_.get(); }

private:
    void buildBoxes(const ArenaLayout& layout, float blockLedgeInset);
    void buildDecoration();
    void rebuildPlatformDrawables();
    void applySky();

    std::unique_ptr<Kestrum::DrawableInterface> waveBanner_;
    ArenaLayout arenaLayout_{};
    std::unique_ptr<Kestrum::Spriteset2D> completeSheet_;
    std::unique_ptr<PlayerHealthbar> playerBar_;
    std::unique_ptr<BaseHealthbar> airshipBar_;
    std::vector<glm::vec2> airSpawnPoints_;
    float walkerMinX_ = 0.0f;
    float walkerMaxX_ = 0.0f;
    // Boxes 0 to 10: platform, ledges 1 to 4, steps, block, block ledge, hull.
    std::array<std::unique_ptr<Kestrum::CollisionBox>, PlatformBoxCount> platformBoxes_;
    // Fixed decoration: upper strip, lower block, block tile, top strip and
    // the white panel.
    std::vector<std::unique_ptr<Kestrum::Drawable3D>> decoration_;
    // Ledges 1 to 4, steps 5 to 7, the block ledge; none before the first
    // configure.
    std::array<std::unique_ptr<Kestrum::DrawableTiled>, 8> platformDrawables_;
    std::array<float, 4> skyColour_{};
    int32_t cloudTicks_ = 0;
    int32_t cloudInterval_ = 15;

    // The wave state: kept by the director in the server, told by the
    // events in the client.
    WaveDirector director_;
};

}  // namespace CoglingGame
