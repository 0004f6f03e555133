/*
 * Keeps one state word for the whole program, so all callers draw from a single sequence.
 */
#include "core/Random.h"

namespace Kestrum {

namespace {
uint32_t state = 1;
uint64_t draws = 0;
}  // namespace

void srand15(uint32_t seed) {
    state = seed;
    draws = 0;
}

int rand15() {
    // Unsigned overflow wraps modulo 2^32. Seed 1 gives 2745024, whose upper bits yield 41.
    state = state * 214013u + 2531011u;
    ++draws;
    return static_cast<int>((state >> 16) & 0x7FFFu);
}

uint64_t rand15Draws() {
    return draws;
}

}  // namespace Kestrum
