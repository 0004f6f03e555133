/*
 * Takes an element into and out of levels and settles its hits. Entry stages the shown sprite and
 * puts the box in the home grid; leaving looks both up again, so homeGrid must give the same grid
 * at both ends. Damage passes armour, then allowDamage, then the hooks, and sets flags that stay
 * until they are cleared. For players it also updates the peer's record and is broadcast by the
 * server, while healing only marks the change.
 */
#include "elements/GameElement.h"

#include <algorithm>

#include "audio/SoundSource.h"
#include "levels/CoglingLevel.h"
#include "net/GameMessages.h"
#include "net/NetworkedGame.h"
#include "net/PeerRecord.h"
#include "physics/CollisionGrid.h"
#include "render/Drawable3D.h"
#include "render/Stage.h"
#include "world/Level.h"

namespace CoglingGame {

// The starting hit points also become the maximum, which nothing here changes later.
GameElement::GameElement(uint32_t id, uint32_t owner, Kestrum::Level* level, uint32_t hitPoints, uint32_t armour,
                         bool localAuthority, bool playerControlled, uint8_t sendPeriod, uint8_t keyframePeriod,
                         uint8_t state, glm::vec3 position, glm::vec3 velocity)
    : NetworkedObject(id, owner, level, localAuthority, playerControlled, sendPeriod, keyframePeriod, state, position,
                      velocity),
      collisionBox_(position.x, position.y, position.z, 0.0f, 0.0f, this),
      hitPoints_(hitPoints),
      maxHitPoints_(hitPoints),
      armour_(armour) {}

GameElement::~GameElement() = default;

void GameElement::onLevelChanged(Kestrum::Level* /*previous*/) {
    const glm::vec3 p = position();
    collisionBox_.x = p.x;
    collisionBox_.y = p.y;
    collisionBox_.z = p.z;
}

void GameElement::onEnterLevel(Kestrum::Level* level) {
    if (Kestrum::Stage* stage = level->stage(); stage && shown_) {
        stage->add3D(shown_);
    }
    // In another kind of level the box is not registered at all.
    if (auto* gameLevel = dynamic_cast<CoglingLevel*>(level)) {
        if (Kestrum::CollisionGrid* grid = homeGrid(*gameLevel)) {
            grid->add(&collisionBox_);
        }
    }
}

void GameElement::onLeaveLevel(Kestrum::Level* level) {
    if (Kestrum::Stage* stage = level->stage(); stage && shown_) {
        stage->remove3D(shown_);
    }
    if (auto* gameLevel = dynamic_cast<CoglingLevel*>(level)) {
        if (Kestrum::CollisionGrid* grid = homeGrid(*gameLevel)) {
            grid->remove(&collisionBox_);
        }
    }
}

// Destroys the former sprite without telling the stage, so call it before the element enters a
// level.
void GameElement::setSprite(std::unique_ptr<Kestrum::Drawable3D> sprite) {
    sprite_ = std::move(sprite);
    shown_ = sprite_.get();
}

void GameElement::showDrawable(Kestrum::Drawable3D* drawable) {
    Kestrum::Stage* stage = level() ? level()->stage() : nullptr;
    if (!drawable || !stage) {
        return;
    }
    if (shown_) {
        // The old sprite leaves first, because after the swap shown_ is the only one that
        // onLeaveLevel removes.
        stage->remove3D(shown_);
    }
    shown_ = drawable;
    stage->add3D(drawable);
}

void GameElement::makeSoundSource() {
    const glm::vec3 p = position();
    soundSource_ = std::make_unique<Kestrum::SoundSource>(p.x, p.y, p.z);
}

bool GameElement::allowDamage(uint32_t /*attackerId*/) {
    return true;
}

bool GameElement::isPlayerId() const {
    // A negative cap counts as 0; cast directly it would become huge and turn nearly every id into
    // a player.
    return id() < static_cast<uint32_t>(std::max(Kestrum::NetworkedGame::playerCap(), 0));
}

void GameElement::damage(uint32_t amount, uint32_t attackerId) {
    // Both subtractions stop at 0. With 10 hit points and armour 2, a hit of 5 leaves 7; a hit of
    // 2 changes nothing and returns before any flag is set. An element already at 0 returns there
    // too, so a dead one is not killed again.
    const uint32_t effective = amount - std::min(armour_, amount);
    const uint32_t after = hitPoints_ - std::min(hitPoints_, effective);
    if (after == hitPoints_) {
        return;
    }
    // Set before allowDamage is asked, so an absorbed hit counts as a hit too.
    wasHit_ = true;
    const bool player = isPlayerId();
    if (allowDamage(attackerId)) {
        // What was really taken: a hit of 50 after armour on 7 remaining points records 7.
        const uint32_t lost = hitPoints_ - after;
        hitPoints_ = after;
        onHitPointsLost();
        if (after == 0) {
            justDied_ = true;
            onKilled(attackerId);
        }
        if (player) {
            // Only the server's levels hold peers.
            if (ENetPeer* peer = level()->findPeer(id())) {
                if (Kestrum::PeerRecord* record = Kestrum::NetworkedGame::peerRecord(peer)) {
                    record->damageTaken += lost;
                    if (after == 0) {
                        record->deaths += 1;
                    }
                }
            }
        }
    }
    // A shield that absorbed the hit repeats the value: the clients take
    // that as the sign to drop the shield.
    if (player && Kestrum::NetworkedGame::isServer()) {
        broadcastHealth();
    }
}

void GameElement::heal(uint32_t amount) {
    // The inner minimum keeps the difference from wrapping should the points stand above the
    // maximum.
    const uint32_t room = maxHitPoints_ - std::min(hitPoints_, maxHitPoints_);
    const uint32_t healed = std::min(amount, room);
    if (healed == 0) {
        return;
    }
    hitPoints_ += healed;
    healthChanged_ = true;
}

// Sends the points that remain, not the loss.
void GameElement::broadcastHealth() const {
    // One byte each: the player ids are below the cap, hit points at most 255.
    const auto message = encodePlayerHealth(static_cast<uint8_t>(id()),
                                            static_cast<uint8_t>(std::min<uint32_t>(hitPoints_, 255)));
    Kestrum::NetworkedGame::instance()->broadcast(message.data(), message.size());
}

}  // namespace CoglingGame
