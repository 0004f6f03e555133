// A real client window draws a stage of sprites, a tiled strip, polygons,
// screen quads and text from PNG files written here, and the back buffer is
// read before any swap (run under xvfb-run with Mesa and ALSOFT_DRIVERS=null).

#include <gtest/gtest.h>

#include <AL/al.h>
#include <GL/glew.h>
#include <stb/stb_image_write.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/mat4x4.hpp>

#include "core/Game.h"
#include "render/Camera.h"
#include "render/DrawableFilled.h"
#include "render/DrawableInterface.h"
#include "render/DrawableSingle.h"
#include "render/DrawableText.h"
#include "render/DrawableTiled.h"
#include "render/Spriteset2D.h"
#include "render/Spriteset3D.h"
#include "render/SpritesetTiled.h"
#include "render/Stage.h"
#include "support/ChildProcess.h"
#include "support/ScriptedClock.h"

using namespace Kestrum;

namespace {

using Rgb = std::array<int, 3>;

// The stage clears to 100/237, 149/237 and 1. Times 255 that is 107.6, 160.3 and 255, rounded to
// the nearest whole number.
const Rgb Clear = {108, 160, 255};  // the stage's default clear colour
const Rgb Red = {255, 0, 0};
const Rgb Green = {0, 255, 0};
const Rgb Blue = {0, 0, 255};
const Rgb Yellow = {255, 255, 0};
const Rgb Magenta = {255, 0, 255};
const Rgb Cyan = {0, 255, 255};
const Rgb Orange = {255, 128, 0};
const Rgb Black = {0, 0, 0};
const Rgb White = {255, 255, 255};

// A w x h image of one colour per quadrant (top-left, top-right,
// bottom-left, bottom-right), opaque.
void writePng(const std::string& path, int w, int h, const std::array<Rgb, 4>& quadrants) {
    std::vector<unsigned char> pixels(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // In a 128 x 128 image the pixel x = 100, y = 10 lies above row 64 and right of column
            // 64, so 0 + 1 picks quadrant 1, the top right.
            const Rgb& c = quadrants[(y < h / 2 ? 0 : 2) + (x < w / 2 ? 0 : 1)];
            unsigned char* p = &pixels[static_cast<size_t>((y * w + x) * 4)];
            p[0] = static_cast<unsigned char>(c[0]);
            p[1] = static_cast<unsigned char>(c[1]);
            p[2] = static_cast<unsigned char>(c[2]);
            p[3] = 255;
        }
    }
    // ASSERT needs a void function and leaves only this helper, so SetUp runs on. The fatal
    // failure then keeps the test body from running.
    ASSERT_NE(stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4), 0) << path;
}

void writeSolidPng(const std::string& path, int w, int h, const Rgb& colour) {
    writePng(path, w, h, {colour, colour, colour, colour});
}

class StageGame : public Game {
public:
    // The base is built before the member stage, and the constructor body hands the stage's
    // address over only once it exists. The headless fixture passes true where this passes false.
    StageGame() : Game("Brindlemoor stage test", false), stage(39.0625f, 15.625f, 7.8125f) { setStage(&stage); }
    Stage stage;
};

