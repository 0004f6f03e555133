#include "enemies/EnemyTank.h"

#include <algorithm>

#include "Globals.h"
#include "Resources.h"
#include "core/Bits.h"
#include "enemies/GroundRules.h"
#include "levels/CoglingLevel.h"
#include "physics/CollisionGrid.h"
#include "render/DrawableSingle.h"
#include "render/Spriteset3D.h"
#include "weapons/BombDropper.h"
#include "world/StateRecord.h"

namespace CoglingGame {

namespace {

// A tank walks at a third of its speed.
constexpr float StrideDivisor = 3.0f;
// The bombs leave a little below the box's middle, towards larger x.
constexpr double BombDrop = 0.025;
const glm::vec3 BombDirection{0.05f, 0.0f, 0.0f};
// Killed or out during a match: eight rolls of the table from the box's middle.
constexpr int DropRolls = 8;
constexpr uint32_t DropOdds = 24;

// Columns of the tank's sheet: four walking frames, then in the air and firing.
constexpr int WalkingColumns = 4;
constexpr int AirborneColumn = 4;
constexpr int FiringColumn = 5;
constexpr int32_t StrideTicks = 40;

// The lower third of the tank's box for as long as it lives: the box is
// whole again on every way out of a step, so that no third of a tank is
// ever left in the enemy grid.
class LowerThird {
public:
    explicit LowerThird(Kestrum::CollisionBox& box) : box_(box) { box_.height = EnemyTank::BoxHeight / 3.0f; }
    ~LowerThird() { box_.height = EnemyTank::BoxHeight; }
    LowerThird(const LowerThird&) = delete;
    LowerThird& operator=(const LowerThird&) = delete;

private:
    Kestrum::CollisionBox& box_;
};

}  // namespace

EnemyTank::EnemyTank(uint32_t id, Kestrum::Level* level, bool local, const EnemyStats& stats, int32_t delayCut,
                     uint8_t state, glm::vec3 position, glm::vec3 velocity)
    : Enemy(id, level, local, stats.hitPoints, stats.armour, SendPeriod, state, position, velocity),
      speed_(stats.speed),
      dropper_(std::make_unique<BombDropper>()) {
    collisionBox_.x = position.x + BoxOffset;
    collisionBox_.width = BoxWidth;
    collisionBox_.height = BoxHeight;
    setTint(stats.grey);
    setWeapon(dropper_.get());
    dropper_->boostDelay(delayCut);
}

EnemyTank::~EnemyTank() = default;

void EnemyTank::localStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3&) {
    {
        const LowerThird third(collisionBox_);
        if (GroundRules::hasLeftArena(*gameLevel(), position)) {
            kill();
        } else {
            chooseWay(record, position);
        }
        updateHealthState(record);
    }
    // Whichever way it ended: out of the band, below the arena, after its
    // dying ticks or at the game over.
    if (isDead() && !counted_) {
        counted_ = true;
        ++tanksDestroyed;
    }
}

void EnemyTank::chooseWay(Kestrum::StateRecord& record, const glm::vec3& position) {
    const Kestrum::CollisionBox* ledge = GroundRules::platformBox(*gameLevel(), 1);
    if (ledge && ledge->y > collisionBox_.y) {
        if (collisionBox_.x < FiringX) {
            record.state = Kestrum::withBit(record.state, FacingLeftBit, false);
        } else {
            record.state = Kestrum::withBit(record.state, FacingLeftBit, true);
            record.state = Kestrum::withBit(record.state, HaltedBit, true);
            firing_ = true;
        }
        return;
    }
    firing_ = false;
    record.state = Kestrum::withBit(record.state, HaltedBit, false);
    lookAhead(record, position);
}

void EnemyTank::lookAhead(Kestrum::StateRecord& record, const glm::vec3& position) {
    if (GroundRules::meetsGeometryAhead(*gameLevel(), collisionBox_, record.state)) {
        GroundRules::turnAround(record);
    } else {
        GroundRules::stayOnMainPlatform(*gameLevel(), record, position.x, collisionBox_.width);
    }
}

