#pragma once
// The game's own 5 × 7 block font (with one descender row), for ASCII 32 to
// 126. The font sheet draws each block as 3 × 3 pixels; the title, the wave
// banner and the contact sheet's labels build bigger lettering from it.

#include <string>

#include "Canvas.h"

namespace AssetGen {

constexpr int GlyphColumns = 5;
constexpr int GlyphRows = 8;

// True when block (column, row) of the glyph for character c is set; row 0 is
// the top. Characters outside 32 to 126 have no blocks.
bool glyphBlock(char c, int column, int row);

// Width in blocks of a text line (glyphs are 5 blocks with 1 block between).
int textBlocks(const std::string& text);

// The union of the text's blocks as one shape: blocks of the given size with
// the given corner rounding, the text's top-left corner at origin.
Shape textShape(const std::string& text, Vec2 origin, float blockWidth, float blockHeight, float corner);

// Small crisp labels (one block per pixel times scale) for the contact sheet.
void drawLabel(Canvas& canvas, const std::string& text, int x, int y, int scale, Colour colour);

}  // namespace AssetGen
