/*
 * Runs a collectable item from its toss to its end: it falls and bounces off tiles, waits for a
 * player to touch it, and dies when taken, timed out or outside the level. localStep looks for
 * touching players and calls the kind's apply, which can use one of the helpers at the end to
 * change the player, weapon or airship and send the notice. A result of true uses the pick-up up;
 * false leaves it lying. collected_ and CollectedBit carry that outcome to the later kill and to
 * deathEffect, which chooses between sparks and an explosion.
 */
#include "pickups/Powerup.h"

#include <memory>

#include <vector>

#include "CoglingGame.h"
#include "Globals.h"
#include "Resources.h"
#include "core/Bits.h"
#include "core/Random.h"
#include "elements/Player.h"
#include "levels/CoglingLevel.h"
#include "net/GameMessages.h"
#include "net/NetworkedGame.h"
#include "net/PeerRecord.h"
#include "particles/CollectParticle.h"
#include "particles/ExplodeParticle.h"
#include "physics/CollisionGrid.h"
#include "render/DrawableSingle.h"
#include "render/Spriteset3D.h"
#include "render/Stage.h"
#include "weapons/Weapon.h"

namespace CoglingGame {

namespace {

// A state sent only when it changes: the clients run the fall themselves.
constexpr uint8_t SendPeriod = 255;
constexpr float BoxWidth = 0.0703125f;
constexpr float BoxHeight = 0.125f;
// Equips, effects and heals are half as large again as the stat kinds.
constexpr float LargeScale = 1.5f;
constexpr float Gravity = 0.0005f;
constexpr float FallingSpeed = -0.025f;
constexpr float IconDepthOffset = 50.0f;
constexpr int CollectSparks = 20;

// Large kinds get a box of 0.0703125 * 1.5 = 0.10546875 by 0.1875, in step with the icon scale in
// buildPresentation.
float sizeOf(KindGroup group) {
    return group == KindGroup::StatBoost ? 1.0f : LargeScale;
}

}  // namespace

// The kind is looked up from the parameter, since the derived class's typeId() cannot be reached
// while the base is being built.
Powerup::Powerup(uint8_t typeId, uint32_t id, Kestrum::Level* level, bool local, glm::vec3 position,
                 glm::vec3 velocity)
    : NetworkedObject(id, 0, level, local, false, SendPeriod, 0, 0, position, velocity),
      box_(position.x, position.y, position.z, BoxWidth * sizeOf(kindOf(typeId).group),
           BoxHeight * sizeOf(kindOf(typeId).group), this),
      kindId_(typeId) {}

Powerup::Powerup(uint8_t typeId, uint32_t id, Kestrum::Level* level, glm::vec3 position, glm::vec3 velocity)
    : Powerup(typeId, id, level, false, position, velocity) {}

Powerup::Powerup(uint8_t typeId, uint32_t id, Kestrum::Level* level, glm::vec3 position)
    : Powerup(typeId, id, level, true, position, glm::vec3(sidewaysSpeed(Kestrum::rand15()), UpwardSpeed, 0.0f)) {}

Powerup::~Powerup() = default;

float Powerup::sidewaysSpeed(int32_t draw) {
    // Signed on purpose: the draw's remainder less 3 is negative for half
    // of the draws.
    const int32_t steps = draw % SidewaysDraws - SidewaysOffset;
    return static_cast<float>(steps) / 256.0f;
}

void Powerup::buildPresentation() {
    const glm::vec3 p = position();
    icon_ = std::make_unique<Kestrum::DrawableSingle>(powerSheet, p.x, p.y, p.z);
    icon_->setColumn(kind().column);
    switch (kind().group) {
    case KindGroup::Equip:
        // Grows about its centre.
        icon_->setPivot(icon_->width() / 2.0f, icon_->height() / 2.0f);
        icon_->scale(LargeScale, LargeScale);
        break;
    case KindGroup::Effect:
    case KindGroup::Heal:
        icon_->scale(LargeScale, LargeScale);
        break;
    default:
        break;
    }
    icon_->setDepthOffset(IconDepthOffset);
}

void Powerup::onEnterLevel(Kestrum::Level* level) {
    if (icon_ && level->stage()) {
        // The stage gets a bare pointer and icon_ keeps ownership, so onLeaveLevel has to take it
        // off again before the icon is destroyed.
        level->stage()->add3D(icon_.get());
    }
}

void Powerup::onLeaveLevel(Kestrum::Level* level) {
    if (icon_ && level->stage()) {
        level->stage()->remove3D(icon_.get());
    }
}

CoglingLevel* Powerup::gameLevel() const {
    return static_cast<CoglingLevel*>(level());
}

void Powerup::placeBox(const glm::vec3& position) {
    box_.x = position.x;
    box_.y = position.y;
}

bool Powerup::isInsideLevel(const glm::vec3& position) const {
    // Written so that a position that is not finite lies outside.
    const Kestrum::Level* l = level();
    return position.x >= 0.0f && position.x <= l->width() && position.y >= 0.0f && position.y <= l->height();
}

// --- Server ---------------------------------------------------------------------

void Powerup::localStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3&) {
    // The kill comes one step after the collection, so the record carries CollectedBit before the
    // object dies; deathEffect tells a collected pick-up from a lost one by that bit.
    if (collected_) {
        kill();
    }
    if (isDead()) {
        return;
    }
    // tryCollect queries with box_, and simulate can leave it at a rejected position after a
    // bounce.
    placeBox(position);
    if (!isInsideLevel(position)) {
        lifetime_ = 0;
        kill();
        return;
    }
    tryCollect();
    if (collected_) {
        markDirty();
        record.state = Kestrum::withBit(record.state, CollectedBit, true);
    }
}

