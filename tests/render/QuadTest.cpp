// Sizes, texture coordinates and colours of the quads and the polygon, over
// sheets of known size; and the sprite sets' refusals, which need no context.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "RenderFixture.h"
#include "core/FatalError.h"
#include "render/DrawableFilled.h"
#include "render/DrawableInterface.h"
#include "render/DrawableSingle.h"
#include "render/DrawableTiled.h"
#include "render/Spriteset2D.h"
#include "render/Spriteset3D.h"
#include "support/ChildProcess.h"

using namespace Kestrum;
using RenderTest::FakeSheet;

namespace {

// The eight values are four s, t pairs, with the two corners of smaller t first. Taking the array
// by value lets the callers pass a braced list.
void expectCoords(const float* actual, std::array<float, 8> expected, const char* what) {
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(actual[i], expected[i]) << what << ", value " << i;
    }
}

class QuadTest : public RenderTest::RenderFixture {};

}  // namespace

TEST_F(QuadTest, WorldSizeIsAPixelIn256) {
    struct Case {
        // Dividing by 256 is exact in floats: 100 / 256 = 0.390625, so the sizes can be compared
        // without a tolerance.
        int32_t w, h;
        float worldWidth, worldHeight;
    } cases[] = {{512, 256, 2.0f, 1.0f}, {100, 30, 0.390625f, 0.1171875f}};
    for (const auto& c : cases) {
        FakeSheet sheet(c.w, c.h);
        EXPECT_EQ(sheet.worldWidth(), c.worldWidth);
        EXPECT_EQ(sheet.worldHeight(), c.worldHeight);
    }
}

TEST_F(QuadTest, OneByOneSheetStopsATexelShortOfTheRightEdge) {
    FakeSheet sheet(64, 32);
    DrawableSingle sprite(&sheet, 1, 2, -1);
    EXPECT_EQ(sprite.width(), 0.25f);
    EXPECT_EQ(sprite.height(), 0.125f);
    // Only s is shortened, by one texel of 64; t covers the full range.
    expectCoords(sprite.tileTexCoords(0, 0), {0, 0, 63.0f / 64, 0, 0, 1, 63.0f / 64, 1}, "tile (0, 0)");
}

TEST_F(QuadTest, FourByFourSheetShowsWholeCellsOnSmallerTiles) {
    FakeSheet sheet(256, 256, 4, 4);
    DrawableSingle sprite(&sheet, 0, 0, 0);
    // A cell is 64 pixels, or 0.25, but the tile measures 60 / 256 = 0.234375. The coordinates
    // still span the whole cell, so the image is drawn slightly smaller and not cropped.
    EXPECT_EQ(sprite.width(), 0.234375f);
    EXPECT_EQ(sprite.height(), 0.234375f);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const float left = c * 0.25f, right = (c + 1) * 0.25f;
            // t is counted from 1 downwards as the rows go up: row 0 spans 0.75 to 1 and row 3
            // spans 0 to 0.25.
            const float top = 1 - (r + 1) * 0.25f, bottom = 1 - r * 0.25f;  // row 0 is the image's bottom
            expectCoords(sprite.tileTexCoords(r, c), {left, top, right, top, left, bottom, right, bottom},
                         ("tile " + std::to_string(r) + "," + std::to_string(c)).c_str());
        }
    }
}

TEST_F(QuadTest, StripsAndColumnsOfFramesStopATexelShort) {
    FakeSheet strip(256, 64, 1, 4);
    DrawableSingle inStrip(&strip, 0, 0, 0);
    EXPECT_EQ(inStrip.width(), 0.25f);  // 64 x 64 pixel tiles
    EXPECT_EQ(inStrip.height(), 0.25f);
    // Column 2 of 4 starts at 0.5 and ends one texel of the 256 before 0.75.
    expectCoords(inStrip.tileTexCoords(0, 2), {0.5f, 0, 0.75f - 1.0f / 256, 0, 0.5f, 1, 0.75f - 1.0f / 256, 1},
                 "strip column 2");
    FakeSheet column(64, 256, 4, 1);
    DrawableSingle inColumn(&column, 0, 0, 0);
    // For row 1 this is 1 - 0.5 - 1/256 = 0.49609375, and the other edge is 0.75. The texel is
    // measured against the sheet's height of 256 here, and against its width of 64 for s.
    const float top = 1 - 2 * 0.25f - 1.0f / 256;
    expectCoords(inColumn.tileTexCoords(1, 0), {0, top, 1 - 1.0f / 64, top, 0, 0.75f, 1 - 1.0f / 64, 0.75f},
                 "column row 1");
}

