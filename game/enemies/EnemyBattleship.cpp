#include "enemies/EnemyBattleship.h"

#include <array>
#include <vector>

#include "Globals.h"
#include "Resources.h"
#include "core/Bits.h"
#include "core/Random.h"
#include "levels/CoglingLevel.h"
#include "physics/CollisionBox.h"
#include "physics/CollisionGrid.h"
#include "render/DrawableTiled.h"
#include "render/SpritesetTiled.h"
#include "weapons/BombDropper.h"
#include "weapons/BombLauncher.h"
#include "world/StateRecord.h"

namespace CoglingGame {

namespace {

// Where each course starts, from the left or the right edge of the main
// platform, and which way the ship then faces.
struct CourseStart {
    bool fromRightEdge;
    float dx;
    float dy;
    float z;
    bool facingRight;
};
constexpr std::array<CourseStart, EnemyBattleship::CourseCount> CourseStarts = {{
    {false, -1.25f, -2.0f, -1.0f, true},
    {true, 0.25f, -2.0f, -1.0f, false},
    {false, -3.0f, 3.0f, -1.0f, true},
    {true, 3.0f, 3.0f, -1.0f, false},
    {false, -4.0f, 0.75f, -1.5f, true},
}};

// Once past its mark a crossing ship climbs away, faster every step.
constexpr float Climb = 0.001f;
// The back course crosses twice as fast and turns upwards this far beyond
// the platform's right edge.
constexpr float BackCourseSpeedFactor = 2.0f;
constexpr float BackCourseClimbBeyond = 2.0f;
// A dying ship drifts to a halt.
constexpr float DyingDrag = 1.05f;
// Drops with the removal during a match: 4 to 7 rolls.
constexpr uint32_t MinDropRolls = 4;
constexpr uint32_t ExtraDropRolls = 4;
constexpr uint32_t DropOdds = 24;
// The bombs of each course.
constexpr float RisingBombPush = 0.05f;
constexpr float CrossingBombPush = 0.04f;
constexpr float CrossingBombDrop = -0.025f;
// Behind the play plane it shows darker and bluer.
constexpr float BackCourseZ = -1.0f;
constexpr std::array<float, 3> BackCourseShade{0.25f, 0.25f, 0.1f};

}  // namespace

EnemyBattleship::EnemyBattleship(uint32_t id, Kestrum::Level* level, bool local, const EnemyStats& stats,
                                 const Arming& arming, uint8_t state, glm::vec3 position, glm::vec3 velocity)
    : Enemy(id, level, local, stats.hitPoints, stats.armour, SendPeriod, state, position, velocity),
      dropper_(std::make_unique<BombDropper>()),
      bombLauncher_(std::make_unique<BombLauncher>()),
      speed_(stats.speed) {
    setDyingDelay(DyingDelay);
    collisionBox_.width = BoxWidth;
    collisionBox_.height = BoxHeight;
    setTint(stats.grey);
    setWeapon(dropper_.get());
    dropper_->boostDelay(arming.dropperDelay);
    dropper_->boostShots(arming.dropperShots);
    bombLauncher_->boostSpeed(arming.launcherSpeed);
    bombLauncher_->boostDelay(arming.launcherDelay);
}

EnemyBattleship::~EnemyBattleship() = default;

void EnemyBattleship::buildPresentation() {
    presentSprite(std::make_unique<Kestrum::DrawableTiled>(enemy4Sheet, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f));
}

uint8_t EnemyBattleship::courseOf(uint8_t state) {
    return Kestrum::withBit(state, HurtBit, false);
}

const Kestrum::CollisionBox* EnemyBattleship::platform() const {
    const auto& boxes = gameLevel()->geometryBoxes();
    return boxes.empty() ? nullptr : boxes.front();
}

void EnemyBattleship::localStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3&) {
    if (position.y >= TurnaroundHeight && !reposition_) {
        reposition_ = true;
        // A dying ship keeps its course.
        if (hitPoints() > 0) {
            record.state = static_cast<uint8_t>(static_cast<uint32_t>(Kestrum::rand15()) % CourseCount);
        }
    }
    updateHealthState(record);
    if (isDead() && !counted_) {
        counted_ = true;
        battleshipsDestroyed += 1;
    }
}

