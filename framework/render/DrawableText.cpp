/*
 * Lays a string out as glyph quads in a box and draws them. Setters only store the text or mark
 * the layout stale; draw calls layOut first, which rebuilds the quads if needed. A pen starts at
 * the top left of the box, moves right with each glyph and down with each line, and y grows
 * upwards. All texts share one current font pointer, copied into each text.
 */
#include "render/DrawableText.h"

#include <GL/glew.h>

#include "render/Spriteset.h"

namespace Kestrum {

namespace {

// Only referred to, not owned: the sheet has to outlive the texts that took it. Setting another
// one leaves texts that already have a font unchanged.
const Spriteset* currentFontSheet = nullptr;

// The font sheet is laid out for a 256-pixel row, whatever its real width.
constexpr int32_t SheetRowPixels = 256;
constexpr int32_t FirstGlyphCode = 32;

}  // namespace

DrawableText::DrawableText(float x, float y, float z, float width, float height)
    : Drawable2D(width, height, x, y, z), wrapWidth_(width), top_(height), penY_(height),
      font_(currentFontSheet) {}

void DrawableText::setFontSheet(const Spriteset* font) {
    currentFontSheet = font;
}

const Spriteset* DrawableText::fontSheet() {
    return currentFontSheet;
}

// The flag is needed because layOut otherwise compares only the text, and would miss a change of
// spacing.
void DrawableText::setSpaceAdvance(float advance) {
    spaceAdvance_ = advance;
    layoutStale_ = true;
}

void DrawableText::setLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    layoutStale_ = true;
}

void DrawableText::setGlyphExtra(float extra) {
    glyphExtra_ = extra;
    layoutStale_ = true;
}

void DrawableText::setCornerColour(int32_t, float r, float g, float b, float a) {
    colour_ = {r, g, b, a};
}

void DrawableText::setColour(float r, float g, float b, float a) {
    colour_ = {r, g, b, a};
}

const float* DrawableText::cornerColour(int32_t) const {
    return colour_.data();
}

// Moves the pen down first, then tells whether the new line fits. With a line advance of 25 in a
// box 50 high, the first call leaves the pen at 25 and returns true, the second leaves it at 0 and
// returns false.
bool DrawableText::startLine(float lineAdvance) {
    penX_ = 0.0f;
    penY_ -= lineAdvance;
    return penY_ - lineAdvance >= 0.0f;
}

// With cells 21 wide and a gap of 4, a row holds 256 / 25 = 10 cells. 'A' is code 65, so cell 33:
// column 3 of row 3, at source pixel (75, 75).
void DrawableText::appendGlyph(signed char character, float sheetWidth, float sheetHeight) {
    const int32_t cell = static_cast<int32_t>(character) - FirstGlyphCode;
    const int32_t cellsPerRow = SheetRowPixels / (cellWidth_ + cellGapX_);
    // Codes below the space give negative cells, beyond the sheet's top or
    // left edge; the clamped texture edge shows there.
    const float srcX = static_cast<float>((cell % cellsPerRow) * (cellWidth_ + cellGapX_));
    const float srcY = static_cast<float>((cell / cellsPerRow) * (cellGapY_ + cellHeight_));
    // The extra enlarges the quad but not the source cell, so the glyph is stretched.
    const float right = penX_ + static_cast<float>(cellWidth_) + glyphExtra_;
    const float bottom = penY_ - static_cast<float>(cellHeight_) - glyphExtra_;
    const float quad[8] = {penX_, bottom, right, bottom, penX_, penY_, right, penY_};
    positions_.insert(positions_.end(), quad, quad + 8);
    const float u0 = srcX / sheetWidth;
    const float u1 = (srcX + static_cast<float>(cellWidth_)) / sheetWidth;
    const float v0 = srcY / sheetHeight;
    const float v1 = (srcY + static_cast<float>(cellHeight_)) / sheetHeight;
    const float uv[8] = {u0, v1, u1, v1, u0, v0, u1, v0};
    texCoords_.insert(texCoords_.end(), uv, uv + 8);
}

bool DrawableText::layOut() {
    if (!font_) {
        font_ = currentFontSheet;
    }
    // Without a font this returns before the stale flag is cleared, so the layout is still due
    // once a font arrives.
    if (!font_ || (text_ == laidOutText_ && !layoutStale_)) {
        return false;
    }
    layoutStale_ = false;
    texCoords_.clear();
    positions_.clear();
    penX_ = 0.0f;
    penY_ = top_;
    glyphCount_ = 0;
    separatorCount_ = 0;

    const float advance = static_cast<float>(cellWidth_) + glyphExtra_ + letterSpacing_;
    const float lineAdvance = static_cast<float>(cellHeight_) + glyphExtra_ + lineSpacing_;
    // A line ends once the pen reaches this limit. At width 100 and advance 22 the limit is 78, so
    // the fourth glyph, which takes the pen from 66 to 88, is the last on its line.
    const float wrapLimit = wrapWidth_ - advance;
    const float sheetWidth = font_->worldWidth() * 256.0f;
    const float sheetHeight = font_->worldHeight() * 256.0f;

    bool full = false;
    for (size_t k = 0; k < text_.size() && !full; ++k) {
        const signed char character = static_cast<signed char>(text_[k]);
        switch (character) {
        case ' ':
        case '\t':
            penX_ += character == ' ' ? spaceAdvance_ : tabAdvance_;
            // startLine runs only when the line is full, since it moves the pen.
            full = penX_ >= wrapLimit && !startLine(lineAdvance);
            break;
        case '\n':
            full = !startLine(lineAdvance);
            break;
        case '\0':
            break;
        default:
            appendGlyph(character, sheetWidth, sheetHeight);
            ++glyphCount_;
            penX_ += advance;
            full = penX_ >= wrapLimit && !startLine(lineAdvance);
            // The glyph that found the box full is kept.
            continue;
        }
        // The separator that found the box full is not.
        if (!full) {
            ++separatorCount_;
        }
    }
    if (full) {
        // Each character handled adds to one of the two counts, except a separator that found the
        // box full, so their sum is the length of the text that was kept.
        text_.resize(static_cast<size_t>(separatorCount_ + glyphCount_));
    }
    // Stored after the cut; comparing with the uncut text would cause a new layout at every draw.
    laidOutText_ = text_;
    return true;
}

void DrawableText::draw() {
    layOut();
    if (!font_ || glyphCount_ == 0) {
        return;
    }
    pushModel();
    glBindTexture(GL_TEXTURE_2D, font_->texture());
    glColor4fv(colour_.data());
    for (int32_t q = 0; q < glyphCount_; ++q) {
        const float* position = &positions_[static_cast<size_t>(q) * 8];
        const float* uv = &texCoords_[static_cast<size_t>(q) * 8];
        glBegin(GL_TRIANGLE_STRIP);
        for (int corner = 0; corner < 4; ++corner) {
            glTexCoord2f(uv[corner * 2], uv[corner * 2 + 1]);
            glVertex3f(position[corner * 2], position[corner * 2 + 1], 0.0f);
        }
        glEnd();
    }
    popModel();
}

}  // namespace Kestrum