TEST_F(QuadTest, RowAndColumnStayInsideTheGrid) {
    FakeSheet sheet(256, 256, 4, 4);
    DrawableSingle sprite(&sheet, 0, 0, 0);
    // Values outside 0 to 3 are pulled to the nearer end when they are set, so row() and column()
    // return the clamped value. The two integer extremes check that the clamping does not
    // overflow.
    struct Case {
        bool row;
        int32_t value;
        int32_t shown;
    } cases[] = {{false, -2, 0}, {false, 4 + 5, 3}, {false, 2, 2}, {false, INT32_MIN, 0}, {true, 4, 3},
                 {true, -1, 0},  {true, INT32_MAX, 3}, {true, 1, 1}};
    for (const auto& c : cases) {
        if (c.row) {
            sprite.setRow(c.value);
            EXPECT_EQ(sprite.row(), c.shown) << "row " << c.value;
        } else {
            sprite.setColumn(c.value);
            EXPECT_EQ(sprite.column(), c.shown) << "column " << c.value;
        }
    }
}

TEST_F(QuadTest, HalvingASpriteDrawsItAtAQuarter) {
    FakeSheet sheet(64, 64);
    DrawableSingle sprite(&sheet, 0, 0, 0);
    sprite.scale(0.5f, 0.5f);
    sprite.updateModelMatrix();
    // width() already includes the scale, 0.25 * 0.5 = 0.125, and the matrix applies it a second
    // time, so the corner lands at 0.0625.
    const glm::vec4 corner = sprite.modelMatrix() * glm::vec4(sprite.width(), sprite.height(), 0, 1);
    EXPECT_FLOAT_EQ(corner.x, 0.25f * 0.25f);
    EXPECT_FLOAT_EQ(corner.y, 0.25f * 0.25f);
}

TEST_F(QuadTest, TiledQuadRepeatsItsImage) {
    FakeSheet sheet(256, 256);
    // The first two numbers are repeats, the rest the position. One image of 256 pixels is 1 unit
    // wide, so three repeats give a width of 3 and s running up to 3, with no texel cut off.
    DrawableTiled strip(&sheet, 3, 1, 1, 2, -1);
    EXPECT_EQ(strip.width(), 3.0f);
    EXPECT_EQ(strip.height(), 1.0f);
    expectCoords(strip.texCoords(), {0, 0, 3, 0, 0, 1, 3, 1}, "tiled");
}

TEST_F(QuadTest, InterfaceQuadIsMeasuredInPixelsOfOneTile) {
    struct Case {
        int32_t w, h, rows, columns;
        float tileW, tileH;
        std::array<float, 8> coords;
    } cases[] = {
        {1, 1, 1, 1, 1, 1, {0, 0, 1, 0, 0, 1, 1, 1}},
        {256, 64, 1, 4, 64, 64, {0, 0, 0.25f, 0, 0, 1, 0.25f, 1}},
        {128, 256, 4, 2, 64, 64, {0, 0.75f, 0.5f, 0.75f, 0, 1, 0.5f, 1}},
    };
    // Pixel sizes are those of one tile, 256 / 4 = 64 for the strip, while width() stays in world
    // units. The coordinates pick row 0, column 0: with 4 rows and 2 columns that is s up to 0.5
    // and t from 0.75.
    for (const auto& c : cases) {
        FakeSheet sheet(c.w, c.h, c.rows, c.columns);
        DrawableInterface icon(&sheet, 5, 5, 0.8f);
        EXPECT_EQ(icon.tilePixelWidth(), c.tileW);
        EXPECT_EQ(icon.tilePixelHeight(), c.tileH);
        EXPECT_EQ(icon.width(), c.tileW / 256.0f);
        expectCoords(icon.texCoords(), c.coords, "interface");
    }
}

TEST_F(QuadTest, FilledPolygonSitsAtItsBoundingCorner) {
    DrawableFilled cloud({10, 2, 25, 2, 25, 4, 10, 4}, -1.25f);
    EXPECT_EQ(cloud.x(), 10.0f);
    EXPECT_EQ(cloud.y(), 2.0f);
    EXPECT_EQ(cloud.z(), -1.25f);
    EXPECT_EQ(cloud.width(), 15.0f);
    EXPECT_EQ(cloud.height(), 2.0f);
    // The vertices are stored relative to the bounding corner (10, 2), which makes the position
    // the only thing a move has to change: 25 becomes 15 and 4 becomes 2.
    const std::array<float, 12> vertices = {0, 0, 0, 15, 0, 0, 15, 2, 0, 0, 2, 0};
    EXPECT_EQ(cloud.vertices(), vertices);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cloud.cornerColour(i)[0], 1.0f);
        EXPECT_EQ(cloud.cornerColour(i)[3], 1.0f);
    }
    // No point of this shape is itself the bounding corner: the smallest x comes from the fourth
    // point and the smallest y from the second. Both extents are 4, from 2 to 6 and from 0 to 4.
    const DrawableFilled::Points points = {3, 1, 5, 0, 6, 4, 2, 3};
    EXPECT_EQ(DrawableFilled::minX(points), 2.0f);
    EXPECT_EQ(DrawableFilled::minY(points), 0.0f);
    EXPECT_EQ(DrawableFilled::extentX(points), 4.0f);
    EXPECT_EQ(DrawableFilled::extentY(points), 4.0f);
}

