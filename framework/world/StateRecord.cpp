#include "world/StateRecord.h"

#include <cmath>

namespace Kestrum {

namespace {

constexpr float UnitsPerByte = 256.0f;

// The low 8 bits of trunc(v * 256): the conversion to an integer truncates
// toward zero. Values beyond any integer (and NaN) give 0 rather than an
// undefined conversion.
uint8_t truncatedLowByte(float value) {
    const float scaled = value * UnitsPerByte;
    if (!(std::fabs(scaled) < 9.0e18f)) {
        return 0;
    }
    return static_cast<uint8_t>(static_cast<uint64_t>(static_cast<int64_t>(scaled)) & 0xFFu);
}

}  // namespace

VelocityBytes quantiseVelocity(const glm::vec3& velocity) {
    return {static_cast<int8_t>(truncatedLowByte(velocity.x)), static_cast<int8_t>(truncatedLowByte(velocity.y)),
            static_cast<int8_t>(truncatedLowByte(velocity.z))};
}

glm::vec3 dequantiseVelocity(const VelocityBytes& velocity) {
    return {velocity[0] / UnitsPerByte, velocity[1] / UnitsPerByte, velocity[2] / UnitsPerByte};
}

int8_t addToVelocityByte(int8_t byte, float delta) {
    return static_cast<int8_t>(static_cast<uint8_t>(static_cast<uint8_t>(byte) + truncatedLowByte(delta)));
}

}  // namespace Kestrum
