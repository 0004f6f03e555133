#pragma once
// The firing record a game element carries: its shots' current strength,
// its class's base values and upgrade limits, and a cooldown. Only the
// server fires; a client keeps its player's weapons to pace the fire button
// and show upgrades.

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "ObjectKinds.h"

namespace Kestrum {
class Level;
}

namespace CoglingGame {

class Shot;

class Weapon {
public:
    // The equip code of the enemies' weapons, which no pick-up hands out.
    static constexpr uint8_t NoEquip = 0;

    virtual ~Weapon() = default;

    // Creates the shots; the caller has checked canFire and its trigger.
    virtual void fire(uint32_t ownerId, Kestrum::Level* level, glm::vec3 start, glm::vec3 direction) = 0;

    virtual uint8_t basePower() const = 0;
    virtual uint8_t baseSpeed() const = 0;
    virtual uint8_t baseShots() const = 0;
    virtual uint8_t baseDelay() const = 0;
    virtual uint8_t maxPower() const = 0;
    virtual uint8_t maxSpeed() const = 0;
    virtual uint8_t maxShots() const = 0;
    virtual uint8_t minDelay() const = 0;

    const char* name() const { return name_; }
    uint8_t power() const { return power_; }
    uint8_t speed() const { return speed_; }
    uint8_t shots() const { return shots_; }
    uint8_t delay() const { return delay_; }
    uint8_t equipTypeId() const { return equipTypeId_; }
    uint8_t cooldown() const { return cooldown_; }

    // Back to the class's base values; the cooldown is kept.
    void resetStats();
    bool canFire() const { return cooldown_ >= delay_; }
    void tickCooldown();
    void resetCooldown() { cooldown_ = 0; }

    // Up to the class's limit (down to its minimum delay); a negative amount
    // cannot wrap the byte.
    void boostPower(int32_t amount);
    void boostSpeed(int32_t amount);
    void boostShots(int32_t amount);
    void boostDelay(int32_t amount);

    // For the carry-over between weapons and tests.
    void setPower(uint8_t value) { power_ = value; }
    void setSpeed(uint8_t value) { speed_ = value; }
    void setShots(uint8_t value) { shots_ = value; }
    void setDelay(uint8_t value) { delay_ = value; }

protected:
    // Builds one shot of the class with local authority.
    using ShotMaker = std::unique_ptr<Shot> (*)(uint32_t id, uint32_t ownerId, Kestrum::Level* level,
                                                uint8_t damage, glm::vec3 position, glm::vec3 velocity);
    // The ShotMaker of a shot class.
    template <typename T>
    static std::unique_ptr<Shot> makeShot(uint32_t id, uint32_t ownerId, Kestrum::Level* level, uint8_t damage,
                                          glm::vec3 position, glm::vec3 velocity) {
        return std::make_unique<T>(id, ownerId, true, level, damage, position, velocity);
    }

    Weapon(const char* name, uint8_t equipTypeId) : name_(name), equipTypeId_(equipTypeId) {}
    // Each class's constructor calls this once its values are known.
    void start();

    // The shots of one trigger start there.
    static glm::vec3 startPoint(glm::vec3 at, float offset) { return {at.x - offset, at.y - offset, at.z}; }
    // False for a direction that has no finite component-wise value.
    static bool isFinite(glm::vec3 direction);
    // The direction divided by its length; false when that length is 0 or
    // not finite (an aim at the carrier's own centre): such a trigger fires
    // nothing.
    static bool unitOf(glm::vec3 direction, glm::vec3& unit);
    // Along the direction at the weapon's speed (1/256 units per tick);
    // false, as for unitOf, when the direction gives no aim.
    bool aimedVelocity(glm::vec3 direction, glm::vec3& velocity) const;
    // Clockwise for a positive angle; cos and sin in double precision.
    static glm::vec3 turn(glm::vec3 velocity, float angle);
    // The shooter's shots-fired counter, when its peer is in the level.
    static void creditShots(uint32_t ownerId, Kestrum::Level* level, uint32_t count);
    // The level owns the shot from here; one whose id is taken is dropped.
    static void addShot(std::unique_ptr<Shot> shot, Kestrum::Level* level);
    // v first, then turned by theta, -theta, 2 theta, -2 theta: one, two,
    // three or (any other count) five shots.
    void fireFan(ShotMaker make, uint32_t ownerId, Kestrum::Level* level, glm::vec3 start, glm::vec3 velocity,
                 float theta) const;
    // The players' fans: along the aim at the weapon's speed, each shot
    // counted for the shooter up to the class's most shots.
    void fireAimedFan(ShotMaker make, uint32_t ownerId, Kestrum::Level* level, glm::vec3 at, glm::vec3 direction,
                      float offset, float theta);

private:
    const char* name_;
    uint8_t power_ = 0;
    uint8_t speed_ = 0;
    uint8_t shots_ = 0;
    uint8_t delay_ = 0;
    uint8_t equipTypeId_;
    uint8_t cooldown_ = 0;
};

}  // namespace CoglingGame