TEST_F(QuadTest, ColourIndexesPastTheEndMeanTheLastCorner) {
    FakeSheet sheet(64, 64);
    DrawableSingle sprite(&sheet, 0, 0, 0);
    DrawableFilled shape({0, 0, 1, 0, 1, 1, 0, 1}, 0);
    // The casts give both elements one type, so the same checks run through the base class.
    for (Drawable* d : {static_cast<Drawable*>(&sprite), static_cast<Drawable*>(&shape)}) {
        d->setCornerColour(7, 0.1f, 0.2f, 0.3f, 0.4f);
        // Each corner holds four floats, so corner 3 starts at 12 and corner 2 at 8. A negative
        // index ends up at the last corner as well, not the first.
        EXPECT_EQ(d->colours()[12], 0.1f);
        d->setCornerColour(-1, 0.5f, 0.6f, 0.7f, 0.8f);
        EXPECT_EQ(d->colours()[12], 0.5f);
        EXPECT_EQ(d->cornerColour(-1), d->colours() + 12);
        EXPECT_EQ(d->colours()[8], 1.0f);  // corner 2 untouched
        d->setColour(0, 0, 1, 1);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(d->cornerColour(i)[2], 1.0f);
            EXPECT_EQ(d->cornerColour(i)[0], 0.0f);
        }
    }
}

// Runs each case in a fresh working directory: the report lands there.
class SpritesetRefusalTest : public RenderTest::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // In this style the child is forked right here and shares the directory entered below. The
        // "threadsafe" style would run the test again from the start, SetUp() would make another
        // directory, and the parent would not find the report.
        GTEST_FLAG_SET(death_test_style, "fast");
        char buffer[4096];
        ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
        previous_ = buffer;
        dir_ = TestSupport::makeTempDir();
        ASSERT_EQ(chdir(dir_.c_str()), 0);
    }
    void TearDown() override {
        // Leave the directory before it is deleted; otherwise the next test would start in one
        // that no longer exists.
        ASSERT_EQ(chdir(previous_.c_str()), 0);
        std::filesystem::remove_all(dir_);
        RenderFixture::TearDown();
    }
    // The child's memory is gone once it exits, so the file is how its message reaches the parent.
    std::string report() const { return TestSupport::readFile(dir_ + "/CrashReport.txt"); }

    std::string previous_;
    std::string dir_;
};

TEST_F(SpritesetRefusalTest, AMissingFileEndsTheProcessWithCodeSix) {
    // The constructor runs in the child. The process exits with 1; the code 6 of the test's name
    // appears only in the report.
    EXPECT_EXIT(Spriteset2D("img/missing.png"), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(report(), "Error. Unable to load Spriteset texture img/missing.png\nError Value: 6\n");
}

TEST_F(SpritesetRefusalTest, AFileThatIsNoImageEndsTheProcessWithCodeSix) {
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the child opens it.
    std::ofstream("broken.png") << "not an image at all";
    EXPECT_EXIT(Spriteset3D("broken.png", 1, 4), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(report(), "Error. Unable to load Spriteset texture broken.png\nError Value: 6\n");
}

TEST_F(SpritesetRefusalTest, AGridWithoutRowsOrColumnsIsRefused) {
    struct Case {
        int32_t rows, columns;
    } cases[] = {{0, 4}, {4, 0}, {-1, 1}};
    for (const auto& c : cases) {
        // The file is not created in the fresh directory, yet the report speaks of the grid and
        // not of loading. The grid therefore has to be checked before the image is opened.
        EXPECT_EXIT(Spriteset3D("img/enemy.png", c.rows, c.columns), ::testing::ExitedWithCode(1), "");
    }
    EXPECT_EXIT(FakeSheet(64, 64, 0, 0), ::testing::ExitedWithCode(1), "");
    const std::string record =
        "Error. Spriteset grid needs at least one row and one column: img/enemy.png\nError Value: 6\n";
    // Several refusals ran in the same directory, so only the leading record is compared, whether
    // or not others follow it.
    EXPECT_EQ(report().substr(0, record.size()), record);
}
