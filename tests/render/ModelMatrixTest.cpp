// Drawable ids, move notifications and model matrices, checked against GLM.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "RenderFixture.h"
#include "render/DrawableFilled.h"
#include "render/ModelMatrices.h"

using Kestrum::DrawableFilled;

namespace {

// A unit square at the origin that counts the notifications it gets.
class CountingDrawable : public DrawableFilled {
public:
    // Virtual calls made while the base constructor runs do not reach the override below, so the
    // count covers only changes made after construction.
    CountingDrawable() : DrawableFilled({0, 0, 1, 0, 1, 1, 0, 1}, 0.0f) {}
    void onMoved() override {
        ++moves;
        // Forwarded so that the drawable still reacts to the move as usual; the counter only
        // listens in.
        DrawableFilled::onMoved();
    }
    int moves = 0;
};

// Compares entry by entry with a tolerance, because the two matrices come from different sequences
// of float operations. GLM indexes the column first.
void expectMatrixNear(const glm::mat4& actual, const glm::mat4& expected) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_NEAR(actual[c][r], expected[c][r], 1e-5f) << "column " << c << " row " << r;
        }
    }
}

// The w of 1 makes the translation apply. The matrix is the one from the last updateModelMatrix(),
// so call that after the last change.
glm::vec3 drawnAt(const Kestrum::Drawable& d, glm::vec3 local) {
    return glm::vec3(d.modelMatrix() * glm::vec4(local, 1.0f));
}

class ModelMatrixTest : public RenderTest::RenderFixture {};

}  // namespace

TEST_F(ModelMatrixTest, IdsCountFromOneWhateverTheClass) {
    // The expected ids start at 1 even if other tests created drawables earlier, so this relies on
    // the fixture starting the count afresh. The text in the middle shows that the classes share
    // one counter.
    CountingDrawable first;
    Kestrum::DrawableText second(0, 0, 0, 10, 10);
    CountingDrawable third;
    EXPECT_EQ(first.id(), 1);
    EXPECT_EQ(second.id(), 2);
    EXPECT_EQ(third.id(), 3);
}

TEST_F(ModelMatrixTest, WhichChangesNotify) {
    // Setting the stored value or moving by 0 is filtered out, whereas rotate() and scale() notify
    // even when they change nothing. setPivot() does not notify at all.
    struct Case {
        const char* name;
        void (*change)(Kestrum::Drawable&);
        int moves;
    } cases[] = {
        {"setX to the stored value", [](Kestrum::Drawable& d) { d.setX(0.0f); }, 0},
        {"setX to a new value", [](Kestrum::Drawable& d) { d.setX(1.0f); }, 1},
        {"setZ to a new value", [](Kestrum::Drawable& d) { d.setZ(-1.0f); }, 1},
        {"moveX by 0", [](Kestrum::Drawable& d) { d.moveX(0.0f); }, 0},
        {"moveY by 0", [](Kestrum::Drawable& d) { d.moveY(0.0f); }, 0},
        {"moveY by 0.5", [](Kestrum::Drawable& d) { d.moveY(0.5f); }, 1},
        {"rotate by nothing", [](Kestrum::Drawable& d) { d.rotate(0, 0, 0); }, 1},
        {"scale by (1, 1)", [](Kestrum::Drawable& d) { d.scale(1, 1); }, 1},
        {"setPivot", [](Kestrum::Drawable& d) { d.setPivot(0.5f, 0.5f); }, 0},
    };
    for (const auto& c : cases) {
        // A new drawable for each case keeps the counter and the position at 0, which the "stored
        // value" case needs.
        CountingDrawable d;
        c.change(d);
        EXPECT_EQ(d.moves, c.moves) << c.name;
    }
}

TEST_F(ModelMatrixTest, ScaleTwiceThenOnceKeepsTheSizeButDropsTheMatrixFactor) {
    CountingDrawable d;
    d.scale(2, 2);
    // The size accumulates, 1 * 2 * 1 = 2, but the scaled flag follows this last call. With the
    // flag off, the matrix leaves the factor out and, at the origin, is the identity.
    d.scale(1, 1);
    EXPECT_EQ(d.scaleX(), 2.0f);
    EXPECT_EQ(d.scaleY(), 2.0f);
    EXPECT_EQ(d.width(), 2.0f);
    EXPECT_EQ(d.height(), 2.0f);
    EXPECT_FALSE(d.isScaled());
    d.updateModelMatrix();
    expectMatrixNear(d.modelMatrix(), glm::mat4(1.0f));
}

TEST_F(ModelMatrixTest, ScaleWithAZeroFactorLeavesThatAxis) {
    CountingDrawable d;
    // A factor of 0 means "leave this axis alone" and does not collapse it: x keeps 1, while y
    // doubles and sets the flag.
    d.scale(0, 2);
    EXPECT_EQ(d.scaleX(), 1.0f);
    EXPECT_EQ(d.width(), 1.0f);
    EXPECT_EQ(d.scaleY(), 2.0f);
    EXPECT_EQ(d.height(), 2.0f);
    EXPECT_TRUE(d.isScaled());
}

