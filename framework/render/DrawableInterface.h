#pragma once
// A screen quad showing tile (0, 0) of a sheet at its pixel size: icons, bars
// and panels of the heads-up display. Its width and height are kept in world
// units and only its model matrix scales what is drawn.

#include "render/Drawable2DFourPoints.h"

namespace Kestrum {

class Spriteset;

class DrawableInterface : public Drawable2DFourPoints {
public:
    DrawableInterface(const Spriteset* spriteset, float x, float y, float z);

    const Spriteset* spriteset() const { return spriteset_; }
    int32_t row() const { return row_; }
    int32_t column() const { return column_; }
    float tilePixelWidth() const { return tilePixelWidth_; }
    float tilePixelHeight() const { return tilePixelHeight_; }
    // Eight floats: (u, v) of corners 0 to 3.
    const float* texCoords() const { return texCoords_; }

    void hook() override {}
    void draw() override;

private:
    const Spriteset* spriteset_;
    int32_t row_ = 0;
    int32_t column_ = 0;
    float tilePixelWidth_;
    float tilePixelHeight_;
    float texCoords_[8];
};

}  // namespace Kestrum
