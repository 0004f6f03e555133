#pragma once
// The four corner colours of a quad on either pass, over the branch it draws
// in. Corners in drawing order: 0 top-left (0, height), 1 top-right,
// 2 bottom-left (0, 0), 3 bottom-right; the quad is one triangle strip
// through 0, 1, 2, 3.

#include "render/ColourTable.h"

namespace Kestrum {

template <class Branch>
class FourCornerColours : public Branch {
public:
    static constexpr uint32_t CornerCount = 4;

    FourCornerColours(float width, float height, float x, float y, float z) : Branch(width, height, x, y, z) {}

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
