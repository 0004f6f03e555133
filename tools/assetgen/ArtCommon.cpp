/*
 * Passes the result of shaded and the shared outline colour to ink.
 */
#include "Art.h"

namespace AssetGen {

void part(Canvas& canvas, const Shape& shape, Colour colour, float line, float rim) {
    canvas.ink(shape, shaded(shape, colour, rim), line, Palette::Outline);
}

}  // namespace AssetGen
