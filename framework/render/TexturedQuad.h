#pragma once
// The one immediate-mode quad of the four-point drawables: a triangle strip
// through corners 0 top-left, 1 top-right, 2 bottom-left and 3 bottom-right of
// a width x height rectangle, each corner with its colour and texture
// coordinate, under the texture given. The texture stays bound: the pass
// binds texture 0 when it ends, and switching to 0 and back for every quad
// cost llvmpipe half the frame.

#include <cstdint>

namespace Kestrum {

// colours: four (r, g, b, a); texCoords: four (u, v), corner 0 first.
void drawTexturedQuad(uint32_t texture, const float* colours, const float* texCoords, float width, float height);

}  // namespace Kestrum
