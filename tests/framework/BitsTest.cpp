/*
 * Checks the bit helpers and the 15-bit random generator on fixed inputs and seeds. The generator
 * keeps shared state, a seed and a count of draws, so each random test seeds it first and its
 * results do not depend on test order.
 */
#include <gtest/gtest.h>

#include "core/Bits.h"
#include "core/Random.h"

using namespace Kestrum;

// Bits below n survive and those above are cleared: writing bit 6 into 0b10000000 drops bit 7 and
// gives 0b01000000. An n of 8 or more leaves the value as it was.
TEST(Bits, WithBitClearsEverythingAboveTheBitItWrites) {
    struct Case {
        uint8_t value, n;
        bool on;
        uint8_t expected;
    } cases[] = {
        {0b11000001, 0, true, 0b00000001},
        {0b10000000, 6, true, 0b01000000},
        {0b10000000, 7, false, 0b00000000},
        {0b00000101, 3, true, 0b00001101},
        {0b11111111, 7, true, 0b11111111},
        {0b11111111, 3, false, 0b00000111},
        {0b10101010, 8, true, 0b10101010},
        {0b10101010, 200, false, 0b10101010},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(withBit(c.value, c.n, c.on), c.expected) << int(c.value) << " bit " << int(c.n);
    }
}

TEST(Bits, AscendingWithBitCallsKeepExactlyWhatWasSet) {
    // Starts full of stale ones to show that each call clears what lies above its bit. Bits 0, 2,
    // 3 and 6 are set, giving 0b01001101.
    uint8_t value = 0xFF;
    const bool bits[] = {true, false, true, true, false, false, true, false};
    for (uint8_t n = 0; n < 8; ++n) {
        value = withBit(value, n, bits[n]);
    }
    EXPECT_EQ(value, 0b01001101);
}

TEST(Bits, TestBit) {
    EXPECT_TRUE(testBit(0b10000000, 7));
    EXPECT_FALSE(testBit(0b10000000, 6));
    EXPECT_TRUE(testBit(0b00000001, 0));
    EXPECT_FALSE(testBit(0xFF, 8));
    EXPECT_FALSE(testBit(0xFF, 255));
}

TEST(Random, FirstValuesForAKnownSeedMatchTheClassicGenerator) {
    srand15(1);
    // The first draws of the classic rand() with seed 1.
    EXPECT_EQ(rand15(), 41);
    EXPECT_EQ(rand15(), 18467);
    EXPECT_EQ(rand15(), 6334);
    EXPECT_EQ(rand15(), 26500);
    EXPECT_EQ(rand15Draws(), 4u);
    srand15(1);
    EXPECT_EQ(rand15Draws(), 0u);
    EXPECT_EQ(rand15(), 41);
}

TEST(Random, StaysWithinFifteenBits) {
    srand15(12345);
    for (int i = 0; i < 100000; ++i) {
        const int v = rand15();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, Rand15Max);
    }
}

TEST(Bits, RandomChanceRates) {
    srand15(7);
    int hits = 0;
    const int draws = 240000;
    for (int i = 0; i < draws; ++i) {
        hits += randomChance(1, 24) ? 1 : 0;
    }
    // One in 24 of 240000 draws is 10000 hits, with a tenth, 1000, allowed either way.
    EXPECT_NEAR(hits, draws / 24, draws / 24 / 10);

    for (int i = 0; i < 1000; ++i) {
        EXPECT_FALSE(randomChance(0, 5));
        EXPECT_TRUE(randomChance(5, 5));
    }
    // A zero range is no chance at all, and draws nothing.
    const uint64_t before = rand15Draws();
    EXPECT_FALSE(randomChance(3, 0));
    EXPECT_EQ(rand15Draws(), before);
}
