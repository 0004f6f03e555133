/*
 * Holds at least one colour, so the last index never wraps below zero and every lookup lands
 * inside the array.
 */
#include "render/ColourTable.h"

namespace Kestrum {

ColourTable::ColourTable(uint32_t count) : count_(count < 1 ? 1 : count), values_(count_ * 4, 1.0f) {}

// With 4 colours, -1 becomes 4294967295 and gives entry 3, as 7 does.
uint32_t ColourTable::clamp(int32_t index) const {
    const uint32_t i = static_cast<uint32_t>(index);
    return i > count_ - 1 ? count_ - 1 : i;
}

void ColourTable::set(int32_t index, float r, float g, float b, float a) {
    float* colour = &values_[clamp(index) * 4];
    colour[0] = r;
    colour[1] = g;
    colour[2] = b;
    colour[3] = a;
}

void ColourTable::setAll(float r, float g, float b, float a) {
    for (uint32_t i = 0; i < count_; ++i) {
        set(static_cast<int32_t>(i), r, g, b, a);
    }
}

}  // namespace Kestrum