void EnemyTank::simulate(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) {
    const LowerThird third(collisionBox_);
    position.y += velocity.y;
    collisionBox_.y = position.y - GroundRules::FloorReach;
    standOnGeometry(position, velocity);

    const float stride = speed_ / StrideDivisor;
    position.x += std::clamp(velocity.x / StrideDivisor, -stride, stride);
    collisionBox_.x = position.x + BoxOffset;
    collisionBox_.y = position.y;

    GroundRules::walkOrStand(record.state, airborne_, speed_, velocity);
}

void EnemyTank::standOnGeometry(glm::vec3& position, glm::vec3& velocity) {
    const Kestrum::CollisionGrid::Hits hits = gameLevel()->geometryGrid()->query(collisionBox_);
    if (hits.empty()) {
        airborne_ = true;
        return;
    }
    const float feet = BoxHeight / 3.0f;
    for (const Kestrum::CollisionBox* t : hits) {
        const float top = t->y + t->height;
        if (position.y + feet > top && top >= position.y) {
            position.y = top;
            velocity.y = 0.0f;
            airborne_ = false;
        } else if (top > position.y + feet && position.y + feet > t->y) {
            // Its head against the underside.
            position.y = t->y - feet;
            velocity.y = 0.0f;
        }
    }
}

void EnemyTank::serverStep(Kestrum::StateRecord&, glm::vec3& position, glm::vec3&) {
    if (isDead()) {
        // Killed by the game over it drops nothing and fires nothing.
        if (!gameRunning()) {
            return;
        }
        position.x += collisionBox_.width / 2.0f;
        for (int roll = 0; roll < DropRolls; ++roll) {
            dropPowerups(position, DropOdds, DropOdds, DropOdds);
        }
        return;
    }
    // It keeps bombing while it dies.
    dropper_->tickCooldown();
    if (!firing_ || !dropper_->canFire()) {
        return;
    }
    const glm::vec3 centre = boxCentre();
    const glm::vec3 start(centre.x, static_cast<float>(static_cast<double>(centre.y) - BombDrop), centre.z);
    dropper_->fire(id(), gameLevel(), start, BombDirection);
}

// --- Client presentation ------------------------------------------------------

void EnemyTank::buildPresentation() {
    presentTank(true);
}

void EnemyTank::presentTank(bool ownDepthOffset) {
    presentSprite(std::make_unique<Kestrum::DrawableSingle>(enemy2Sheet, 0.0f, 0.0f, 0.0f), ownDepthOffset);
}

void EnemyTank::clientStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3&) {
    const uint8_t state = record.state;
    const bool dying = Kestrum::testBit(state, DyingBit);
    followPosition(position);
    if (!flashIfHurt(state) && !dying) {
        setColour(tint());
    }
    showFrame(state);
    if (!dying) {
        return;
    }
    if (!isShownRed()) {
        setColour(Red);
        playSound(enemy3Sound);
    }
    countDyingTick(position, exp2Sound);
}

void EnemyTank::showFrame(uint8_t state) {
    auto* frames = static_cast<Kestrum::DrawableSingle*>(sprite());
    if (!frames) {
        return;
    }
    if (airborne_) {
        frames->setColumn(AirborneColumn);
        return;
    }
    if (firing_) {
        frames->setColumn(FiringColumn);
        return;
    }
    // The firing column shows from the next step on, and stays.
    firing_ = Kestrum::testBit(state, HaltedBit);
    faceByTurn(Kestrum::testBit(state, FacingLeftBit));
    if (animationTimer_ <= 0) {
        const int column = (frames->column() + 1) % WalkingColumns;
        frames->setColumn(column);
        animationTimer_ = StrideTicks;
        // A step sound on every other frame.
        if (column == 1 || column == 3) {
            playSound(enemy2Sound);
        }
    }
    --animationTimer_;
}

}  // namespace CoglingGame