// Tests place drawables with add or addSquare, call frame to draw them and probe single pixels
// with looksLike. pixelOf uses the camera matrix as it stands, so it needs a frame after the last
// camera move.
class StageWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = TestSupport::makeTempDir();
        writeSolidPng(dir_ + "/red.png", 64, 64, Red);
        writePng(dir_ + "/green.png", 64, 64, {Green, Black, Green, Black});  // repeats as stripes
        // A wholly white, opaque sheet makes each glyph a solid rectangle in the text's own
        // colour, so a probe inside a glyph cannot hit a gap.
        writeSolidPng(dir_ + "/white.png", 256, 256, White);
        writeSolidPng(dir_ + "/magenta.png", 4, 4, Magenta);
        writePng(dir_ + "/grid.png", 128, 128, {Red, Green, Blue, Yellow});
        // The game comes before the sheets, because they upload textures and need its GL context.
        game_ = std::make_unique<StageGame>();
        red_ = std::make_unique<Spriteset3D>(dir_ + "/red.png", 1, 1);
        grid_ = std::make_unique<Spriteset3D>(dir_ + "/grid.png", 2, 2);
        green_ = std::make_unique<SpritesetTiled>(dir_ + "/green.png");
        font_ = std::make_unique<Spriteset2D>(dir_ + "/white.png");
        magenta_ = std::make_unique<Spriteset2D>(dir_ + "/magenta.png");
        DrawableText::setFontSheet(font_.get());
        // At z = 0 the view spans about x, y from 0 to 4.
        Game::camera()->setPosition(2.0f, 2.0f, 1.0f);
    }
    void TearDown() override {
        // The stage is given bare pointers, so the drawables leave it while owned_ still keeps
        // them alive.
        for (Drawable3D* d : world_) {
            stage().remove3D(d);
        }
        for (Drawable2D* d : screen_) {
            stage().remove2D(d);
        }
        // The font sheet is static and would otherwise still point to font_ after this fixture is
        // gone.
        DrawableText::setFontSheet(nullptr);
        std::filesystem::remove_all(dir_);
    }

    Stage& stage() { return game_->stage; }

    // Puts the drawable on the stage's pass of its kind; the fixture owns it.
    template <class T>
    T* add(std::unique_ptr<T> d) {
        T* raw = d.get();
        // The branch not taken has to be dropped at compile time: a T that is no Drawable3D cannot
        // go into world_.
        if constexpr (std::is_base_of_v<Drawable3D, T>) {
            stage().add3D(raw);
            world_.push_back(raw);
        } else {
            stage().add2D(raw);
            screen_.push_back(raw);
        }
        owned_.push_back(std::move(d));
        return raw;
    }
    DrawableFilled* addSquare(float x, float y, float z, float side, const Rgb& c) {
        auto d = std::make_unique<DrawableFilled>(
            DrawableFilled::Points{x, y, x + side, y, x + side, y + side, x, y + side}, z);
        d->setColour(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f);
        return add(std::move(d));
    }

    // What the loop does for a pass that ran ticks, without the swap.
    void frame(bool world = true, bool screen = true) {
        game_->prepareFrame();
        stage().render(world, screen);
        // No swap may come between this and the probes, since it would leave the back buffer they
        // read undefined.
        glFinish();
    }

    // Window pixel of a world point under this frame's camera matrix.
    static glm::ivec2 pixelOf(float x, float y, float z) {
        glm::mat4 viewProjection;
        std::memcpy(&viewProjection[0][0], Game::cameraMatrix(), sizeof(float) * 16);
        const glm::vec4 clip = viewProjection * glm::vec4(x, y, z, 1.0f);
        // Dividing by w gives -1 to 1 across the window, so 0.5 lands at three quarters of the
        // width. y counts from the bottom, as glReadPixels does, so no flip is needed.
        return {static_cast<int>((clip.x / clip.w + 1.0f) * 0.5f * Game::windowWidth()),
                static_cast<int>((clip.y / clip.w + 1.0f) * 0.5f * Game::windowHeight())};
    }

    static Rgb pixelAt(glm::ivec2 p) {
        unsigned char rgba[4] = {};
        glReadPixels(p.x, p.y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }

    static ::testing::AssertionResult looksLike(glm::ivec2 p, const Rgb& expected) {
        const Rgb actual = pixelAt(p);
        for (int i = 0; i < 3; ++i) {
            // Each channel may be off by up to 12: for an expected 255 a value of 243 passes and
            // 242 fails. The colours used here lie much further apart than that.
            if (std::abs(actual[i] - expected[i]) > 12) {
                return ::testing::AssertionFailure()
                       << "pixel (" << p.x << ", " << p.y << ") is (" << actual[0] << ", " << actual[1] << ", "
                       << actual[2] << "), expected (" << expected[0] << ", " << expected[1] << ", " << expected[2]
                       << ")";
            }
        }
        return ::testing::AssertionSuccess();
    }

    static void saveScreenshot(const std::string& name) {
        const int w = Game::windowWidth();
        const int h = Game::windowHeight();
        std::vector<unsigned char> pixels(static_cast<size_t>(w * h * 4));
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // Alpha is the fourth byte of a pixel, hence the start at 3. Left at 0 it would make the
        // background transparent in the PNG.
        for (size_t i = 3; i < pixels.size(); i += 4) {
            pixels[i] = 255;  // the clear colour's alpha is 0
        }
        // glReadPixels starts with the bottom row and a PNG with the top one. The flag is global
        // to the library, so it is put back below, or the sheets written by a later SetUp would be
        // upside down.
        stbi_flip_vertically_on_write(1);
        const std::string path = std::string(BRINDLEMOOR_ARTEFACT_DIR) + "/" + name;
        EXPECT_NE(stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4), 0) << path;
        stbi_flip_vertically_on_write(0);
    }

    // Members are destroyed from the last to the first: the drawables before the sheets they use,
    // and the sheets before the game with its GL context.
    std::string dir_;
    std::unique_ptr<StageGame> game_;
    std::unique_ptr<Spriteset> red_, grid_, green_, font_, magenta_;
    std::vector<std::unique_ptr<Drawable>> owned_;
    std::vector<Drawable3D*> world_;
    std::vector<Drawable2D*> screen_;
};

}  // namespace

