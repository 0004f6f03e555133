// Screen images: the font sheet, the one white pixel the panels stretch, the
// health pip, the title and the wave-complete banner. Lettering is built from
// the game's own block font.

#include "Art.h"
#include "AssetSizes.h"
#include "PixelFont.h"

namespace AssetGen {

namespace {

// The font sheet's layout: 21 × 24 glyph cells on a 25-pixel pitch, ten to a
// row, character c in cell c − 32; each font block is 3 × 3 pixels, the 5 × 8
// blocks of a glyph centred across the 7 blocks of the cell.
constexpr int CellPitch = 25;
constexpr int CellsPerRow = 10;
constexpr int BlockPixels = 3;

void lettering(Canvas& c, const Shape& text, float outline, Vec2 shadowOffset, Colour top, Colour bottom) {
    const Rect b = text.bounds();
    c.fill(translated(grow(text, outline), shadowOffset), withAlpha(Palette::Outline, 0.45f));
    c.fill(grow(text, outline), Palette::Outline);
    c.fill(text, linear({0, b.y0}, top, {0, b.y1}, bottom));
    // A glint along the top of each stroke.
    c.fill(text - translated(text, {0.0f, 2.0f}), withAlpha(Palette::White, 0.55f));
}

}  // namespace

Canvas fontSheet() {
    Canvas c(FontSheetSize.width, FontSheetSize.height);
    for (int code = 32; code <= 126; ++code) {
        const int i = code - 32;
        const int x0 = (i % CellsPerRow) * CellPitch, y0 = (i / CellsPerRow) * CellPitch;
        for (int row = 0; row < GlyphRows; ++row) {
            for (int column = 0; column < GlyphColumns; ++column) {
                if (!glyphBlock(static_cast<char>(code), column, row)) {
                    continue;
                }
                for (int y = 0; y < BlockPixels; ++y) {
                    for (int x = 0; x < BlockPixels; ++x) {
                        c.setPixel(x0 + (column + 1) * BlockPixels + x, y0 + row * BlockPixels + y, {1, 1, 1, 1});
                    }
                }
            }
        }
    }
    return c;
}

Canvas whitePixel() {
    Canvas c(1, 1);
    c.setPixel(0, 0, {1, 1, 1, 1});
    return c;
}

Canvas healthPip() {
    Canvas c(PipSize.width, PipSize.height);
    const Shape heart = circle({8.2f, 9.0f}, 5.4f) | circle({15.8f, 9.0f}, 5.4f) |
                        polygon({{3.2f, 11.0f}, {20.8f, 11.0f}, {12.0f, 21.0f}});
    part(c, heart, Palette::Red, 1.3f, 3.5f);
    c.fill(ellipse({7.5f, 7.5f}, 2.0f, 1.4f), withAlpha(Palette::White, 0.75f));
    return c;
}

Canvas titleImage() {
    Canvas c(TitleSize.width, TitleSize.height);
    const std::string title = "BRINDLEMOOR";
    const float bw = 8.0f, bh = 9.0f;
    const Vec2 origin{(TitleSize.width - textBlocks(title) * bw) / 2.0f, 12.0f};
    // The two O's are cogs.
    std::string letters = title;
    letters[8] = letters[9] = ' ';
    Shape text = textShape(letters, origin, bw, bh, 1.0f);
    for (const int i : {8, 9}) {
        const Vec2 centre{origin.x + (i * 6 + 2.5f) * bw, origin.y + 3.5f * bh};
        text = text | (gear(centre, 30.0f, 24.0f, 10, 0.16f * i) - circle(centre, 11.0f));
    }
    lettering(c, text, 3.0f, {3.0f, 4.0f}, rgb(255, 230, 120), rgb(238, 128, 40));
    return c;
}

Canvas waveCompleteBanner() {
    const int w = BannerSize.width, h = BannerSize.height;
    Canvas c(w, h);
    // Ribbon tails behind the main band.
    const Colour ribbon = rgb(214, 58, 58);
    for (const bool left : {true, false}) {
        const float x = left ? 4.0f : w - 4.0f, inner = left ? 40.0f : w - 40.0f, notch = left ? 16.0f : w - 16.0f;
        const Shape tail = polygon({{x, 22.0f}, {inner, 22.0f}, {inner, 70.0f}, {x, 70.0f}, {notch, 46.0f}});
        part(c, tail, shade(ribbon, -0.3f), 1.5f);
    }
    const Shape band = box(24.0f, 6.0f, w - 24.0f, 66.0f, 8.0f);
    part(c, band, ribbon, 1.5f, 6.0f);
    c.fill(band - box(28.0f, 10.0f, w - 28.0f, 62.0f, 6.0f), withAlpha(Palette::Brass, 0.9f));
    const std::string top = "WAVE", bottom = "COMPLETE!";
    const Shape t1 = textShape(top, {(w - textBlocks(top) * 4.5f) / 2.0f, 10.0f}, 4.5f, 3.6f, 0.5f);
    const Shape t2 = textShape(bottom, {(w - textBlocks(bottom) * 3.4f) / 2.0f, 38.0f}, 3.4f, 2.9f, 0.4f);
    lettering(c, t1 | t2, 1.6f, {1.5f, 2.0f}, Palette::White, rgb(255, 224, 140));
    for (const float x : {52.0f, w - 52.0f}) {
        const Vec2 centre{x, 24.0f};
        std::vector<Vec2> star;
        for (int i = 0; i < 10; ++i) {
            star.push_back(centre + rotate({i % 2 == 0 ? 8.0f : 3.4f, 0.0f}, -1.5708f + i * 0.6283185f));
        }
        part(c, polygon(star), Palette::Brass, 1.2f, 2.0f);
    }
    return c;
}

}  // namespace AssetGen
