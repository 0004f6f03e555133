#pragma once
// One tick of an object's input or state: the buttons and aim a player's
// movement reads, or the state byte of another object, with the quantised
// motion the server's state messages carry and the sequence number that ties
// a client's input to the server's answer.

#include <array>
#include <cstdint>

#include <glm/vec3.hpp>

namespace Kestrum {

// Velocity on the wire: signed bytes in 1/256 world units per tick.
using VelocityBytes = std::array<int8_t, 3>;

// Bit of a player's buttons that carries an aim with it.
constexpr uint8_t FireBit = 3;

// Sequence numbers count the 60 slots of a history ring.
constexpr uint8_t SequenceCount = 60;

struct StateRecord {
    float aimX = 0.0f;
    float aimY = 0.0f;
    glm::vec3 position{0.0f};
    VelocityBytes velocity{};
    uint8_t state = 0;
    uint8_t seq = 0;
    uint8_t valid = 0;
    uint8_t full = 0;  // position and velocity override the object's own
};

// Each component becomes trunc(v * 256) with only its low 8 bits kept.
VelocityBytes quantiseVelocity(const glm::vec3& velocity);
glm::vec3 dequantiseVelocity(const VelocityBytes& velocity);
// byte + trunc(delta * 256), wrapping like the byte itself.
int8_t addToVelocityByte(int8_t byte, float delta);

}  // namespace Kestrum
