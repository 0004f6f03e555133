#pragma once
// The aircraft: it keeps the height it was spawned at, flies to and fro
// across the enemies' band, turning at its edges and at level geometry, and
// drops bombs whenever there is geometry below it.

#include <cstdint>
#include <memory>

#include "enemies/Enemy.h"

namespace CoglingGame {

class BombDropper;

class EnemyAir : public Enemy {
public:
    static constexpr uint8_t SendPeriod = 60;
    static constexpr float BoxWidth = 0.50390625f;
    static constexpr float BoxHeight = 0.375f;
    // The x velocity turns by this much per step towards its cruise speed.
    static constexpr float Steering = 1.0f / 256.0f;
    // It bombs only when geometry lies this far below it or nearer.
    static constexpr float BombSight = 6.0f;

    // A strength's changes to its Bomb Dropper: the first delay change only
    // when a first draw comes out even.
    struct Arming {
        int32_t coinDelay;
        int32_t delay;
        int32_t power;
        int32_t speed;
        int32_t shots;
    };

    EnemyAir(uint32_t id, Kestrum::Level* level, bool local, const EnemyStats& stats, const Arming& arming,
             uint8_t state, glm::vec3 position, glm::vec3 velocity);
    ~EnemyAir() override;

    void buildPresentation() override;
    void localStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
    void simulate(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
    void serverStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
    void clientStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;

    float speed() const { return speed_; }
    BombDropper& dropper() const { return *dropper_; }

private:
    float speed_;
    std::unique_ptr<BombDropper> dropper_;
};

}  // namespace CoglingGame
