/*
 * Moves an enemy along ledges, halts it to aim and shoot, lets it fall, and sinks it when it dies.
 * localStep decides: it writes the facing and halt bits into the state record and sets shooting_,
 * which serverStep checks before it fires. simulate turns those bits into motion and, through
 * standOnGeometry, keeps airborne_ and landed_, on which later decisions rest. clientStep chooses
 * column and colour from the same state bits and airborne_.
 */
#include "enemies/EnemyWalker.h"

#include <algorithm>

#include "Resources.h"
#include "core/Bits.h"
#include "core/Random.h"
#include "enemies/GroundRules.h"
#include "levels/CoglingLevel.h"
#include "physics/CollisionGrid.h"
#include "render/DrawableSingle.h"
#include "render/Spriteset3D.h"
#include "weapons/Buster.h"
#include "world/StateRecord.h"

namespace CoglingGame {

namespace {

// Left between the box and a wall after a stop; the position itself ends flush with the wall.
constexpr float WallGap = 1.0f / 256.0f;
constexpr float SinkStep = 0.025f;
constexpr float SightLength = 2.0f;
// The square under its leading edge that finds the end of a ledge.
constexpr float LedgeProbe = 0.1f;
// At the end of a ledge it turns one step in five, or walks off.
constexpr int LedgeTurnOdds = 5;
// It stands for a quarter of the Buster's delay after it took aim.
constexpr int32_t AimDivisor = 4;
// Four times in five a killed walker rolls the drop table, where it fell.
constexpr int DropOutOf = 5;
constexpr int DropChances = 4;
constexpr float DropLift = 0.1f;
constexpr uint32_t SlingshotOdds = 26;
constexpr uint32_t BbGunOdds = 26;
constexpr uint32_t SpicyCurryOdds = 22;
// Its shots leave a little below the box's middle.
constexpr double ShotDrop = 0.03;
constexpr float ShotDirectionX = 0.5f;

constexpr float Pi = 3.14159265f;
// Columns of the walker's sheet: six walking frames, aiming, dead; the
// second walking frame also shows it in the air.
constexpr int WalkingColumns = 6;
constexpr int AirborneColumn = 1;
constexpr int AimingColumn = 6;
constexpr int DeadColumn = 7;
constexpr int32_t StrideTicks = 5;

}  // namespace

EnemyWalker::EnemyWalker(uint32_t id, Kestrum::Level* level, bool local, const EnemyStats& stats,
                         const Arming& arming, uint8_t state, glm::vec3 position, glm::vec3 velocity)
    : Enemy(id, level, local, stats.hitPoints, stats.armour, SendPeriod, state, position, velocity),
      speed_(stats.speed),
      buster_(std::make_unique<Buster>()) {
    // The weapon is handed on as a raw pointer, while buster_ keeps ownership.
    setDyingDelay(DyingDelay);
    collisionBox_.width = BoxWidth;
    collisionBox_.height = BoxHeight;
    setTint(stats.grey);
    setWeapon(buster_.get());
    buster_->boostSpeed(arming.speed);
    buster_->boostDelay(arming.delay);
}

// Defined here because destroying the unique_ptr needs the complete Buster type.
EnemyWalker::~EnemyWalker() = default;

// Each way out passes through updateHealthState, so a new early return must call it too.
void EnemyWalker::localStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) {
    if (GroundRules::hasLeftArena(*gameLevel(), position)) {
        kill();
        updateHealthState(record);
        return;
    }
    // With a delay of 40 the timer starts at 10 and is already 9 at the end of this step. While
    // the Buster can still fire and something is in sight, the timer starts afresh each step. A
    // delay below 4 divides to 0, so the walker doesn't halt and shooting_ is cleared again below.
    if (buster_->canFire() && !airborne_ && seesTarget(position, velocity)) {
        aimTimer_ = buster_->delay() / AimDivisor;
        record.state = Kestrum::withBit(record.state, HaltedBit, true);
        shooting_ = true;
    }
    if (aimTimer_ > 0) {
        --aimTimer_;
        updateHealthState(record);
        return;
    }
    shooting_ = false;
    record.state = Kestrum::withBit(record.state, HaltedBit, false);
    // A landing is used up once, and only after any aiming has ended. It costs one step without
    // patrol, in which the walker picks left or right with about even chances.
    if (landed_) {
        landed_ = false;
        record.state = Kestrum::withBit(record.state, FacingLeftBit, Kestrum::rand15() % 2 == 0);
        updateHealthState(record);
        return;
    }
    patrol(record, position);
    updateHealthState(record);
}