TEST_F(StageWindowTest, DrawsTheStageWithScreenOverWorldInPaintersOrder) {
    auto* sprite = add(std::make_unique<DrawableSingle>(red_.get(), 1.0f, 1.0f, 0.0f));
    auto* strip = add(std::make_unique<DrawableTiled>(green_.get(), 4.0f, 1.0f, 0.5f, 2.5f, 0.0f));
    addSquare(2.5f, 0.5f, -0.5f, 1.0f, Blue);
    // Far first whatever the ids: the near cyan square was made first.
    addSquare(0.2f, 3.0f, -0.2f, 0.4f, Cyan);
    addSquare(0.2f, 3.0f, -0.4f, 0.8f, Orange);
    // Equal z and depth offset: the later id covers.
    addSquare(3.0f, 3.0f, -0.1f, 0.4f, Black);
    addSquare(3.0f, 3.0f, -0.1f, 0.4f, White);
    auto* hidden = addSquare(1.0f, 0.2f, 0.0f, 0.3f, Black);
    hidden->setVisible(false);
    auto* under = add(std::make_unique<DrawableSingle>(red_.get(), 3.0f, 2.0f, 0.0f));

    // Screen quads: one over the world sprite `under`, two on top of each
    // other with equal z, the later one winning.
    frame();
    // Screen quads are placed in window pixels, so the middle of the world sprite has to be
    // projected first, with the camera matrix of the frame just drawn. The sprite is 0.25 units
    // wide, hence 0.125.
    const glm::ivec2 underPixel = pixelOf(under->x() + 0.125f, under->y() + 0.125f, 0.0f);
    auto* cover = add(std::make_unique<DrawableInterface>(magenta_.get(), underPixel.x - 24.0f,
                                                                 underPixel.y - 24.0f, 0.5f));
    cover->scale(12, 12);  // 4 px image, 48 px quad over a 43 px sprite
    auto* below = add(std::make_unique<DrawableInterface>(magenta_.get(), 600, 20, 0.3f));
    below->scale(10, 10);
    auto* above = add(std::make_unique<DrawableInterface>(magenta_.get(), 600, 20, 0.3f));
    above->scale(10, 10);
    // The tint multiplies the texture: cyan (0, 1, 1) on magenta (1, 0, 1) leaves (0, 0, 1), blue.
    // The probe at (620, 40), the middle of both 40 pixel quads, can so tell which one is on top.
    above->setColour(0, 1, 1, 1);
    auto* text = add(std::make_unique<DrawableText>(20, 600, 0.5f, 300, 55));
    text->setText("AB");
    text->setColour(1, 1, 0, 1);

    frame();
    saveScreenshot("stage.png");
    EXPECT_TRUE(looksLike(pixelOf(sprite->x() + 0.125f, sprite->y() + 0.125f, 0), Red));
    // Four repeats of a 0.25-unit image, green on its left half.
    for (float at : {0.06f, 0.31f, 0.56f, 0.81f}) {
        // One repeat is 0.125 of green, then 0.125 of black. 0.06 is near the middle of the first
        // green stripe and 0.185 near the middle of the first black one.
        EXPECT_TRUE(looksLike(pixelOf(strip->x() + at, strip->y() + 0.125f, 0), Green)) << at;
        EXPECT_TRUE(looksLike(pixelOf(strip->x() + at + 0.125f, strip->y() + 0.125f, 0), Black)) << at;
    }
    EXPECT_TRUE(looksLike(pixelOf(strip->x() + 1.1f, strip->y() + 0.125f, 0), Clear));
    EXPECT_TRUE(looksLike(pixelOf(3.0f, 1.0f, -0.5f), Blue));
    EXPECT_TRUE(looksLike(pixelOf(0.4f, 3.2f, -0.2f), Cyan));
    EXPECT_TRUE(looksLike(pixelOf(0.9f, 3.6f, -0.4f), Orange));
    EXPECT_TRUE(looksLike(pixelOf(3.2f, 3.2f, -0.1f), White));
    EXPECT_TRUE(looksLike(pixelOf(1.15f, 0.35f, 0.0f), Clear)) << "an invisible drawable was drawn";
    EXPECT_TRUE(looksLike(underPixel, Magenta)) << "the 2D pass must cover the 3D pass";
    EXPECT_TRUE(looksLike({620, 40}, Blue)) << "the later tinted quad (cyan on magenta) must cover";
    // The text box starts at (20, 600) and is 55 high, and 12 below its top is the middle of a
    // glyph 24 high. 'A' spans x 0 to 21 and 'B' 22 to 43, so 80 is past both.
    EXPECT_TRUE(looksLike({20 + 10, 600 + 55 - 12}, Yellow));  // inside 'A'
    EXPECT_TRUE(looksLike({20 + 32, 600 + 55 - 12}, Yellow));  // inside 'B'
    EXPECT_TRUE(looksLike({20 + 80, 600 + 55 - 12}, Clear));

    // Only the screen pass.
    frame(false, true);
    // The colour buffer has to be cleared even without the world pass, or the blue square of the
    // last frame would remain.
    EXPECT_TRUE(looksLike(pixelOf(3.0f, 1.0f, -0.5f), Clear));
    EXPECT_TRUE(looksLike({620, 40}, Blue));
}

