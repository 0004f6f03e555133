#pragma once
// The game's one random generator: the classic 15-bit linear congruential
// generator with rand()'s interface, so draws range 0 to 32767 on every
// platform and a seeded match repeats exactly.

#include <cstdint>

namespace Kestrum {

constexpr int Rand15Max = 32767;

void srand15(uint32_t seed);
int rand15();
// Draws since the last seed; lets tests check a draw order.
uint64_t rand15Draws();

}  // namespace Kestrum
