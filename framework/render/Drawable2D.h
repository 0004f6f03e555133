#pragma once
// A drawable of the 2D pass, measured in window pixels with the origin at the
// bottom left. Screen drawables are neither culled nor re-sorted when they
// move, so moving one tells nobody.

#include "render/Drawable.h"

namespace Kestrum {

class Drawable2D : public Drawable {
public:
    Drawable2D(float width, float height, float x, float y, float z) : Drawable(width, height, x, y, z) {}

    void onMoved() override {}
};

}  // namespace Kestrum