// Row 1, column 0 is the image's top left cell, Red. The last case lies outside the 2 x 2 grid:
// (7, -3) has to show that same cell, the nearest one, where wrapping round would give column 1
// and Green.
TEST_F(StageWindowTest, TilesOfAGridSheetShowTheirCells) {
    struct Case {
        int32_t row, column;
        Rgb colour;  // row 0 is the image's bottom row of cells
    } cases[] = {{0, 0, Blue}, {0, 1, Yellow}, {1, 0, Red}, {1, 1, Green}, {7, -3, Red}};
    std::vector<DrawableSingle*> sprites;
    float x = 0.5f;
    for (const auto& c : cases) {
        auto* sprite = add(std::make_unique<DrawableSingle>(grid_.get(), x, 1.5f, 0.0f));
        sprite->setRow(c.row);
        sprite->setColumn(c.column);
        sprites.push_back(sprite);
        // A cell is 0.25 units wide, so steps of 0.6 keep the five sprites apart and end the last
        // at 3.15, inside the view.
        x += 0.6f;
    }
    frame();
    saveScreenshot("tiles.png");
    for (size_t i = 0; i < sprites.size(); ++i) {
        const DrawableSingle* s = sprites[i];
        EXPECT_TRUE(looksLike(pixelOf(s->x() + s->width() / 2, s->y() + s->height() / 2, 0), cases[i].colour))
            << "tile " << cases[i].row << ", " << cases[i].column;
    }
}