TEST_F(ModelMatrixTest, MatchesGlmForPositionPivotScaleAndRotation) {
    const glm::vec3 position(2.0f, 3.0f, -1.5f);
    const glm::vec3 pivot(0.5f, 0.25f, 0.0f);
    const float angle = 0.7f;
    // The expected order is: move to position plus pivot, scale, turn, then move back by the
    // pivot. With neither scale nor turn the two pivot moves cancel. The last case scales x and y
    // equally, so it would pass with scale and turn in either order.
    struct Case {
        const char* name;
        glm::vec3 pivot;
        glm::vec2 scale;
        glm::vec3 rotation;
        glm::mat4 expected;
    } cases[] = {
        {"position only", glm::vec3(0), glm::vec2(1), glm::vec3(0), glm::translate(glm::mat4(1), position)},
        {"a pivot alone changes nothing", pivot, glm::vec2(1), glm::vec3(0), glm::translate(glm::mat4(1), position)},
        {"scale without pivot", glm::vec3(0), glm::vec2(2, 3), glm::vec3(0),
         glm::scale(glm::translate(glm::mat4(1), position), glm::vec3(2, 3, 1))},
        {"scale about the pivot", pivot, glm::vec2(2, 3), glm::vec3(0),
         glm::translate(glm::scale(glm::translate(glm::mat4(1), position + pivot), glm::vec3(2, 3, 1)), -pivot)},
        {"turn about z through the pivot", pivot, glm::vec2(1), glm::vec3(0, 0, angle),
         glm::translate(glm::rotate(glm::translate(glm::mat4(1), position + pivot), angle, glm::vec3(0, 0, 1)),
                        -pivot)},
        {"turn about y", glm::vec3(0), glm::vec2(1), glm::vec3(0, angle, 0),
         glm::rotate(glm::translate(glm::mat4(1), position), angle, glm::vec3(0, 1, 0))},
        {"turn about x", glm::vec3(0), glm::vec2(1), glm::vec3(angle, 0, 0),
         glm::rotate(glm::translate(glm::mat4(1), position), angle, glm::vec3(1, 0, 0))},
        {"scale and turn about the pivot", pivot, glm::vec2(1.5f, 1.5f), glm::vec3(0, 0, angle),
         glm::translate(glm::rotate(glm::scale(glm::translate(glm::mat4(1), position + pivot), glm::vec3(1.5f, 1.5f, 1)),
                                    angle, glm::vec3(0, 0, 1)),
                        -pivot)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CountingDrawable d;
        d.setX(position.x);
        d.setY(position.y);
        d.setZ(position.z);
        d.setPivot(c.pivot.x, c.pivot.y);
        // Neutral values are skipped, so that "position only" covers a drawable on which scale()
        // and rotate() were never called.
        if (c.scale != glm::vec2(1)) {
            d.scale(c.scale.x, c.scale.y);
        }
        if (c.rotation != glm::vec3(0)) {
            d.rotate(c.rotation.x, c.rotation.y, c.rotation.z);
        }
        // The setters do not give a current matrix by themselves; it is computed here from all of
        // them.
        d.updateModelMatrix();
        expectMatrixNear(d.modelMatrix(), c.expected);
    }
}

TEST_F(ModelMatrixTest, TurnAboutZAtTheOriginDrawsXAtCosSin) {
    const float a = 0.5f;
    CountingDrawable d;
    d.rotate(0, 0, a);
    d.updateModelMatrix();
    // A positive angle turns counterclockwise: for 0.5 the point (1, 0) lands at about (0.878,
    // 0.479).
    const glm::vec3 p = drawnAt(d, {1, 0, 0});
    EXPECT_NEAR(p.x, std::cos(a), 1e-6);
    EXPECT_NEAR(p.y, std::sin(a), 1e-6);
    EXPECT_NEAR(p.z, 0.0f, 1e-6);
}

TEST_F(ModelMatrixTest, PivotedTurnAtTheOriginKeepsThePivotInPlace) {
    CountingDrawable d;
    d.setPivot(0.5f, 0.5f);
    d.rotate(0, 0, 1.2f);
    d.updateModelMatrix();
    // The pivot is moved to the origin, turned there and moved back, so it is the one point in the
    // plane that any angle leaves in place.
    const glm::vec3 p = drawnAt(d, {0.5f, 0.5f, 0});
    EXPECT_NEAR(p.x, 0.5f, 1e-6);
    EXPECT_NEAR(p.y, 0.5f, 1e-6);
}

TEST_F(ModelMatrixTest, CombinedAnglesGiveTheTableEntries) {
    const float ax = 0.3f, ay = -0.4f, az = 1.1f;
    // Nothing is set beforehand, so makeRotation() has to write the entries itself.
    glm::mat4 m;
    Kestrum::makeRotation(m, ax, ay, az);
    const float cx = std::cos(ax), sx = std::sin(ax), cy = std::cos(ay), sy = std::sin(ay), cz = std::cos(az),
                sz = std::sin(az);
    // Written by rows; GLM is indexed [column][row].
    const float rows[3][3] = {{cz * cy, -sz, sy}, {sz, cx * cz, -sx}, {-sy, sx, cx * cy}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(m[c][r], rows[r][c], 1e-6f) << r << "," << c;
        }
    }
    EXPECT_EQ(m[3][3], 1.0f);
}
