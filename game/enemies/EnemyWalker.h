#pragma once
// A walker: a small robot that patrols the platforms under gravity, may walk
// off a ledge, picks a random way after every landing, and halts to fire its
// Buster at whatever it sees ahead, players and level geometry alike.
// Killed, it tips over and sinks out of the arena.

#include <cstdint>
#include <memory>

#include "enemies/Enemy.h"

namespace CoglingGame {

class Buster;

class EnemyWalker : public Enemy {
public:
    static constexpr uint8_t SendPeriod = 40;
    static constexpr uint32_t DyingDelay = 330;
    static constexpr float BoxWidth = 0.25390625f;
    static constexpr float BoxHeight = 0.39453125f;

    // A strength's changes to its Buster, in this order.
    struct Arming {
        int32_t speed;
        int32_t delay;
    };

    EnemyWalker(uint32_t id, Kestrum::Level* level, bool local, const EnemyStats& stats, const Arming& arming,
                uint8_t state, glm::vec3 position, glm::vec3 velocity);
    ~EnemyWalker() override;

    void buildPresentation() override;
    void localStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
    void simulate(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
    void serverStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
    void clientStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;

    float speed() const { return speed_; }
    int32_t aimTimer() const { return aimTimer_; }
    bool isAirborne() const { return airborne_; }
    bool isShooting() const { return shooting_; }
    bool hasDropped() const { return dropped_; }
    Buster& buster() const { return *buster_; }

private:
    // Level geometry or a player within its sight, at a third of its height.
    bool seesTarget(const glm::vec3& position, const glm::vec3& velocity);
    void patrol(Kestrum::StateRecord& record, const glm::vec3& position);
    void turnAtLedge(Kestrum::StateRecord& record, const glm::vec3& position);
    void standOnGeometry(glm::vec3& position, glm::vec3& velocity);
    void stopAtWalls(glm::vec3& position, glm::vec3& velocity);
    void showFrame(uint8_t state);
    void tipOver();

    float speed_;
    std::unique_ptr<Buster> buster_;
    int32_t animationTimer_ = 0;
    int32_t aimTimer_ = 0;
    bool airborne_ = true;
    bool shooting_ = false;
    bool dropped_ = false;
    bool landed_ = false;
};

}  // namespace CoglingGame
