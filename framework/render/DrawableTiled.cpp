/*
 * Draws one quad whose size and texture coordinates both grow with the repeats: a sheet 2 units
 * wide with repeatX 3 gives a quad 6 units wide whose u runs from 0 to 3.
 */
#include "render/DrawableTiled.h"

#include "render/Spriteset.h"
#include "render/TexturedQuad.h"

namespace Kestrum {

DrawableTiled::DrawableTiled(const Spriteset* spriteset, float repeatX, float repeatY, float x, float y, float z)
    : Drawable3DFourPoints(spriteset->worldWidth() * repeatX, spriteset->worldHeight() * repeatY, x, y, z),
      repeatX_(repeatX),
      repeatY_(repeatY),
      spriteset_(spriteset),
      texCoords_{0.0f, 0.0f, repeatX, 0.0f, 0.0f, repeatY, repeatX, repeatY} {}

void DrawableTiled::draw() {
    pushModel();
    drawTexturedQuad(spriteset_->texture(), colours(), texCoords_, width_, height_);
    popModel();
}

}  // namespace Kestrum
