#pragma once
// One tick of a player's movement: walking, jumping, friction and gravity
// against the level geometry. The server runs it to simulate, the owning
// client to predict and to replay after a correction, so it depends on
// nothing but its arguments: the same inputs give the same floats.

#include <cstdint>

#include <glm/vec3.hpp>

namespace Kestrum {
struct CollisionBox;
class CollisionGrid;
}  // namespace Kestrum

namespace CoglingGame {

// What the movement carries from one tick to the next besides the position
// and velocity.
struct MovementState {
    bool airborne = false;
    bool jumping = false;
    bool jumpReady = false;
    int32_t jumpTicks = 0;
};

struct MovementLimits {
    float width;
    float height;
    float speed;
    float jumpSpeed;
    float jumpBonus;
};

// Buttons: bit 0 left, bit 1 right, bit 2 jump. The box is the player's own
// (its size, and the x where the last horizontal step left it); it is moved
// with the player and is the shape every query of the geometry uses.
void stepMovement(MovementState& state, glm::vec3& position, glm::vec3& velocity, uint8_t buttons,
                  const MovementLimits& limits, Kestrum::CollisionBox& box, Kestrum::CollisionGrid& geometry);

}  // namespace CoglingGame
