// The 60-entry history ring at its edges, and the velocity quantisation the
// wire uses.

#include <gtest/gtest.h>

#include "world/StateHistory.h"

using namespace Kestrum;

namespace {

// Pushes positions whose x rises by one from x0. On a history that was just reset the first push
// lands in entry 1, so entry k holds x0 + k - 1.
void fill(StateHistory& history, uint32_t count, float x0 = 0.0f) {
    for (uint32_t i = 0; i < count; ++i) {
        history.push({x0 + static_cast<float>(i), 0, 0}, {}, 0, 0, 0, 0);
    }
}

}  // namespace

TEST(StateHistory, PushWrapsAndRewindGoesBelowZero) {
    StateHistory history;
    history.reset();
    fill(history, 59);
    ASSERT_EQ(history.head(), 59u);
    // The head moves on before the write: 59 + 1 wraps to 0, and this entry goes there.
    history.push({7, 7, 7}, {1, 0, 0}, 2, 3, 0x08, 12);
    EXPECT_EQ(history.head(), 0u);
    EXPECT_EQ(history.entry(0).position, glm::vec3(7, 7, 7));
    EXPECT_EQ(history.entry(0).state, 0x08);
    // push has no argument for this field; writing an entry is what makes it valid.
    EXPECT_EQ(history.entry(0).valid, 1);

    history.push({}, {}, 0, 0, 0, 0);
    history.push({}, {}, 0, 0, 0, 0);
    ASSERT_EQ(history.head(), 2u);
    history.rewind(5);
    // 2 - 5 + 60 = 57. The 60 matters, since in 32-bit unsigned arithmetic 2 - 5 wraps, and its
    // remainder by 60 would be 13.
    EXPECT_EQ(history.head(), 57u);
    history.rewind(0);
    EXPECT_EQ(history.head(), 57u);
}

TEST(StateHistory, FindCountsAnInvalidEntryAsAMatch) {
    StateHistory fresh;
    fresh.reset();
    // The search begins at the head, entry 0, which nobody has written, so it matches at once.
    EXPECT_EQ(fresh.find({5, 5, 5}), 0);

    StateHistory partial;
    partial.reset();
    fill(partial, 10);  // entries 1..10 at x 0..9; 11.. never written
    EXPECT_EQ(partial.find({9, 0, 0}), 10);
    EXPECT_EQ(partial.find({3, 0, 0}), 4);
    EXPECT_EQ(partial.find({100, 0, 0}), 0) << "the search stops at the first invalid entry below the head";

    StateHistory full;
    full.reset();
    fill(full, 75);  // head 15; entry 16 is the oldest, at x 15
    // With every entry valid nothing ends the search early, and a miss gives -1. A caller has to
    // test the sign, because 0 is a real index.
    EXPECT_EQ(full.find({100, 0, 0}), -1);
    EXPECT_EQ(full.oldest().position.x, 15.0f);
    EXPECT_EQ(full.find({15, 0, 0}), 16) << "a match only in the oldest entry is found last";
    EXPECT_EQ(full.find({74, 0, 0}), 15);
}

TEST(StateHistory, IndicesNeverReachPastTheRing) {
    StateHistory history;
    history.reset();
    fill(history, 3, 1.0f);
    // Compares addresses, so it proves that both indices reach the same slot and not merely equal
    // contents.
    EXPECT_EQ(&history.entry(61), &history.entry(1));
    EXPECT_EQ(&history.entry(255), &history.entry(255 % 60));
}

// The expected values are whole multiples of 1/256, which a float holds exactly, so plain equality
// works here. For example -0.01 * 256 = -2.56 becomes -2, where rounding down would give -3.
TEST(Quantisation, TruncatesTowardZeroInSteps256th) {
    struct Case {
        float velocity;
        int8_t byte;
        float back;
    } cases[] = {
        {-0.01f, -2, -0.0078125f},
        {0.02f, 5, 0.01953125f},
        {6.0f / 256.0f, 6, 0.0234375f},
        {0.03f, 7, 0.02734375f},
        {127.0f / 256.0f, 127, 127.0f / 256.0f},
        {-128.0f / 256.0f, -128, -0.5f},
        {0.0039f, 0, 0.0f},
    };
    for (const auto& c : cases) {
        const VelocityBytes bytes = quantiseVelocity({c.velocity, 0, 0});
        EXPECT_EQ(bytes[0], c.byte) << c.velocity;
        EXPECT_EQ(dequantiseVelocity(bytes).x, c.back) << c.velocity;
    }
    // Beyond the byte only the low 8 bits stay; nothing undefined for the rest.
    EXPECT_EQ(quantiseVelocity({1.0f, 0, 0})[0], 0);
    // 129 is 0x81, which reads as -127 in a signed byte.
    EXPECT_EQ(quantiseVelocity({129.0f / 256.0f, 0, 0})[0], -127);
    EXPECT_EQ(quantiseVelocity({1e30f, 0, 0})[0], 0);
    // 127 + 1 = 128 wraps to -128 rather than stopping at the top of the range.
    EXPECT_EQ(addToVelocityByte(127, 1.0f / 256.0f), -128);
}