// Looks along a level line a third of the way up the box, on the side the velocity points to; a
// velocity of zero looks left. Geometry on that line counts just as a player does. At x 5, moving
// right, the line runs from 5 to 7.
bool EnemyWalker::seesTarget(const glm::vec3& position, const glm::vec3& velocity) {
    const float eye = position.y + collisionBox_.height / 3.0f;
    const glm::vec2 from(position.x, eye);
    const glm::vec2 to(position.x + (velocity.x > 0.0f ? SightLength : -SightLength), eye);
    // Each answer is read before the next query replaces it.
    if (!gameLevel()->geometryGrid()->querySegment(from, to, position.z).empty()) {
        return true;
    }
    return !gameLevel()->playerGrid()->querySegment(from, to, position.z).empty();
}

void EnemyWalker::patrol(Kestrum::StateRecord& record, const glm::vec3& position) {
    if (GroundRules::meetsGeometryAhead(*gameLevel(), collisionBox_, record.state)) {
        GroundRules::turnAround(record);
        return;
    }
    turnAtLedge(record, position);
}

// This is reached in the air as well, where the probe usually finds nothing, so the facing bit may
// flip during a fall.
void EnemyWalker::turnAtLedge(Kestrum::StateRecord& record, const glm::vec3& position) {
    const bool left = Kestrum::testBit(record.state, FacingLeftBit);
    const Kestrum::CollisionBox probe(left ? position.x : position.x + collisionBox_.width,
                                      position.y - GroundRules::LookAhead, position.z, LedgeProbe, LedgeProbe);
    if (!gameLevel()->geometryGrid()->query(probe).empty()) {
        GroundRules::stayOnMainPlatform(*gameLevel(), record, position.x, collisionBox_.width);
        return;
    }
    // Nothing under its leading edge: mostly it walks off and falls.
    if (Kestrum::rand15() % LedgeTurnOdds == 0) {
        GroundRules::turnAround(record);
    }
}

void EnemyWalker::simulate(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) {
    if (Kestrum::testBit(record.state, DyingBit)) {
        // It sinks, its box out of the way of shots and players.
        position.y -= SinkStep;
        // The box is moved to the origin, not removed; returning here keeps the code below from
        // putting it back on the walker.
        collisionBox_.x = 0.0f;
        collisionBox_.y = 0.0f;
        return;
    }
    // Vertical motion is settled first. For that the box is lowered by FloorReach, so that the
    // query also finds a floor the walker merely rests on.
    position.y += velocity.y;
    collisionBox_.y = position.y - GroundRules::FloorReach;
    standOnGeometry(position, velocity);

    // The clamp needs a speed that is not negative. The box then goes back up to the true height,
    // so that the floor underfoot is not taken for a wall.
    position.x += std::clamp(velocity.x, -speed_, speed_);
    collisionBox_.x = position.x;
    collisionBox_.y = position.y;
    stopAtWalls(position, velocity);

    GroundRules::walkOrStand(record.state, airborne_, speed_, velocity);
}

void EnemyWalker::standOnGeometry(glm::vec3& position, glm::vec3& velocity) {
    const Kestrum::CollisionGrid::Hits hits = gameLevel()->geometryGrid()->query(collisionBox_);
    if (hits.empty()) {
        airborne_ = true;
        return;
    }
    const float h = collisionBox_.height;
    for (const Kestrum::CollisionBox* t : hits) {
        const float top = t->y + t->height;
        // A top edge between the feet and the head lifts the walker onto it: feet at 2.98 and a
        // top at 3.0 give y 3.0. A top above the head, with the underside below it, pushes the
        // walker down instead and leaves airborne_ as it was.
        if (position.y + h > top && top >= position.y) {
            // Only the change from air to ground counts as a landing; standing still on a floor
            // doesn't set it again.
            if (airborne_) {
                landed_ = true;
            }
            position.y = top;
            velocity.y = 0.0f;
            airborne_ = false;
        } else if (top > position.y + h && position.y + h > t->y) {
            position.y = t->y - h;
            velocity.y = 0.0f;
        }
    }
}

