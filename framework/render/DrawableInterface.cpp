/*
 * Works out the pixel size and texture coordinates of a sheet's first tile once, at construction,
 * and draws that tile under the model matrix.
 */
#include "render/DrawableInterface.h"

#include "render/Spriteset.h"
#include "render/TexturedQuad.h"

namespace Kestrum {

DrawableInterface::DrawableInterface(const Spriteset* spriteset, float x, float y, float z)
    : Drawable2DFourPoints(spriteset->worldWidth() / static_cast<float>(spriteset->columns()),
                           spriteset->worldHeight() / static_cast<float>(spriteset->rows()), x, y, z),
      spriteset_(spriteset),
      tilePixelWidth_(spriteset->worldWidth() * 256.0f / static_cast<float>(spriteset->columns())),
      tilePixelHeight_(spriteset->worldHeight() * 256.0f / static_cast<float>(spriteset->rows())) {
    const float u = tilePixelWidth_ / (spriteset->worldWidth() * 256.0f);
    // Row 0 ends at v = 1: with 4 columns and 2 rows the tile spans u 0 to 0.25 and v 0.5 to 1,
    // while a single row takes the full height.
    const float top = spriteset->rows() == 1 ? 0.0f : 1.0f - tilePixelHeight_ / (spriteset->worldHeight() * 256.0f);
    const float values[8] = {0.0f, top, u, top, 0.0f, 1.0f, u, 1.0f};
    for (int i = 0; i < 8; ++i) {
        texCoords_[i] = values[i];
    }
}

void DrawableInterface::draw() {
    pushModel();
    drawTexturedQuad(spriteset_->texture(), colours(), texCoords_, tilePixelWidth_, tilePixelHeight_);
    popModel();
}

}  // namespace Kestrum
