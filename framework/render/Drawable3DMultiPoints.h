#pragma once
// A world shape with one colour per point. Colour indexes are taken as
// unsigned and clamped to the last point.

#include "render/ColourTable.h"
#include "render/Drawable3D.h"

namespace Kestrum {

class Drawable3DMultiPoints : public Drawable3D {
public:
    Drawable3DMultiPoints(float width, float height, float x, float y, float z, uint32_t pointCount)
        : Drawable3D(width, height, x, y, z), pointColours_(pointCount) {}

    void setCornerColour(int32_t index, float r, float g, float b, float a) override {
        pointColours_.set(index, r, g, b, a);
    }
    void setColour(float r, float g, float b, float a) override { pointColours_.setAll(r, g, b, a); }
    const float* cornerColour(int32_t index) const override { return pointColours_.at(index); }
    const float* colours() const override { return pointColours_.data(); }

    uint32_t pointCount() const { return pointColours_.count(); }

protected:
    ColourTable pointColours_;
};

}  // namespace Kestrum
