#pragma once
// Little-endian field access for every message: multi-byte fields are put
// and taken byte by byte, so no structure's layout or the host's byte order
// ever reaches the wire.

#include <cstdint>
#include <cstring>

namespace Kestrum::Wire {

inline void putU32(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
    at[2] = static_cast<uint8_t>(value >> 16);
    at[3] = static_cast<uint8_t>(value >> 24);
}

inline uint32_t getU32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

inline int32_t getI32(const uint8_t* at) {
    return static_cast<int32_t>(getU32(at));
}

inline void putF32(uint8_t* at, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    putU32(at, bits);
}

inline float getF32(const uint8_t* at) {
    const uint32_t bits = getU32(at);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace Kestrum::Wire
