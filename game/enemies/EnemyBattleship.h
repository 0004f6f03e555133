#pragma once
// The battleship: a large airship that sails one of five courses past the
// main platform, named by its state byte, and starts a new one at random
// each time it has climbed to y 9. It drops bombs on the way and, on the
// course behind the play plane, lobs launched bombs at a random player.

#include <cstdint>
#include <memory>

#include "enemies/Enemy.h"

namespace Kestrum {
struct CollisionBox;
}

namespace CoglingGame {

class BombDropper;
class BombLauncher;

class EnemyBattleship : public Enemy {
public:
    static constexpr uint8_t SendPeriod = 15;
    static constexpr uint32_t DyingDelay = 150;
    static constexpr float BoxWidth = 0.9609375f;
    static constexpr float BoxHeight = 0.91015625f;
    // Once this high it starts a new course.
    static constexpr float TurnaroundHeight = 9.0f;
    static constexpr uint8_t CourseCount = 5;
    // The course behind the play plane, where it uses its launcher.
    static constexpr uint8_t BackCourse = 4;

    // A strength's changes to its two weapons.
    struct Arming {
        int32_t dropperDelay;
        int32_t dropperShots;
        int32_t launcherSpeed;
        int32_t launcherDelay;
    };

    EnemyBattleship(uint32_t id, Kestrum::Level* level, bool local, const EnemyStats& stats, const Arming& arming,
                    uint8_t state, glm::vec3 position, glm::vec3 velocity);
    ~EnemyBattleship() override;

    void buildPresentation() override;
    void localStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
    void simulate(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
    void serverStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
    void clientStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;

    // The course a state byte names: the byte without the hurt and dying
    // bits. From the network it may name no course at all (5 to 63).
    static uint8_t courseOf(uint8_t state);

    float speed() const { return speed_; }
    bool repositionPending() const { return reposition_; }
    bool facingRight() const { return facingRight_; }
    BombDropper& dropper() const { return *dropper_; }
    BombLauncher& launcher() const { return *bombLauncher_; }

private:
    // Platform box 0, the main platform, that every course passes; null in a
    // level without geometry.
    const Kestrum::CollisionBox* platform() const;
    void steer(uint8_t course, const Kestrum::CollisionBox& b, const glm::vec3& position, glm::vec3& velocity);
    void fireOnCourse(uint8_t course, const glm::vec3& position, const glm::vec3& velocity);
    void launchAtRandomPlayer(const glm::vec3& position);

    std::unique_ptr<BombDropper> dropper_;
    std::unique_ptr<BombLauncher> bombLauncher_;
    float speed_;
    bool reposition_ = true;
    bool facingRight_ = false;
    // Counted destroyed once, whatever steps run after its death.
    bool counted_ = false;
};

}  // namespace CoglingGame
