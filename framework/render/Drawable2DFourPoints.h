#pragma once
// A 2D quad with a colour per corner. Corners in drawing order: 0 top-left
// (0, height), 1 top-right, 2 bottom-left (0, 0), 3 bottom-right; the quad is
// one triangle strip through 0, 1, 2, 3.

#include "render/ColourTable.h"
#include "render/Drawable2D.h"

namespace Kestrum {

class Drawable2DFourPoints : public Drawable2D {
public:
    static constexpr uint32_t CornerCount = 4;

    Drawable2DFourPoints(float width, float height, float x, float y, float z)
        : Drawable2D(width, height, x, y, z) {}

    void setCornerColour(int32_t index, float r, float g, float b, float a) override {
        cornerColours_.set(index, r, g, b, a);
    }
    void setColour(float r, float g, float b, float a) override { cornerColours_.setAll(r, g, b, a); }
    const float* cornerColour(int32_t index) const override { return cornerColours_.at(index); }
    const float* colours() const override { return cornerColours_.data(); }

protected:
    ColourTable cornerColours_{CornerCount};
};

}  // namespace Kestrum