void EnemyWalker::stopAtWalls(glm::vec3& position, glm::vec3& velocity) {
    const float w = collisionBox_.width;
    for (const Kestrum::CollisionBox* t : gameLevel()->geometryGrid()->query(collisionBox_)) {
        const float right = t->x + t->width;
        // The box's right edge lies inside the walker, so it is pushed out to the right. Only
        // leftward velocity is cancelled, which leaves it free to walk away. The position now
        // equals that edge, so the test below can't also push it back from the same box.
        if (position.x < right && right < position.x + w) {
            position.x = right;
            velocity.x = std::max(velocity.x, 0.0f);
            collisionBox_.x = position.x + WallGap;
        }
        if (position.x < t->x && t->x < position.x + w) {
            position.x = t->x - w;
            velocity.x = std::min(velocity.x, 0.0f);
            collisionBox_.x = position.x - WallGap;
        }
    }
}

void EnemyWalker::serverStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3&) {
    // dropped_ is set before the roll, so a failed roll isn't repeated on later dying steps.
    if (!dropped_ && Kestrum::testBit(record.state, DyingBit) && gameRunning()) {
        dropped_ = true;
        if (Kestrum::rand15() % DropOutOf < DropChances) {
            dropPowerups({position.x, position.y + DropLift, position.z}, SlingshotOdds, BbGunOdds, SpicyCurryOdds);
        }
        return;
    }
    // A dying walker does not shoot, nor one the game over killed.
    if (hitPoints() == 0 || isDead()) {
        return;
    }
    // The cooldown runs down whether or not it is aiming, but not once it has no hit points.
    buster_->tickCooldown();
    if (!shooting_ || !buster_->canFire()) {
        return;
    }
    const glm::vec3 centre = boxCentre();
    const glm::vec3 start(centre.x, static_cast<float>(static_cast<double>(centre.y) - ShotDrop), centre.z);
    const float dx = Kestrum::testBit(record.state, FacingLeftBit) ? -ShotDirectionX : ShotDirectionX;
    buster_->fire(id(), gameLevel(), start, {dx, 0.0f, 0.0f});
}

// --- Client presentation ------------------------------------------------------

void EnemyWalker::buildPresentation() {
    presentSprite(std::make_unique<Kestrum::DrawableSingle>(enemy1Sheet, 0.0f, 0.0f, 0.0f));
}

void EnemyWalker::clientStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3&) {
    const uint8_t state = record.state;
    followPosition(position);
    if (!sprite()) {
        return;
    }
    // Hurt, it blinks between red and its tint.
    if (Kestrum::testBit(state, HurtBit) && sprite()->cornerColour(0)[1] != 0.0f) {
        setColour(Red);
        playSound(enemy3Sound);
    } else {
        setColour(tint());
    }
    showFrame(state);
    // Must follow showFrame, whose walking or aiming column would otherwise replace the dead one.
    if (Kestrum::testBit(state, DyingBit)) {
        tipOver();
    }
}

// Needs a sprite, which clientStep has checked; the cast holds because buildPresentation creates a
// DrawableSingle.
void EnemyWalker::showFrame(uint8_t state) {
    auto* frames = static_cast<Kestrum::DrawableSingle*>(sprite());
    if (airborne_) {
        frames->setColumn(AirborneColumn);
        return;
    }
    if (Kestrum::testBit(state, HaltedBit)) {
        frames->setColumn(AimingColumn);
        return;
    }
    // As for the tank: from the sprite's turn, which tipping over resets.
    faceByTurn(Kestrum::testBit(state, FacingLeftBit));
    // Each column lasts five steps. Column 5 wraps to 0, and after aiming, column 6 leads to (6 +
    // 1) % 6 = 1.
    if (animationTimer_ <= 0) {
        frames->setColumn((frames->column() + 1) % WalkingColumns);
        animationTimer_ = StrideTicks;
    }
    --animationTimer_;
}

void EnemyWalker::tipOver() {
    auto* frames = static_cast<Kestrum::DrawableSingle*>(sprite());
    // The quarter turn makes the angle nonzero, so turn and sound happen once, while colour and
    // column are set again each step.
    if (frames->rotationZ() == 0.0f) {
        // Back to facing left, and a quarter turn over.
        frames->rotate(0.0f, -frames->rotationY(), -Pi / 2.0f);
        playSound(enemy3Sound);
    }
    setColour(Red);
    frames->setColumn(DeadColumn);
}

}  // namespace CoglingGame
