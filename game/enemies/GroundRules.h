#pragma once
// What tanks and walkers share on the ground: the arena they must stay in,
// the look ahead at geometry, the main platform's ends they turn at, and
// walking under gravity.

#include <cstddef>
#include <cstdint>

#include <glm/vec3.hpp>

namespace Kestrum {
struct CollisionBox;
struct StateRecord;
}  // namespace Kestrum

namespace CoglingGame {

class CoglingLevel;

namespace GroundRules {

// The box reaches this far into the floor, so that standing is touching.
constexpr float FloorReach = 1.0f / 256.0f;
// How far ahead (the box moved in the facing direction) geometry turns it.
constexpr float LookAhead = 1.0f / 128.0f;
constexpr float Gravity = 1.0f / 256.0f;
constexpr float MaxFall = -0.025f;
// Lower than this below the main platform, it has fallen out of the arena.
constexpr float FallDepth = 1.0f;

// Box i of the level's geometry list (0 the main platform, 1 the first
// ledge); null when the level has fewer.
const Kestrum::CollisionBox* platformBox(CoglingLevel& level, size_t i);
// Out of the enemies' band, or fallen below the arena.
bool hasLeftArena(CoglingLevel& level, const glm::vec3& position);
// Whether the box, moved a little in the state's facing direction, meets
// level geometry; the box itself stays where it is.
bool meetsGeometryAhead(CoglingLevel& level, const Kestrum::CollisionBox& box, uint8_t state);
void turnAround(Kestrum::StateRecord& record);
// Faces back inwards at the main platform's ends (x is the position, w the
// box's width).
void stayOnMainPlatform(CoglingLevel& level, Kestrum::StateRecord& record, float x, float w);
// The end of a movement step: walking speed in the facing direction on the
// ground unless halted, nothing sideways in the air, and gravity there.
void walkOrStand(uint8_t state, bool airborne, float speed, glm::vec3& velocity);

}  // namespace GroundRules

}  // namespace CoglingGame
