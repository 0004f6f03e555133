#pragma once
// State-byte bit operations and the chance draw shared by every replicated
// object. Callers chain them, so the exact results matter.

#include <cstdint>

namespace Kestrum {

// Whether bit n is set; false for n of 8 or more.
bool testBit(uint8_t value, uint8_t n);

// Value with bit n set or cleared and every bit above n cleared (not kept);
// unchanged for n of 8 or more.
uint8_t withBit(uint8_t value, uint8_t n, bool on);

// a chances in b, drawn from the game's generator; never true when b is 0.
bool randomChance(uint32_t a, uint32_t b);

}  // namespace Kestrum
