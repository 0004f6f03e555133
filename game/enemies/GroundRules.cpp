/*
 * Answers questions about the level's geometry and turns the answers into facing bits and
 * velocities. It keeps no state: callers pass in the level, box or record, and the turns change
 * nothing but the facing bit.
 */
#include "enemies/GroundRules.h"

#include "core/Bits.h"
#include "enemies/Enemy.h"
#include "levels/CoglingLevel.h"
#include "physics/CollisionBox.h"
#include "physics/CollisionGrid.h"
#include "world/StateRecord.h"

namespace CoglingGame {

namespace GroundRules {

const Kestrum::CollisionBox* platformBox(CoglingLevel& level, size_t i) {
    const auto& boxes = level.geometryBoxes();
    return i < boxes.size() ? boxes[i] : nullptr;
}

bool hasLeftArena(CoglingLevel& level, const glm::vec3& position) {
    if (position.x > Enemy::BandRight || position.x < Enemy::BandLeft) {
        return true;
    }
    const Kestrum::CollisionBox* platform = platformBox(level, 0);
    // Measured from the platform's lower edge: with that at y 2, a position at 1 or below is out.
    // Without a platform only the band counts.
    return platform && position.y <= platform->y - FallDepth;
}

bool meetsGeometryAhead(CoglingLevel& level, const Kestrum::CollisionBox& box, uint8_t state) {
    Kestrum::CollisionBox ahead = box;
    ahead.x += Kestrum::testBit(state, Enemy::FacingLeftBit) ? -LookAhead : LookAhead;
    return !level.geometryGrid()->query(ahead).empty();
}

void turnAround(Kestrum::StateRecord& record) {
    record.state = Kestrum::withBit(record.state, Enemy::FacingLeftBit,
                                    !Kestrum::testBit(record.state, Enemy::FacingLeftBit));
}

void stayOnMainPlatform(CoglingLevel& level, Kestrum::StateRecord& record, float x, float w) {
    const Kestrum::CollisionBox* platform = platformBox(level, 0);
    if (!platform) {
        return;
    }
    // Sets the facing instead of flipping it, so repeated calls at an end agree. For a platform
    // from 0 to 20 and w 0.25, it faces left from x 19.75 on.
    if (platform->x >= x) {
        record.state = Kestrum::withBit(record.state, Enemy::FacingLeftBit, false);
    } else if (x >= platform->x + platform->width - w) {
        record.state = Kestrum::withBit(record.state, Enemy::FacingLeftBit, true);
    }
}

void walkOrStand(uint8_t state, bool airborne, float speed, glm::vec3& velocity) {
    if (!Kestrum::testBit(state, Enemy::HaltedBit) && !airborne) {
        velocity.x = Kestrum::testBit(state, Enemy::FacingLeftBit) ? -speed : speed;
    } else {
        velocity.x = 0.0f;
    }
    // The limit is tested before the subtraction, so a fall from rest settles a little past it, at
    // -7/256 or about -0.0273.
    if (airborne && velocity.y > MaxFall) {
        velocity.y -= Gravity;
    }
}

}  // namespace GroundRules

}  // namespace CoglingGame
