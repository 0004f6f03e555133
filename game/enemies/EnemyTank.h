#pragma once
// A tank: it falls onto the main platform, walks it under gravity and bombs
// from its firing position, once it stands below the first ledge with its
// box at x 17 or beyond. Only the lower third of its box meets the level
// geometry; shots find the whole box in the enemy grid.

#include <cstdint>
#include <memory>

#include "enemies/Enemy.h"

namespace CoglingGame {

class BombDropper;

class EnemyTank : public Enemy {
public:
    static constexpr uint8_t SendPeriod = 60;
    static constexpr float BoxWidth = 0.5f;
    static constexpr float BoxHeight = 1.0f;
    // The box's left edge stands this far right of the position.
    static constexpr float BoxOffset = 0.25f;
    // Below the first ledge, from here on (the box's x) a tank halts and bombs.
    static constexpr float FiringX = 17.0f;

    // delayCut: taken off the Bomb Dropper's delay.
    EnemyTank(uint32_t id, Kestrum::Level* level, bool local, const EnemyStats& stats, int32_t delayCut,
              uint8_t state, glm::vec3 position, glm::vec3 velocity);
    ~EnemyTank() override;

    void buildPresentation() override;
    void localStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
    void simulate(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
    void serverStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
    void clientStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;

    float speed() const { return speed_; }
    bool isAirborne() const { return airborne_; }
    bool isFiring() const { return firing_; }
    BombDropper& dropper() const { return *dropper_; }

protected:
    // The sprite, with the counter's depth offset or (strength 1) offset 0.
    void presentTank(bool ownDepthOffset);

private:
    void chooseWay(Kestrum::StateRecord& record, const glm::vec3& position);
    void lookAhead(Kestrum::StateRecord& record, const glm::vec3& position);
    void standOnGeometry(glm::vec3& position, glm::vec3& velocity);
    void showFrame(uint8_t state);

    float speed_;
    std::unique_ptr<BombDropper> dropper_;
    int32_t animationTimer_ = 0;
    bool airborne_ = true;
    bool firing_ = false;
    // Already in the destroyed tanks: a dead tank may be stepped once more
    // before its removal.
    bool counted_ = false;
};

}  // namespace CoglingGame
