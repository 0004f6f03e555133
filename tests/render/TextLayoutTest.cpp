// The bitmap text layout: glyph cells, wrapping, separators and the cut when
// the box is full, over a 256 x 256 font sheet without a texture.

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "render/DrawableText.h"

using Kestrum::DrawableText;

namespace {

// Each test lays out its own text over font_, and the expected numbers share one set of sizes. A
// glyph quad is 21 x 24, the pen advances 22 and a line takes 25. The wrap limit is the box width
// less one advance: 100 - 22 = 78, so a glyph at 66 stays and one at 88 wraps.
class TextLayoutTest : public RenderTest::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // The base SetUp clears the shared font sheet, so this has to come after it. The base
        // TearDown clears it again before font_ is destroyed.
        DrawableText::setFontSheet(&font_);
    }

    // Local x of the left edge of each glyph quad.
    static std::vector<float> lefts(const DrawableText& text) {
        std::vector<float> result;
        // A quad is four x, y pairs, eight floats, in the order bottom left, bottom right, top
        // left, top right, so the first float is a left x.
        for (size_t q = 0; q < text.positions().size(); q += 8) {
            result.push_back(text.positions()[q]);
        }
        return result;
    }
    // Local y of the top edge of each glyph quad.
    static std::vector<float> tops(const DrawableText& text) {
        std::vector<float> result;
        for (size_t q = 0; q < text.positions().size(); q += 8) {
            // Offset 5 is the y of the third corner: 55 in the quad 0, 31, 21, 31, 0, 55, 21, 55.
            result.push_back(text.positions()[q + 5]);
        }
        return result;
    }

    RenderTest::FakeSheet font_{256, 256};
};

}  // namespace

TEST_F(TextLayoutTest, ANewTextLaysOutNothing) {
    DrawableText text(0, 0, 0, 100, 55);
    EXPECT_FALSE(text.layOut());
    EXPECT_EQ(text.glyphCount(), 0);
    EXPECT_TRUE(text.positions().empty());
}

TEST_F(TextLayoutTest, GlyphComesFromItsCell) {
    DrawableText text(0, 0, 0, 100, 55);
    text.setText("A");  // cell 33: row 3, column 3, top-left pixel (75, 75)
    ASSERT_TRUE(text.layOut());
    // y grows upwards from the bottom of the box: the first line hangs from the top at 55, and a
    // glyph 24 high ends at 31.
    const std::vector<float> positions = {0, 31, 21, 31, 0, 55, 21, 55};
    EXPECT_EQ(text.positions(), positions);
    // Texture rows count from the top of the sheet, so the lower corners take the larger value, 75
    // + 24 = 99. The right edge is 75 + 21 = 96.
    const std::vector<float> texCoords = {75 / 256.0f, 99 / 256.0f, 96 / 256.0f, 99 / 256.0f,
                                          75 / 256.0f, 75 / 256.0f, 96 / 256.0f, 75 / 256.0f};
    EXPECT_EQ(text.texCoords(), texCoords);
}

TEST_F(TextLayoutTest, ControlCodesAndHighBytesGiveCellsBeyondTheSheet) {
    DrawableText text(0, 0, 0, 100, 55);
    text.setText("\r\xE9");  // 13: row -1, column -9; 0xE9 as signed: -23 - 32 = -55
    ASSERT_TRUE(text.layOut());
    ASSERT_EQ(text.glyphCount(), 2);
    // Integer division truncates towards zero, so 13 - 32 = -19 splits into row -1 and column -9,
    // at 25 pixels a cell. Neither byte is a separator, so both get a quad.
    EXPECT_EQ(text.texCoords()[4], -225 / 256.0f);
    EXPECT_EQ(text.texCoords()[5], -25 / 256.0f);
    EXPECT_EQ(text.texCoords()[12], -125 / 256.0f);  // column -5
    EXPECT_EQ(text.texCoords()[13], -125 / 256.0f);  // row -5
}