void Powerup::tryCollect() {
    // Copied first: what apply does may query or change a grid.
    std::vector<Player*> touching;
    for (const Kestrum::CollisionBox* found : gameLevel()->playerGrid()->query(box_)) {
        auto* player = dynamic_cast<Player*>(found->owner);
        if (player && !player->isDead()) {
            touching.push_back(player);
        }
    }
    for (Player* player : touching) {
        // A player who cannot use the pick-up is passed over: with a hurt and an unhurt player
        // touching a heal, the hurt one gets it whatever the order. If all refuse, it stays and is
        // offered again in the next step.
        if (player->hitPoints() > 0 && apply(*player)) {
            collected_ = true;
            return;
        }
    }
}

void Powerup::serverStep(Kestrum::StateRecord&, glm::vec3&, glm::vec3&) {
    if (collected_) {
        return;
    }
    --lifetime_;
    // A lifetime_ of 2 survives one step and ends in the second.
    if (lifetime_ < 1 && !isDead()) {
        kill();
    }
}

// --- Both sides -----------------------------------------------------------------

void Powerup::simulate(Kestrum::StateRecord&, glm::vec3& position, glm::vec3& velocity) {
    // The vertical speed loses 0.0005 per step until it is at or below -0.025, about 50 steps from
    // rest, so the fall does not go on accelerating.
    if (velocity.y > FallingSpeed) {
        velocity.y -= Gravity;
    }
    Kestrum::CollisionGrid* tiles = gameLevel()->geometryGrid();
    position.x += velocity.x;
    placeBox(position);
    // The axes are moved and tested apart, so a wall turns only the sideways speed and a floor
    // only the vertical one. The blocked move is taken back in full, and the speed changes sign
    // but keeps its size.
    if (!tiles->query(box_).empty()) {
        position.x -= velocity.x;
        velocity.x = -velocity.x;
    }
    position.y += velocity.y;
    placeBox(position);
    if (!tiles->query(box_).empty()) {
        position.y -= velocity.y;
        velocity.y = -velocity.y;
    }
}

// --- Client ---------------------------------------------------------------------

void Powerup::clientStep(Kestrum::StateRecord&, glm::vec3& position, glm::vec3&) {
    if (icon_) {
        icon_->setX(position.x);
        icon_->setY(position.y);
    }
}

