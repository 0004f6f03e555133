#pragma once
// The painter's orders of the two passes, as strict weak orders: the 2D pass
// by z then id, the 3D pass by z, depth offset, then id. A NaN key sorts
// after every number, so one bad value cannot break the sort.

#include <cmath>

#include "render/Drawable.h"

namespace Kestrum {

// -1, 0 or 1; NaNs are equal to each other and above every number.
inline int compareKeys(float a, float b) {
    const bool aNan = std::isnan(a);
    const bool bNan = std::isnan(b);
    if (aNan || bNan) {
        return aNan == bNan ? 0 : (aNan ? 1 : -1);
    }
    return a < b ? -1 : (b < a ? 1 : 0);
}

inline bool before2D(const Drawable* a, const Drawable* b) {
    const int byZ = compareKeys(a->z(), b->z());
    return byZ != 0 ? byZ < 0 : a->id() < b->id();
}

inline bool before3D(const Drawable* a, const Drawable* b) {
    const int byZ = compareKeys(a->z(), b->z());
    if (byZ != 0) {
        return byZ < 0;
    }
    const int byOffset = compareKeys(a->depthOffset(), b->depthOffset());
    return byOffset != 0 ? byOffset < 0 : a->id() < b->id();
}

}  // namespace Kestrum
