/*
 * Reads and rewrites single bits of a byte, and turns one generator draw into a yes or no.
 */
#include "core/Bits.h"

#include "core/Random.h"

namespace Kestrum {

bool testBit(uint8_t value, uint8_t n) {
    return n < 8 && ((value >> n) & 1u) != 0;
}

uint8_t withBit(uint8_t value, uint8_t n, bool on) {
    if (n >= 8) {
        return value;
    }
    const unsigned bit = 1u << n;
    // With n = 2 the mask is 7: 0xF1 keeps only 0x01, giving 0x05 when set and 0x01 when cleared.
    const unsigned kept = value & ((bit << 1) - 1u);  // bit n and below
    return static_cast<uint8_t>(on ? (kept | bit) : (kept & ~bit));
}

bool randomChance(uint32_t a, uint32_t b) {
    if (b == 0) {
        return false;
    }
    return static_cast<uint32_t>(rand15()) % b < a;
}

}  // namespace Kestrum