TEST_F(StageWindowTest, DrawablesOutsideTheViewAreCulledUntilTheCameraOrTheyComeIn) {
    auto* inView = addSquare(1.8f, 1.8f, 0.0f, 0.4f, Blue);
    auto* farAway = addSquare(30.0f, 2.0f, 0.0f, 0.4f, Red);
    auto* offStage = addSquare(-3.0f, 2.0f, 0.0f, 0.4f, Green);  // outside the level's box
    frame();
    const auto& visible = stage().visibleDrawables();
    EXPECT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible[0], inView);
    EXPECT_TRUE(looksLike(pixelOf(2.0f, 2.0f, 0.0f), Blue));

    // The test tells the stage nothing of the move, and the camera stands still, so the next frame
    // has to notice the new position by itself.
    offStage->setX(0.5f);
    frame();
    EXPECT_EQ(stage().visibleDrawables().size(), 2u);
    EXPECT_TRUE(looksLike(pixelOf(0.7f, 2.2f, 0.0f), Green)) << "moved into the level, it must be drawn";

    Game::camera()->setPosition(30.2f, 2.2f, 1.0f);
    frame();
    ASSERT_EQ(stage().visibleDrawables().size(), 1u);
    EXPECT_EQ(stage().visibleDrawables()[0], farAway);
    EXPECT_TRUE(looksLike(pixelOf(30.2f, 2.2f, 0.0f), Red));
}

TEST_F(StageWindowTest, SheetsAreUploadedAsRgbaWithTheirFilteringAndWrapping) {
    const std::string grey = dir_ + "/grey.png";
    const unsigned char luminance[4] = {10, 20, 30, 40};
    // One byte a pixel, in rows of 2 bytes. The sheet has to widen this to RGBA, repeating the
    // grey value and setting alpha to 255.
    ASSERT_NE(stbi_write_png(grey.c_str(), 2, 2, 1, luminance, 2), 0);
    Spriteset2D sheet(grey);
    EXPECT_EQ(sheet.pixelWidth(), 2);
    EXPECT_EQ(sheet.pixelHeight(), 2);
    glBindTexture(GL_TEXTURE_2D, sheet.texture());
    unsigned char rgba[16] = {};
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    EXPECT_EQ(rgba[0], 10);  // top row first
    EXPECT_EQ(rgba[4 * 3 + 1], 40);
    EXPECT_EQ(rgba[3], 255);

    struct Case {
        const char* name;
        const Spriteset* sheet;
        GLint minFilter, magFilter, wrap;
    } cases[] = {
        {"2D", font_.get(), GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE},
        {"tiled", green_.get(), GL_LINEAR, GL_NEAREST, GL_REPEAT},
        {"3D", grid_.get(), GL_LINEAR, GL_NEAREST, GL_CLAMP_TO_EDGE},
    };
    for (const auto& c : cases) {
        glBindTexture(GL_TEXTURE_2D, c.sheet->texture());
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
        EXPECT_EQ(value, c.minFilter) << c.name;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
        EXPECT_EQ(value, c.magFilter) << c.name;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
        EXPECT_EQ(value, c.wrap) << c.name;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &value);
        EXPECT_EQ(value, c.wrap) << c.name;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// No frame runs here: the camera position (2, 2, 1) given in SetUp has to reach the listener
// without one.
TEST_F(StageWindowTest, TheListenerStandsAtTheCameraWithZNegated) {
    float position[3] = {};
    alGetListenerfv(AL_POSITION, position);
    EXPECT_EQ(position[0], 2.0f);
    EXPECT_EQ(position[1], 2.0f);
    EXPECT_EQ(position[2], -1.0f);
    float orientation[6] = {};
    alGetListenerfv(AL_ORIENTATION, orientation);
    // OpenAL returns the forward vector in the first three values and the up vector in the last
    // three, so index 2 is forward z and index 4 is up y.
    EXPECT_EQ(orientation[2], -1.0f);
    EXPECT_EQ(orientation[4], 1.0f);
}

TEST_F(StageWindowTest, ARealLoopPassDrawsTheStage) {
    addSquare(1.8f, 1.8f, 0.0f, 0.4f, Blue);
    auto* text = add(std::make_unique<DrawableText>(20, 600, 0.5f, 300, 55));
    text->setText("A");
    // The size report resets the clock: the first pass runs no tick, the
    // second three, and the script then ends the loop.
    game_->setClock(std::make_unique<TestSupport::ScriptedClock>(std::vector<double>{0, 0, 50}));
    game_->run();
    EXPECT_EQ(game_->framesRendered(), 1u);
    EXPECT_EQ(stage().visibleDrawables().size(), 1u);
    // The test never calls layOut, so this count shows that the loop's own drawing laid the text
    // out.
    EXPECT_EQ(text->glyphCount(), 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