void Powerup::deathEffect() {
    if (!icon_ || !isNearLocalPlayer(position())) {
        return;
    }
    const glm::vec3 p = position();
    const glm::vec3 centre(p.x + icon_->width() / 2.0f, p.y + icon_->height() / 2.0f, p.z);
    Kestrum::Level* l = level();
    // Without the bit the pick-up ran out of time or left the level, and it explodes.
    if (Kestrum::testBit(currentRecord().state, CollectedBit)) {
        for (int i = 0; i < CollectSparks; ++i) {
            l->addParticle(std::make_unique<CollectParticle>(l, centre));
        }
        return;
    }
    l->addParticle(std::make_unique<ExplodeParticle>(l, centre, true, exp3Sound));
}

// --- What the kinds do ----------------------------------------------------------

bool Powerup::boostWeapon(Player& player, WeaponStat stat) {
    Weapon* weapon = player.weapon();
    if (!weapon) {
        return false;
    }
    switch (stat) {
    case WeaponStat::Power:
        if (weapon->power() >= weapon->maxPower()) {
            return false;
        }
        weapon->boostPower(1);
        break;
    case WeaponStat::Speed:
        if (weapon->speed() >= weapon->maxSpeed()) {
            return false;
        }
        weapon->boostSpeed(1);
        break;
    case WeaponStat::Delay:
        // Delay is the one stat here that improves downwards, so its limit is a minimum.
        if (weapon->delay() <= weapon->minDelay()) {
            return false;
        }
        weapon->boostDelay(1);
        break;
    case WeaponStat::Shots:
        if (weapon->shots() >= weapon->maxShots()) {
            return false;
        }
        weapon->boostShots(1);
        break;
    }
    // Reached only after a boost; a stat at its limit has already returned false, without a notice
    // or a count.
    notifyCollector(player);
    countPowerup(player);
    return true;
}

bool Powerup::equipWeapon(Player& player) {
    if (!player.equipWeapon(kindId_)) {
        return false;
    }
    // Broadcast with the player's id, unlike the stat and heal notice, which goes to the collector
    // alone.
    const Message message = encodeWeaponEquip(kindId_, static_cast<int32_t>(player.id()));
    Kestrum::NetworkedGame::instance()->broadcast(message.data(), message.size());
    return true;
}

bool Powerup::gainEffect(Player& player) {
    // An effect's character is its pick-up's type id.
    const char effect = static_cast<char>(kindId_);
    // An effect already held is refused, so the jump and speed bonuses below are not added twice.
    if (player.hasEffect(effect)) {
        return false;
    }
    player.addEffect(effect, effect != ShieldEffect);
    player.addJumpBonus(kind().jumpBonus);
    player.addSpeed(kind().speedBonus);
    const Message message = encodeEffectNotice(kindId_, static_cast<int32_t>(player.id()));
    Kestrum::NetworkedGame::instance()->broadcast(message.data(), message.size());
    countPowerup(player);
    return true;
}

bool Powerup::healPlayer(Player& player) {
    if (player.hitPoints() >= player.maxHitPoints()) {
        return false;
    }
    player.heal(1);
    notifyCollector(player);
    return true;
}

bool Powerup::repairAirship(Player& player) {
    CoglingGame* game = CoglingGame::instance();
    if (game->airshipHealth() >= game->airshipMaxHealth()) {
        return false;
    }
    // A maximum below 10 repairs nothing, yet the pick-up is used up.
    if (const uint32_t amount = game->airshipMaxHealth() / 10; amount > 0) {
        // Whole division: a maximum of 95 repairs 9.
        game->healAirship(amount);
    }
    notifyCollector(player);
    return true;
}

void Powerup::notifyCollector(const Player& player) {
    ENetPeer* peer = level()->findPeer(player.id());
    // With no peer for the player the notice is dropped, but the benefit already given stays.
    if (!peer) {
        return;
    }
    const Message message = encodePickupNotice(kindId_);
    Kestrum::NetworkedGame::instance()->sendTo(message.data(), message.size(), peer);
}

void Powerup::countPowerup(const Player& player) {
    // Stat boosts and effects are counted here; equips, heals and repairs do not call this.
    if (Kestrum::PeerRecord* record = Kestrum::NetworkedGame::peerRecord(level()->findPeer(player.id()))) {
        record->powerups += 1;
    }
}

}  // namespace CoglingGame