void EnemyBattleship::simulate(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) {
    position += velocity;
    collisionBox_.x = position.x;
    collisionBox_.y = position.y;
    collisionBox_.z = position.z;
    if (Kestrum::testBit(record.state, DyingBit)) {
        velocity.x /= DyingDrag;
        velocity.y /= DyingDrag;
        return;
    }
    const uint8_t course = courseOf(record.state);
    const Kestrum::CollisionBox* b = platform();
    // A course the table does not know (a hostile state byte) keeps the
    // ship where and as it goes.
    if (course >= CourseCount || !b) {
        reposition_ = false;
        return;
    }
    const CourseStart& start = CourseStarts[course];
    if (reposition_) {
        reposition_ = false;
        position = glm::vec3((start.fromRightEdge ? b->x + b->width : b->x) + start.dx, b->y + start.dy, start.z);
    }
    facingRight_ = start.facingRight;
    steer(course, *b, position, velocity);
}

void EnemyBattleship::steer(uint8_t course, const Kestrum::CollisionBox& b, const glm::vec3& position,
                            glm::vec3& velocity) {
    const float v = speed_;
    const float climb = velocity.y + Climb;
    switch (course) {
    case 0:
    case 1:
        velocity.x = 0.0f;
        velocity.y = v;
        break;
    case 2:
        velocity.x = v;
        velocity.y = position.x + collisionBox_.width < b.x + b.width ? 0.0f : climb;
        break;
    case 3:
        velocity.x = -v;
        velocity.y = position.x > b.x ? 0.0f : climb;
        break;
    default:
        velocity.x = BackCourseSpeedFactor * v;
        velocity.y = position.x < b.x + b.width + BackCourseClimbBeyond ? 0.0f : climb;
        break;
    }
}

void EnemyBattleship::serverStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) {
    if (isDead()) {
        // Killed by the game over it drops nothing and fires nothing.
        if (!gameRunning()) {
            return;
        }
        const uint32_t rolls = static_cast<uint32_t>(Kestrum::rand15()) % ExtraDropRolls + MinDropRolls;
        for (uint32_t i = 0; i < rolls; ++i) {
            dropPowerups(position, DropOdds, DropOdds, DropOdds);
        }
        return;
    }
    dropper_->tickCooldown();
    bombLauncher_->tickCooldown();
    const Kestrum::CollisionBox* b = platform();
    // A dying ship goes on firing by its course until it is removed.
    if (!dropper_->canFire() || !b || !(position.y > b->y)) {
        return;
    }
    fireOnCourse(courseOf(record.state), position, velocity);
}

void EnemyBattleship::fireOnCourse(uint8_t course, const glm::vec3& position, const glm::vec3& velocity) {
    const glm::vec3 from = boxCentre();
    switch (course) {
    case 0:
        dropper_->fire(id(), gameLevel(), from, glm::vec3(RisingBombPush, 0.0f, 0.0f));
        break;
    case 1:
        dropper_->fire(id(), gameLevel(), from, glm::vec3(-RisingBombPush, 0.0f, 0.0f));
        break;
    case 2:
    case 3:
        dropper_->fire(id(), gameLevel(), from,
                       glm::vec3(signOf(velocity.x) * CrossingBombPush, CrossingBombDrop, 0.0f));
        break;
    case BackCourse:
        // The dropper's cooldown gates this course too, but only the
        // launcher fires on it.
        if (bombLauncher_->canFire()) {
            launchAtRandomPlayer(position);
        }
        break;
    default:
        break;
    }
}

void EnemyBattleship::launchAtRandomPlayer(const glm::vec3& position) {
    const std::vector<Kestrum::CollisionBox*>& players = gameLevel()->playerGrid()->boxes();
    if (players.empty()) {
        return;
    }
    // Read at once: firing adds shots to the level, and nothing of the grid
    // is held past this point.
    const Kestrum::CollisionBox& target = *players[static_cast<uint32_t>(Kestrum::rand15()) % players.size()];
    const glm::vec3 direction(target.x + target.width / 2.0f - (position.x + collisionBox_.width / 2.0f),
                              target.y - (position.y + collisionBox_.height / 2.0f), target.z - position.z);
    bombLauncher_->fire(id(), gameLevel(), boxCentre(), direction);
}

void EnemyBattleship::clientStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3&) {
    const uint8_t state = record.state;
    followPosition(position);
    if (!flashIfHurt(state)) {
        std::array<float, 4> colour = tint();
        if (position.z < BackCourseZ) {
            for (size_t i = 0; i < BackCourseShade.size(); ++i) {
                colour[i] -= BackCourseShade[i];
            }
        }
        setColour(colour);
    }
    faceByTurn(!facingRight_);
    if (!Kestrum::testBit(state, DyingBit)) {
        return;
    }
    if (!isShownRed()) {
        setColour(Red);
    }
    countDyingTick(position, enemy3Sound);
}

}  // namespace CoglingGame
