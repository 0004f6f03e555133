#pragma once
// A string in a fixed box on the screen, drawn with the bitmap font: one
// textured quad per glyph, left to right and top to bottom, wrapped per
// character when a line is full and cut when the box is full. The layout is
// redone only when the text or a spacing changes.

#include <array>
#include <string>
#include <vector>

#include "render/Drawable2D.h"

namespace Kestrum {

class Spriteset;

class DrawableText : public Drawable2D {
public:
    DrawableText(float x, float y, float z, float width, float height);

    // The font of every text made from now on (the game's font sheet). A
    // text made before there was one takes it when it is first drawn.
    static void setFontSheet(const Spriteset* font);
    static const Spriteset* fontSheet();

    void setText(const std::string& text) { text_ = text; }
    void appendText(const std::string& text) { text_ += text; }
    // The text as stored: a layout that ran out of room shortens it.
    std::string text() const { return text_; }

    void setSpaceAdvance(float advance);
    void setLineSpacing(float spacing);
    void setGlyphExtra(float extra);
    const Spriteset* font() const { return font_; }

    // The colour of the whole text; every corner index means the same colour.
    void setCornerColour(int32_t index, float r, float g, float b, float a) override;
    void setColour(float r, float g, float b, float a) override;
    const float* cornerColour(int32_t index) const override;
    const float* colours() const override { return colour_.data(); }

    void hook() override {}
    void draw() override;

    // Lays the text out when it or a spacing changed since the last layout
    // and a font is there; true when it did.
    bool layOut();
    int32_t glyphCount() const { return glyphCount_; }
    int32_t separatorCount() const { return separatorCount_; }
    // Eight floats per glyph quad, corners 0 to 3: local (x, y) in pixels and
    // (u, v) in the font sheet.
    const std::vector<float>& positions() const { return positions_; }
    const std::vector<float>& texCoords() const { return texCoords_; }

private:
    void appendGlyph(signed char character, float sheetWidth, float sheetHeight);
    // False when the box is full.
    bool startLine(float lineAdvance);

    float wrapWidth_;
    float top_;
    std::string text_;
    std::string laidOutText_;
    bool layoutStale_ = false;
    float letterSpacing_ = 1.0f;
    float lineSpacing_ = 1.0f;
    float spaceAdvance_ = 10.0f;
    float tabAdvance_ = 30.0f;
    float glyphExtra_ = 0.0f;
    int32_t glyphCount_ = 0;
    int32_t separatorCount_ = 0;
    int32_t cellWidth_ = 21;
    int32_t cellHeight_ = 24;
    int32_t cellGapY_ = 1;
    int32_t cellGapX_ = 4;
    float penX_ = 0.0f;
    float penY_;
    const Spriteset* font_;
    std::vector<float> texCoords_;
    std::vector<float> positions_;
    std::array<float, 4> colour_{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace Kestrum
