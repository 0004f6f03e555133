/*
 * Runs the health, rewards and drops of an enemy on the server, and its sprite, colour, sound and
 * explosions on the clients. The two halves meet in the state byte: updateHealthState writes the
 * hurt and dying bits, which flashIfHurt and the families' client steps read back. Random draws
 * all go through draw(), and the drop and scatter helpers turn one draw each into a hit or an
 * offset. The client helpers mostly do without a sprite or sound source, but presentSprite has to
 * run before anything can be seen or heard.
 */
#include "enemies/Enemy.h"

#include <cmath>
#include <utility>

#include "CoglingGame.h"
#include "ObjectKinds.h"
#include "Resources.h"
#include "audio/SoundSource.h"
#include "core/Bits.h"
#include "core/Random.h"
#include "elements/Player.h"
#include "levels/CoglingLevel.h"
#include "particles/ExplodeParticle.h"
#include "pickups/PowerupSpawner.h"
#include "physics/CollisionGrid.h"
#include "render/Drawable3D.h"
#include "render/Stage.h"
#include "world/StateRecord.h"

namespace CoglingGame {

float enemyDepthCounter = 0.0f;

namespace {

constexpr float Pi = 3.14159265f;
// The killer's effects each give a 1 in 24 chance of their reward.
constexpr uint32_t RewardOdds = 24;
// Turns level units into whole pixels and back: a sprite 0.5 units wide is 128 pixels.
constexpr float PixelsPerUnit = 256.0f;
// Explosions scatter up to 25 pixels either side of the enemy's plane.
constexpr int DepthScatter = 50;

// An odds value that names the caller's argument instead of a constant.
constexpr uint32_t SlingshotArg = 0;
constexpr uint32_t BbGunArg = 1;
constexpr uint32_t SpicyCurryArg = 2;
struct DropRow {
    uint8_t typeId;
    // With fromArgument set this is an index into the caller's odds, not odds: the curry row holds
    // 2 and so reads arguments[2].
    uint32_t odds;
    bool fromArgument;
};
// In this order, one draw each.
constexpr std::array<DropRow, 14> DropTable = {{
    {TypeId::SlingshotEquip, SlingshotArg, true},
    {TypeId::BbGunEquip, BbGunArg, true},
    {TypeId::SpicyCurryEquip, SpicyCurryArg, true},
    {TypeId::ShotBoost, 24, false},
    {TypeId::SpeedBoost, 16, false},
    {TypeId::PowerBoost, 18, false},
    {TypeId::DelayBoost, 18, false},
    {TypeId::ChefBoost, 24, false},
    {TypeId::WrenchBoost, 24, false},
    {TypeId::SpringBoost, 24, false},
    {TypeId::ShoesBoost, 24, false},
    {TypeId::BinocularsBoost, 24, false},
    {TypeId::ShieldBoost, 18, false},
    {TypeId::AirplaneEquip, 500, false},
}};

uint32_t draw() {
    // Unsigned, so the remainders taken from it are never negative.
    return static_cast<uint32_t>(Kestrum::rand15());
}

// A draw that hits one time in odds; odds of 0 never hit (and never divide).
bool hits(uint32_t value, uint32_t odds) {
    // With odds of 24 the draws 0, 24, 48 and so on hit. The zero test must stay first, since it
    // guards the modulo.
    return odds != 0 && value % odds == 0;
}

// 0 to extent (in whole pixels, exclusive) from one draw; an extent under a
// pixel gives 0 rather than a modulo by zero.
float scatter(uint32_t value, float extent) {
    const float pixels = std::trunc(extent * PixelsPerUnit);
    // Written as a negation so that a NaN extent also ends here instead of reaching the integer
    // cast.
    if (!(pixels >= 1.0f)) {
        return 0.0f;
    }
    // An extent of 0.5 gives 128 pixels, so a draw of 300 leaves 44 and returns 44 / 256 =
    // 0.171875.
    return static_cast<float>(value % static_cast<uint32_t>(pixels)) / PixelsPerUnit;
}

}  // namespace

Enemy::Enemy(uint32_t id, Kestrum::Level* level, bool local, uint32_t hitPoints, uint32_t armour,
             uint8_t sendPeriod, uint8_t state, glm::vec3 position, glm::vec3 velocity)
    : GameElement(id, 0, level, hitPoints, armour, local, false, sendPeriod, 0, state, position, velocity) {}

Enemy::~Enemy() = default;

CoglingLevel* Enemy::gameLevel() const {
    return static_cast<CoglingLevel*>(level());
}

float Enemy::takeDepthOffset() {
    const float offset = enemyDepthCounter;
    enemyDepthCounter += 1.0f;
    // Offsets run from 0 to 204: after 204 is handed out the counter reaches 205 and starts again
    // at 0.
    if (enemyDepthCounter >= DepthOffsets) {
        enemyDepthCounter = 0.0f;
    }
    return offset;
}

bool Enemy::gameRunning() {
    return CoglingGame::instance()->isGameRunning();
}

glm::vec3 Enemy::boxCentre() const {
    return {collisionBox_.x + collisionBox_.width / 2.0f, collisionBox_.y + collisionBox_.height / 2.0f,
            collisionBox_.z};
}

// --- In the level ------------------------------------------------------------------

Kestrum::CollisionGrid* Enemy::homeGrid(CoglingLevel& level) const {
    return level.enemyGrid();
}

// --- Health, rewards and drops ----------------------------------------------------

void Enemy::updateHealthState(Kestrum::StateRecord& record) {
    if (hitPoints() > 0) {
        // The flag is copied into the bit before it is cleared, so a hit shows in one step's
        // state; clearing it first would lose the flash.
        record.state = Kestrum::withBit(record.state, HurtBit, wasHit());
        clearWasHit();
        return;
    }
    record.state = Kestrum::withBit(record.state, DyingBit, true);
    dyingTicks_ += 1;
    // With the default delay of 30, the thirtieth step at zero hit points kills. A delay of 0 or 1
    // kills on the first.
    if (dyingTicks_ >= dyingDelay_) {
        kill();
    }
}

void Enemy::onKilled(uint32_t attackerId) {
    // The shooter may have left, or the id may name something else.
    const auto* attacker = dynamic_cast<const Player*>(level()->findObject(attackerId));
    // One test covers both cases, because dynamic_cast returns null for a null pointer as well as
    // for an object of another type.
    if (!attacker) {
        return;
    }
    const glm::vec3 at = position();
    // The effect is tested first, so a killer without it uses up no draw. The two rewards are
    // independent and one kill can give both.
    if (attacker->hasEffect(ChefEffect) && hits(draw(), RewardOdds)) {
        spawnPickup(TypeId::CurryBoost, at);
    }
    if (attacker->hasEffect(WrenchEffect) && hits(draw(), RewardOdds)) {
        spawnPickup(TypeId::GearBoost, at);
    }
}

void Enemy::dropPowerups(glm::vec3 position, uint32_t slingshotOdds, uint32_t bbGunOdds, uint32_t spicyCurryOdds) {
    // The order must match SlingshotArg, BbGunArg and SpicyCurryArg, which index this array.
    const std::array<uint32_t, 3> arguments{slingshotOdds, bbGunOdds, spicyCurryOdds};
    for (const DropRow& row : DropTable) {
        const uint32_t odds = row.fromArgument ? arguments[row.odds] : row.odds;
        // The draw is made even when the odds are 0, and a hit does not end the loop, so one roll
        // can drop several pick-ups.
        if (hits(draw(), odds)) {
            spawnPickup(row.typeId, position);
        }
    }
}

void Enemy::spawnPickup(uint8_t typeId, glm::vec3 position) {
    PowerupSpawner::spawn(*level(), typeId, position);
}

// --- Client presentation ------------------------------------------------------------

void Enemy::presentSprite(std::unique_ptr<Kestrum::Drawable3D> made, bool ownDepthOffset) {
    made->setPivot(made->width() / 2.0f, made->height() / 2.0f);
    const float offset = takeDepthOffset();
    made->setDepthOffset(ownDepthOffset ? offset : 0.0f);
    // Pivot and depth offset are set before this, as the move leaves made null.
    setSprite(std::move(made));
    makeSoundSource();
}

void Enemy::followPosition(const glm::vec3& position) {
    if (sprite()) {
        sprite()->setX(position.x);
        sprite()->setY(position.y);
        sprite()->setZ(position.z);
    }
    if (soundSource_) {
        soundSource_->setPosition(position.x, position.y, position.z);
    }
}

void Enemy::setColour(const std::array<float, 4>& colour) {
    if (sprite()) {
        sprite()->setColour(colour[0], colour[1], colour[2], colour[3]);
    }
}

bool Enemy::flashIfHurt(uint8_t state) {
    if (!Kestrum::testBit(state, HurtBit)) {
        return false;
    }
    setColour(Red);
    playSound(enemy3Sound);
    // True tells the caller to leave the colour alone; painting the tint afterwards would hide the
    // flash.
    return true;
}

bool Enemy::isShownRed() const {
    if (!sprite()) {
        return false;
    }
    const float* c = sprite()->cornerColour(0);
    // Exact comparison works because Red is written as constants, with no arithmetic on the way.
    // Without a sprite the answer is false, so a caller that paints on false tries again each
    // step.
    return c[0] == Red[0] && c[1] == Red[1] && c[2] == Red[2] && c[3] == Red[3];
}

void Enemy::playSound(Kestrum::SoundBuffer* sound) {
    if (soundSource_ && sound) {
        soundSource_->play(sound);
    }
}

void Enemy::face(bool left) {
    if (left == spriteFacesLeft_) {
        return;
    }
    spriteFacesLeft_ = left;
    if (sprite()) {
        // The turn is relative, which is why an unchanged side returns early: a second turn by pi
        // would undo the first. Right then left adds -pi and pi, back to 0.
        sprite()->rotate(0.0f, left ? Pi : -Pi, 0.0f);
    }
}

void Enemy::faceByTurn(bool left) {
    Kestrum::Drawable3D* s = sprite();
    if (!s) {
        return;
    }
    const float turned = s->rotationY();
    // Any turn other than 0 counts as facing right. Rotating by the negated turn lands on exactly
    // 0, which the other branch relies on.
    if (left && turned != 0.0f) {
        s->rotate(0.0f, -turned, 0.0f);
    } else if (!left && turned == 0.0f) {
        s->rotate(0.0f, Pi, 0.0f);
    }
}

void Enemy::countDyingTick(const glm::vec3& position, Kestrum::SoundBuffer* sound) {
    dyingTicks_ += 1;
    // Explosions come at steps 5, 10, 15 and so on; the first four steps make none.
    if (dyingTicks_ % 5 == 0) {
        explode(position, sound);
    }
}

void Enemy::explode(const glm::vec3& position, Kestrum::SoundBuffer* sound) {
    const float width = sprite() ? sprite()->width() : 0.0f;
    const float height = sprite() ? sprite()->height() : 0.0f;
    // Each draw has its own statement to fix the order x, y, z, sound; as arguments of one call
    // their order would be unspecified. Without a sprite the extents are 0, but the draws are
    // still made.
    const float x = position.x + scatter(draw(), width);
    const float y = position.y + scatter(draw(), height);
    // The remainder becomes an int before 25 is subtracted, or small values would wrap around. A
    // draw of 60 gives 10 - 25 = -15 pixels, and the range is -25 to 24.
    const float z = position.z + static_cast<float>(static_cast<int>(draw() % DepthScatter) - DepthScatter / 2) /
                                     PixelsPerUnit;
    const bool withSound = draw() % 2 == 0;
    level()->addParticle(std::make_unique<ExplodeParticle>(level(), glm::vec3(x, y, z), withSound, sound));
}

}  // namespace CoglingGame
