/*
 * Flies an aircraft by one bit of the state byte. The local step decides the facing, and simulate
 * eases the x velocity towards that side, so a turn is gradual while the bit changes at once. The
 * server step uses the resulting position and velocity to drop bombs, or rolls for pick-ups once
 * the aircraft is dead. The client step shows the same bits as colour, facing, sound and
 * explosions.
 */
#include "enemies/EnemyAir.h"

#include "Resources.h"
#include "core/Bits.h"
#include "core/Random.h"
#include "levels/CoglingLevel.h"
#include "physics/CollisionGrid.h"
#include "render/DrawableTiled.h"
#include "render/SpritesetTiled.h"
#include "weapons/BombDropper.h"
#include "world/StateRecord.h"

namespace CoglingGame {

namespace {

// Dropped with the removal during a match: 4 in 5 chances of one roll.
constexpr uint32_t DropChances = 4;
// The draw modulo 5 must be below 4: remainders 0 to 3 roll the table, 4 drops nothing.
constexpr uint32_t DropOutOf = 5;
constexpr uint32_t SlingshotOdds = 22;
constexpr uint32_t BbGunOdds = 22;
constexpr uint32_t SpicyCurryOdds = 26;
// The bombs leave sideways at the dropper's speed times this.
constexpr float BombPush = 0.01f;

}  // namespace

EnemyAir::EnemyAir(uint32_t id, Kestrum::Level* level, bool local, const EnemyStats& stats, const Arming& arming,
                   uint8_t state, glm::vec3 position, glm::vec3 velocity)
    : Enemy(id, level, local, stats.hitPoints, stats.armour, SendPeriod, state, position, velocity),
      speed_(stats.speed),
      dropper_(std::make_unique<BombDropper>()) {
    collisionBox_.width = BoxWidth;
    collisionBox_.height = BoxHeight;
    setTint(stats.grey);
    // The base gets a plain pointer, while dropper_ keeps ownership.
    setWeapon(dropper_.get());
    // Adds to the fixed delay change below. The weakest aircraft has 25 for both, so its delay is
    // shortened by 25 or 50, to 215 or 190.
    if (Kestrum::rand15() % 2 == 0) {
        dropper_->boostDelay(arming.coinDelay);
    }
    dropper_->boostDelay(arming.delay);
    dropper_->boostPower(arming.power);
    dropper_->boostSpeed(arming.speed);
    dropper_->boostShots(arming.shots);
}

// Defined here because destroying the unique_ptr needs the complete BombDropper, which the header
// only declares.
EnemyAir::~EnemyAir() = default;

void EnemyAir::buildPresentation() {
    presentSprite(std::make_unique<Kestrum::DrawableTiled>(enemy3Sheet, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f));
}

void EnemyAir::localStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3&) {
    if (!gameLevel()->geometryGrid()->query(collisionBox_).empty()) {
        // This flips the side rather than choosing one, so contact in two steps running turns the
        // aircraft twice.
        record.state = Kestrum::withBit(record.state, FacingLeftBit, !Kestrum::testBit(record.state, FacingLeftBit));
    }
    // The band's edges win over a turn at geometry in the same step.
    if (position.x > BandRight) {
        record.state = Kestrum::withBit(record.state, FacingLeftBit, true);
    } else if (position.x < BandLeft) {
        record.state = Kestrum::withBit(record.state, FacingLeftBit, false);
    }
    // Must come last: writing the facing bit clears the hurt and dying bits above it.
    updateHealthState(record);
}

void EnemyAir::simulate(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) {
    // Pushed out of what it flew into, from where the box stood last tick.
    const float w = collisionBox_.width;
    for (const Kestrum::CollisionBox* t : gameLevel()->geometryGrid()->query(collisionBox_)) {
        const float right = t->x + t->width;
        // The obstacle's right edge lies inside the aircraft's span: at x 14.0 with an edge at
        // 14.2, the aircraft moves to 14.2. Only velocity into the obstacle is stopped.
        if (position.x < right && right < position.x + w) {
            position.x = right;
            if (velocity.x < 0.0f) {
                velocity.x = 0.0f;
            }
        }
        // Tests the position as already corrected above, so an obstacle narrower than the aircraft
        // does not push it twice.
        if (position.x < t->x && t->x < position.x + w) {
            position.x = t->x - w;
            if (velocity.x > 0.0f) {
                velocity.x = 0.0f;
            }
        }
    }
    position.x += velocity.x;
    collisionBox_.x = position.x;
    collisionBox_.y = position.y;
    if (Kestrum::testBit(record.state, FacingLeftBit)) {
        // The four strengths' speeds are whole multiples of Steering, so the velocity can settle
        // exactly on them. At 0.015625, or 4 steps' worth, a full reversal takes 8 steps.
        if (velocity.x > -speed_) {
            velocity.x -= Steering;
        }
    } else if (velocity.x < speed_) {
        velocity.x += Steering;
    }
}

void EnemyAir::serverStep(Kestrum::StateRecord&, glm::vec3& position, glm::vec3& velocity) {
    if (isDead()) {
        // Killed by the game over it drops nothing and fires nothing.
        if (gameRunning() && static_cast<uint32_t>(Kestrum::rand15()) % DropOutOf < DropChances) {
            dropPowerups(position, SlingshotOdds, BbGunOdds, SpicyCurryOdds);
        }
        return;
    }
    // Counted before the checks below, so the cooldown also runs down while there is nothing to
    // bomb.
    dropper_->tickCooldown();
    if (!dropper_->canFire()) {
        return;
    }
    const glm::vec2 at(position.x, position.y);
    // Looks straight down from the position, which is the box's corner and not its centre: from y
    // 9 the segment ends at y 3.
    if (gameLevel()->geometryGrid()->querySegment(at, at - glm::vec2(0.0f, BombSight), position.z).empty()) {
        return;
    }
    dropper_->fire(id(), gameLevel(), boxCentre(), glm::vec3(signOf(velocity.x) * BombPush, 0.0f, 0.0f));
}

void EnemyAir::clientStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3&) {
    const uint8_t state = record.state;
    const bool dying = Kestrum::testBit(state, DyingBit);
    followPosition(position);
    // flashIfHurt has to be the first operand, as it paints and plays the sound; behind the dying
    // test it would be skipped for a dying aircraft.
    if (!flashIfHurt(state) && !dying) {
        setColour(tint());
    }
    face(Kestrum::testBit(state, FacingLeftBit));
    if (!dying) {
        return;
    }
    // The tint is not restored while dying, so the red stays and this sound is not repeated every
    // step.
    if (!isShownRed()) {
        setColour(Red);
        playSound(enemy3Sound);
    }
    countDyingTick(position, exp1Sound);
}

}  // namespace CoglingGame
