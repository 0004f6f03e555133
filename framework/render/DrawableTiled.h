#pragma once
// A world quad whose image repeats repeatX times across and repeatY times
// down; the sheet must wrap (a SpritesetTiled).

#include "render/Drawable3DFourPoints.h"

namespace Kestrum {

class Spriteset;

class DrawableTiled : public Drawable3DFourPoints {
public:
    DrawableTiled(const Spriteset* spriteset, float repeatX, float repeatY, float x, float y, float z);

    float repeatX() const { return repeatX_; }
    float repeatY() const { return repeatY_; }
    const Spriteset* spriteset() const { return spriteset_; }
    // Eight floats: (u, v) of corners 0 to 3.
    const float* texCoords() const { return texCoords_; }

    void hook() override {}
    void draw() override;

private:
    float repeatX_;
    float repeatY_;
    const Spriteset* spriteset_;
    float texCoords_[8];
};

}  // namespace Kestrum
