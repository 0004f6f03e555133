/*
 * Moves first and changes the velocity afterwards: the vertical and then the horizontal step push
 * the player out of what they hit, and only then do buttons, friction and gravity set the velocity
 * for the next tick. A button therefore shows in the position one tick after it is read. The
 * airborne flag left by the vertical step decides in the same tick whether a jump may start and
 * whether gravity pulls.
 */
#include "elements/PlayerMovement.h"

#include <algorithm>

#include "core/Bits.h"
#include "elements/Buttons.h"
#include "physics/CollisionBox.h"
#include "physics/CollisionGrid.h"

namespace CoglingGame {

namespace {

// The unit of the constants below: MaxRise is 6 steps, MaxSlide 10 and WalkAcceleration 2, against
// 1 step of friction.
constexpr float Step = 1.0f / 256.0f;
constexpr float MaxRise = 0.0234375f;  // per tick, up or down
constexpr float MaxSlide = 0.0390625f;
constexpr float WalkAcceleration = 0.0078125f;
constexpr float HeldJumpTicks = 20.0f;
// The wire carries each velocity component as a signed byte of 1/256 units:
// beyond this a long fall would wrap and reach the clients as a climb.
constexpr float WireVelocityLimit = 127.0f / 256.0f;

using Buttons::JumpBit;
using Buttons::LeftBit;
using Buttons::RightBit;

void stepVertically(MovementState& state, glm::vec3& p, glm::vec3& v, const MovementLimits& limits,
                    Kestrum::CollisionBox& box, Kestrum::CollisionGrid& geometry) {
    p.y += std::clamp(v.y, -MaxRise, MaxRise);
    // One step below the feet, so that a player standing exactly on a floor still overlaps it and
    // does not count as airborne.
    box.y = p.y - Step;
    const Kestrum::CollisionGrid::Hits hits = geometry.query(box);
    if (hits.empty()) {
        state.airborne = true;
    }
    for (const Kestrum::CollisionBox* b : hits) {
        const float top = b->y + b->height;
        if (p.y + limits.height > top && top >= p.y) {
            p.y = top;
            v.y = 0.0f;
            state.airborne = false;
        } else if (top > p.y + limits.height && p.y + limits.height > b->y) {
            p.y = b->y - limits.height;
            v.y = 0.0f;
            state.jumping = false;
            state.jumpTicks = 0;
        }
    }
}

void stepHorizontally(glm::vec3& p, glm::vec3& v, const MovementLimits& limits, Kestrum::CollisionBox& box,
                      Kestrum::CollisionGrid& geometry) {
    p.x += std::clamp(v.x, -MaxSlide, MaxSlide);
    box.x = p.x;
    box.y = p.y;
    for (const Kestrum::CollisionBox* b : geometry.query(box)) {
        const float right = b->x + b->width;
        if (p.x < right && right < p.x + limits.width) {
            p.x = right;
            v.x = std::max(v.x, 0.0f);
            // The next tick's vertical query still uses this x, so the extra step keeps it clear
            // of the wall.
            box.x = p.x + Step;
        }
        if (p.x < b->x && b->x < p.x + limits.width) {
            p.x = b->x - limits.width;
            v.x = std::min(v.x, 0.0f);
            box.x = p.x - Step;
        }
    }
}

void walk(glm::vec3& v, uint8_t buttons, float speed) {
    // With a speed of 5/256, a velocity of 4/256 grows to 6/256 and friction makes it 5/256; then
    // nothing is added and friction gives 4/256 again.
    if (Kestrum::testBit(buttons, RightBit) && v.x < speed) {
        v.x += WalkAcceleration;
    }
    if (Kestrum::testBit(buttons, LeftBit) && v.x > -speed) {
        v.x -= WalkAcceleration;
    }
}

void jump(MovementState& state, glm::vec3& v, uint8_t buttons, const MovementLimits& limits) {
    if (Kestrum::testBit(buttons, JumpBit)) {
        if (!state.airborne && state.jumpReady) {
            v.y = limits.jumpSpeed;
            state.jumping = true;
            state.jumpReady = false;
        }
    } else {
        state.jumping = false;
        state.jumpTicks = 0;
        // A new jump needs a tick on the ground with the button released, so holding it through a
        // landing does not jump again.
        state.jumpReady = !state.airborne;
    }
    if (state.jumping) {
        // With no bonus v.y is renewed for 20 ticks, jumpTicks 0 to 19; a bonus of 5 makes it 25.
        if (static_cast<float>(state.jumpTicks) < limits.jumpBonus + HeldJumpTicks) {
            v.y = limits.jumpSpeed;
            state.jumpTicks += 1;
        } else {
            state.jumping = false;
            state.jumpTicks = 0;
        }
    }
}

// Towards 0 by one step, never past it.
float withFriction(float vx) {
    if (vx > 0.0f) {
        return std::max(vx - Step, 0.0f);
    }
    if (vx < 0.0f) {
        return std::min(vx + Step, 0.0f);
    }
    return vx;
}

}  // namespace

void stepMovement(MovementState& state, glm::vec3& position, glm::vec3& velocity, uint8_t buttons,
                  const MovementLimits& limits, Kestrum::CollisionBox& box, Kestrum::CollisionGrid& geometry) {
    stepVertically(state, position, velocity, limits, box, geometry);
    stepHorizontally(position, velocity, limits, box, geometry);
    walk(velocity, buttons, limits.speed);
    jump(state, velocity, buttons, limits);
    velocity.x = withFriction(velocity.x);
    if (state.airborne) {
        velocity.y -= Step;
    }
    for (int i = 0; i < 3; ++i) {
        velocity[i] = std::clamp(velocity[i], -WireVelocityLimit, WireVelocityLimit);
    }
}

}  // namespace CoglingGame
