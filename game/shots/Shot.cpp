/*
 * Moves projectiles in a straight line, tests them against the level's enemy, player and geometry
 * grids, and deals out damage, score and blast pushes. The queries share one collision box, which
 * holds its size from construction but follows the flight only when placeBox copies a position
 * into it. Hits end in kill(), while the particles of the end are added separately and only for a
 * shot that has a sprite near the local player.
 */
#include "shots/Shot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "CoglingGame.h"
#include "Globals.h"
#include "elements/Player.h"
#include "levels/CoglingLevel.h"
#include "net/NetworkedGame.h"
#include "net/PeerRecord.h"
#include "Resources.h"
#include "particles/ExplodeParticle.h"
#include "particles/HitParticle.h"
#include "physics/CollisionGrid.h"
#include "render/Drawable3D.h"

namespace CoglingGame {

namespace {

constexpr uint8_t ShotSendPeriod = 255;
// Gives 0 for 0 and for NaN, so a target level with the blast on one axis gets no push along that
// axis.
float sign(float value) {
    return value > 0.0f ? 1.0f : value < 0.0f ? -1.0f : 0.0f;
}

}  // namespace

Shot::Shot(uint32_t id, uint32_t ownerId, bool local, Kestrum::Level* level, float boxWidth, float boxHeight,
           uint8_t damage, glm::vec3 position, glm::vec3 velocity, bool hitParticle)
    : GameElement(id, ownerId, level, 1, 0, local, false, ShotSendPeriod, 0, 0, position, velocity),
      damage_(damage),
      hitParticle_(hitParticle) {
    collisionBox_.width = boxWidth;
    collisionBox_.height = boxHeight;
}

Shot::~Shot() = default;

// The cast is unchecked: a shot may only be created in a level that is a CoglingLevel.
CoglingLevel* Shot::gameLevel() const {
    return static_cast<CoglingLevel*>(level());
}

void Shot::placeSprite(const glm::vec3& position, bool withZ) {
    Kestrum::Drawable3D* shown = sprite();
    if (!shown) {
        return;
    }
    shown->setX(position.x);
    shown->setY(position.y);
    if (withZ) {
        shown->setZ(position.z);
    }
}

bool Shot::nearLocalPlayer() const {
    return isNearLocalPlayer(position());
}

void Shot::deathEffect() {
    // A shot without presentation shows no end either.
    if (!hitParticle_ || !sprite() || !nearLocalPlayer()) {
        return;
    }
    const glm::vec3 p = position();
    // The position is the box's low corner, as placeBox uses it, so half the size is added to
    // centre the particle.
    const glm::vec3 centre(p.x + collisionBox_.width / 2.0f, p.y + collisionBox_.height / 2.0f, p.z);
    level()->addParticle(std::make_unique<HitParticle>(level(), centre));
}

void Shot::explode() {
    if (!sprite() || !nearLocalPlayer()) {
        return;
    }
    level()->addParticle(std::make_unique<ExplodeParticle>(level(), position(), true, exp3Sound));
}

// --- Motion and hits ---------------------------------------------------------------

bool Shot::advance(glm::vec3& position, const glm::vec3& velocity) const {
    if (isDead()) {
        return false;
    }
    // The velocity is in units per tick, so no time step enters here. The sum goes into the
    // caller's position; the collision box stays behind until placeBox runs.
    position += velocity;
    return true;
}

GameElement* Shot::elementOf(const Kestrum::CollisionBox* box) {
    return dynamic_cast<GameElement*>(box->owner);
}

void Shot::placeBox(const glm::vec3& position) {
    collisionBox_.x = position.x;
    collisionBox_.y = position.y;
}

bool Shot::isInsideLevel(const glm::vec3& position) const {
    const Kestrum::Level* l = level();
    return position.x >= 0.0f && position.x <= l->width() && position.y >= 0.0f && position.y <= l->height();
}

// Tests the box where it was last placed, so placeBox has to come first for the current tick's
// position.
bool Shot::touchesGeometry() {
    return !gameLevel()->geometryGrid()->query(collisionBox_).empty();
}

void Shot::damageAirship() {
    CoglingGame* game = CoglingGame::instance();
    if (game->isGameRunning()) {
        game->damageAirship(damage_);
    }
}

void Shot::damageAirshipOnGeometry() {
    if (touchesGeometry()) {
        damageAirship();
    }
}

void Shot::hitEnemies(const glm::vec3& position) {
    placeBox(position);
    CoglingLevel* l = gameLevel();
    const Kestrum::CollisionGrid::Hits hits = l->enemyGrid()->query(collisionBox_);
    if (hits.empty()) {
        if (!isInsideLevel(position) || touchesGeometry()) {
            kill();
        }
        return;
    }
    // Dying enemies (at 0) let the shot through.
    GameElement* target = nullptr;
    // The search stops before any damage is dealt, so the view into the grid is no longer read
    // once damage may change that grid.
    for (const Kestrum::CollisionBox* box : hits) {
        GameElement* element = elementOf(box);
        if (element && element->hitPoints() != 0) {
            target = element;
            break;
        }
    }
    if (!target) {
        return;
    }
    // The shooter may have left: the shot ends without effect.
    Kestrum::PeerRecord* shooter = Kestrum::NetworkedGame::peerRecord(l->findPeer(owner()));
    if (shooter) {
        shooter->hits += 1;
        // Counted before the damage lands, and capped at what the target has left: 5 damage on 3
        // hit points credits 3.
        shooter->damageDealt += std::min<uint32_t>(target->hitPoints(), damage_);
        target->damage(damage_, owner());
        // The target was live when chosen, so 0 here means that this hit finished it, and a kill
        // is counted once.
        if (target->hitPoints() == 0) {
            shooter->kills += 1;
        }
    }
    kill();
}

void Shot::blast(const glm::vec3& position) {
    // Grows the box in place around where it was last placed and does not shrink it back, so a
    // second call would reach further. A 0.0625 box at x = 1 becomes 0.3125 wide and spans 0.875
    // to 1.1875.
    collisionBox_.x -= BlastReach;
    collisionBox_.y -= BlastReach;
    collisionBox_.width += 2.0f * BlastReach;
    collisionBox_.height += 2.0f * BlastReach;
    // Copied: damage and pushes may change the grid the view points into.
    std::vector<GameElement*> targets;
    for (const Kestrum::CollisionBox* box : gameLevel()->playerGrid()->query(collisionBox_)) {
        if (GameElement* element = elementOf(box)) {
            targets.push_back(element);
        }
    }
    for (GameElement* target : targets) {
        if (target->hitPoints() == 0) {
            continue;
        }
        target->damage(damage_, owner());
        const glm::vec3 away = target->position() - position;
        // Only the side counts, not the distance: an offset of (0.3, -0.01) pushes by 25/256 right
        // and 25/256 towards lower y, as hard as one at the box's rim.
        target->addImpulse(glm::vec3(sign(away.x) * BlastPush, sign(away.y) * BlastPush, 0.0f));
    }
}

}  // namespace CoglingGame
