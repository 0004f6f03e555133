#pragma once
// A world quad showing one tile of a sprite sheet: a sprite, an icon or one
// frame of an animation. The texture coordinates of every tile are worked out
// once, so changing the tile shown is two stores.

#include <vector>

#include "render/Drawable3DFourPoints.h"

namespace Kestrum {

class Spriteset;

class DrawableSingle : public Drawable3DFourPoints {
public:
    DrawableSingle(const Spriteset* spriteset, float x, float y, float z);

    // A tile's size in world units; sheets with several rows and columns
    // lose one texel per tile on each axis.
    static float tileWidth(const Spriteset* spriteset);
    static float tileHeight(const Spriteset* spriteset);

    // Both clamp into the sheet's grid: negative values show 0, values past
    // the end the last row or column.
    void setRow(int32_t row);
    void setColumn(int32_t column);
    int32_t row() const { return row_; }
    int32_t column() const { return column_; }
    const Spriteset* spriteset() const { return spriteset_; }
    // Eight floats: (u, v) of corners 0 to 3 of a tile.
    const float* tileTexCoords(int32_t row, int32_t column) const;

    void hook() override {}
    void draw() override;

private:
    void buildTexCoords();

    int32_t row_ = 0;
    int32_t column_ = 0;
    const Spriteset* spriteset_;
    std::vector<float> tileTexCoords_;
};

}  // namespace Kestrum