// The pen wraps as soon as it passes the limit, not when the next glyph arrives. After AAAA it
// already stands on the second line, so a line feed there asks for a third, which a height of 55
// cannot hold. After AAA the pen is at 66, and two spaces take it to 76 and then 86, past 78, so
// the second one wraps.
TEST_F(TextLayoutTest, Layouts) {
    struct Case {
        const char* name;
        float width, height;
        std::string text;
        std::vector<float> lefts, tops;
        std::string kept;  // the text afterwards
        int separators;
    } cases[] = {
        {"100 wide holds four a line", 100, 200, "AAAAAA", {0, 22, 44, 66, 0, 22}, {200, 200, 200, 200, 175, 175},
         "AAAAAA", 0},
        {"250 wide holds eleven", 250, 55, "AAAAAAAAAAAA", {0, 22, 44, 66, 88, 110, 132, 154, 176, 198, 220, 0},
         {55, 55, 55, 55, 55, 55, 55, 55, 55, 55, 55, 30}, "AAAAAAAAAAAA", 0},
        {"55 high holds two lines, the third cuts", 100, 55, "AAAAAAAAAAAA", {0, 22, 44, 66, 0, 22, 44, 66},
         {55, 55, 55, 55, 30, 30, 30, 30}, "AAAAAAAA", 0},
        {"a line feed that finds the box full is cut", 100, 55, "AAAA\nBB", {0, 22, 44, 66},
         {55, 55, 55, 55}, "AAAA", 0},
        {"a space that finds the box full is cut", 100, 55, "AAAAAAA  B", {0, 22, 44, 66, 0, 22, 44},
         {55, 55, 55, 55, 30, 30, 30}, "AAAAAAA ", 1},
        {"tab advances 30", 300, 55, "\tx", {30}, {55}, "\tx", 1},
        {"space advances 10", 300, 55, "a b", {0, 32}, {55, 55}, "a b", 1},
        {"a leading line feed moves the first line down", 300, 80, "\nA", {0}, {55}, "\nA", 1},
        {"NUL counts as a separator", 300, 55, std::string("a\0b", 3), {0, 22}, {55, 55}, std::string("a\0b", 3), 1},
        {"a wrapping space starts the next line", 100, 200, "AAA  B", {0, 22, 44, 0}, {200, 200, 200, 175},
         "AAA  B", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawableText text(0, 0, 0, c.width, c.height);
        text.setText(c.text);
        ASSERT_TRUE(text.layOut());
        EXPECT_EQ(lefts(text), c.lefts);
        EXPECT_EQ(tops(text), c.tops);
        // A cut changes the stored text itself: what did not fit is gone from text(), not merely
        // undrawn.
        EXPECT_EQ(text.text(), c.kept);
        EXPECT_EQ(text.glyphCount(), static_cast<int32_t>(c.lefts.size()));
        EXPECT_EQ(text.separatorCount(), c.separators);
    }
}

TEST_F(TextLayoutTest, NegativeGlyphExtraSqueezesTheCell) {
    DrawableText text(0, 0, 0, 100, 100);
    text.setGlyphExtra(-10);
    text.setText("AAAAAAAAA");
    ASSERT_TRUE(text.layOut());
    // Quads 11 x 14, advance 12, lines 15, wrap limit 100 - 12.
    EXPECT_EQ(text.positions()[2] - text.positions()[0], 11.0f);
    EXPECT_EQ(text.positions()[5] - text.positions()[1], 14.0f);
    EXPECT_EQ(lefts(text), (std::vector<float>{0, 12, 24, 36, 48, 60, 72, 84, 0}));
    EXPECT_EQ(tops(text)[8], 85.0f);
    // The whole cell still maps onto the smaller quad.
    EXPECT_EQ(text.texCoords()[2] - text.texCoords()[0], 21 / 256.0f);
}

TEST_F(TextLayoutTest, TheSameTextIsNotLaidOutAgainButACutOneIs) {
    DrawableText text(0, 0, 0, 100, 55);
    text.setText("AAAAAAAAAAAA");
    EXPECT_TRUE(text.layOut());
    EXPECT_FALSE(text.layOut());
    EXPECT_EQ(text.text(), "AAAAAAAA");  // stays cut
    // Setting exactly what the cut left counts as no change, while the full string differs from
    // the stored text and is laid out and cut once more.
    text.setText("AAAAAAAA");
    EXPECT_FALSE(text.layOut());
    text.setText("AAAAAAAAAAAA");
    EXPECT_TRUE(text.layOut());
    EXPECT_EQ(text.text(), "AAAAAAAA");
    text.appendText("B");
    EXPECT_EQ(text.text(), "AAAAAAAAB");
}

TEST_F(TextLayoutTest, SpacingSettersLayTheSameTextOutAgain) {
    struct Case {
        const char* name;
        void (*set)(DrawableText&);
        float secondLeft, secondTop;
    } cases[] = {
        {"space advance", [](DrawableText& t) { t.setSpaceAdvance(20); }, 42, 100},
        {"line spacing", [](DrawableText& t) { t.setLineSpacing(11); }, 32, 100},
        {"glyph extra", [](DrawableText& t) { t.setGlyphExtra(2); }, 34, 100},
    };
    for (const auto& c : cases) {
        DrawableText text(0, 0, 0, 300, 100);
        text.setText("a b\nc");
        ASSERT_TRUE(text.layOut());
        c.set(text);
        EXPECT_TRUE(text.layOut()) << c.name;
        // The second glyph is b, after one space: 22 + 20 = 42 with the wider space, 22 + 10 = 32
        // with only the line spacing changed, 24 + 10 = 34 with the wider glyph.
        EXPECT_EQ(lefts(text)[1], c.secondLeft) << c.name;
        EXPECT_EQ(tops(text)[1], c.secondTop) << c.name;
        EXPECT_FALSE(text.layOut()) << c.name;
    }
    DrawableText text(0, 0, 0, 300, 100);
    text.setText("a\nc");
    text.layOut();
    text.setLineSpacing(11);
    text.layOut();
    // A line is the glyph's 24 plus the line spacing, 24 + 11 = 35. The loop above cannot show
    // this, because its second glyph stays on the first line.
    EXPECT_EQ(tops(text)[1], 100 - 35.0f);
}

TEST_F(TextLayoutTest, ATextMadeBeforeItsFontTakesItWhenDrawn) {
    DrawableText::setFontSheet(nullptr);
    DrawableText text(0, 0, 0, 100, 55);
    text.setText("AB");
    EXPECT_EQ(text.font(), nullptr);
    // The pending layout has to survive this draw, or layOut would return false once the font is
    // there.
    text.draw();  // nothing to draw with yet, and no crash
    EXPECT_EQ(text.glyphCount(), 0);
    DrawableText::setFontSheet(&font_);
    EXPECT_TRUE(text.layOut());
    EXPECT_EQ(text.font(), &font_);
    EXPECT_EQ(text.glyphCount(), 2);
}

TEST_F(TextLayoutTest, ColourIsOneForTheWholeText) {
    DrawableText text(0, 0, 0, 100, 55);
    text.setCornerColour(2, 0.5f, 0.25f, 1, 1);
    EXPECT_EQ(text.cornerColour(0), text.colours());
    EXPECT_EQ(text.colours()[0], 0.5f);
    EXPECT_EQ(text.colours()[1], 0.25f);
}
