/*
 * Shows one tile of a sheet as a world quad. Construction sizes the quad from the sheet and fills
 * a table of texture coordinates, eight floats per tile in row-major order. The row and column
 * setters only choose an entry, which draw looks up and hands to the textured quad with the
 * current size and colours.
 */
#include "render/DrawableSingle.h"

#include <algorithm>

#include "render/Spriteset.h"
#include "render/TexturedQuad.h"

namespace Kestrum {

namespace {

constexpr float TexelWorldSize = 1.0f / 256.0f;

// A sheet with one row or one column does not count as a grid, so its tiles keep their full size.
bool hasGrid(const Spriteset* spriteset) {
    return spriteset->rows() != 1 && spriteset->columns() != 1;
}

// The count must be at least 1, as std::clamp needs a lower bound that is not above the upper one.
int32_t clampIndex(int32_t value, int32_t count) {
    return std::clamp(value, 0, count - 1);
}

}  // namespace

DrawableSingle::DrawableSingle(const Spriteset* spriteset, float x, float y, float z)
    : Drawable3DFourPoints(tileWidth(spriteset), tileHeight(spriteset), x, y, z), spriteset_(spriteset) {
    buildTexCoords();
}

// In a grid, each tile is narrowed by as many texels as there are columns: 4 columns over a world
// width of 1 give 0.25 - 4/256 = 0.234375. Static, because the base constructor needs the result
// before this object's members exist.
float DrawableSingle::tileWidth(const Spriteset* spriteset) {
    const float columns = static_cast<float>(spriteset->columns());
    const float width = spriteset->worldWidth() / columns;
    return hasGrid(spriteset) ? width - columns * TexelWorldSize : width;
}

float DrawableSingle::tileHeight(const Spriteset* spriteset) {
    const float rows = static_cast<float>(spriteset->rows());
    const float height = spriteset->worldHeight() / rows;
    return hasGrid(spriteset) ? height - rows * TexelWorldSize : height;
}

// Row 0 lies at the v = 1 end and later rows go down towards 0. In a 2 by 2 sheet, row 1 column 0
// gets u 0 to 0.5 and v 0 to 0.5.
void DrawableSingle::buildTexCoords() {
    const int32_t rows = spriteset_->rows();
    const int32_t columns = spriteset_->columns();
    const float pw = spriteset_->worldWidth() * 256.0f;
    const float ph = spriteset_->worldHeight() * 256.0f;
    const float du = (pw / static_cast<float>(columns)) / pw;
    const float dv = (ph / static_cast<float>(rows)) / ph;
    tileTexCoords_.assign(static_cast<size_t>(rows) * static_cast<size_t>(columns) * 8, 0.0f);
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            const float fr = static_cast<float>(r);
            const float fc = static_cast<float>(c);
            float left = fc * du;
            float right = (fc + 1.0f) * du;
            float top = 1.0f - (fr + 1.0f) * dv;
            float bottom = 1.0f - fr * dv;
            // A strip or a column of frames stops one texel short of the
            // next frame; a full grid relies on its smaller tiles instead.
            if (rows == 1) {
                // With 4 frames in a strip 256 texels wide, frame 1 spans u 0.25 to 0.5 - 1/256. A
                // sheet of a single tile takes this branch too.
                right -= 1.0f / pw;
                top = 0.0f;
                bottom = 1.0f;
            } else if (columns == 1) {
                left = 0.0f;
                right = 1.0f - 1.0f / pw;
                top -= 1.0f / ph;
            }
            float* entry = &tileTexCoords_[static_cast<size_t>(r * columns + c) * 8];
            const float values[8] = {left, top, right, top, left, bottom, right, bottom};
            std::copy(values, values + 8, entry);
        }
    }
}

// The stored row is always in range: with 4 rows, 9 is stored as 3.
void DrawableSingle::setRow(int32_t row) {
    if (row != row_) {
        row_ = clampIndex(row, spriteset_->rows());
    }
}

void DrawableSingle::setColumn(int32_t column) {
    if (column != column_) {
        column_ = clampIndex(column, spriteset_->columns());
    }
}

const float* DrawableSingle::tileTexCoords(int32_t row, int32_t column) const {
    const int32_t r = clampIndex(row, spriteset_->rows());
    const int32_t c = clampIndex(column, spriteset_->columns());
    return &tileTexCoords_[static_cast<size_t>(r * spriteset_->columns() + c) * 8];
}

void DrawableSingle::draw() {
    pushModel();
    drawTexturedQuad(spriteset_->texture(), colours(), tileTexCoords(row_, column_), width_, height_);
    popModel();
}

}  // namespace Kestrum
