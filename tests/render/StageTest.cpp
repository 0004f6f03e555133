// The stage's two drawing orders and what it keeps across changes, without
// a window: the orders are read from the lists the passes draw.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RenderFixture.h"
#include "render/Camera.h"
#include "render/DrawableFilled.h"
#include "render/DrawableInterface.h"
#include "render/Stage.h"

using namespace Kestrum;

namespace {

std::unique_ptr<DrawableFilled> square(float x, float z) {
    return std::make_unique<DrawableFilled>(DrawableFilled::Points{x, 5, x + 0.5f, 5, x + 0.5f, 5.5f, x, 5.5f}, z);
}

class StageTest : public RenderTest::RenderFixture {
protected:
    Stage stage_{39.0625f, 15.625f, 7.8125f};
    Camera camera_{5.0f, 5.0f, 0.75f, 90.0f, 1.0f, 0.01f, 100.0f};
    RenderTest::FakeSheet sheet_{4, 4};
};

}  // namespace

TEST_F(StageTest, AFreshStageClearsToItsDefaultColour) {
    EXPECT_EQ(stage_.clearColour(), (std::array<float, 4>{100.0f / 237.0f, 149.0f / 237.0f, 1.0f, 0.0f}));
}

TEST_F(StageTest, WorldOrderIsZThenDepthOffsetThenId) {
    auto a = square(5, -1);     // id 1
    auto b = square(5, -2);     // id 2: farther, drawn first
    auto c = square(5, -1);     // id 3
    auto d = square(5.5f, -1);  // id 4, offset below a's
    a->setDepthOffset(3);
    c->setDepthOffset(3);
    d->setDepthOffset(1);
    for (auto* x : {c.get(), a.get(), d.get(), b.get()}) {
        stage_.add3D(x);
    }
    stage_.update(&camera_);
    const std::vector<Drawable3D*> expected = {b.get(), d.get(), a.get(), c.get()};
    EXPECT_EQ(stage_.visibleDrawables(), expected);
    for (auto* x : {a.get(), b.get(), c.get(), d.get()}) {
        stage_.remove3D(x);
    }
}

TEST_F(StageTest, ScreenOrderIsZThenId) {
    DrawableInterface a(&sheet_, 0, 0, 0.5f);
    DrawableInterface b(&sheet_, 0, 0, 0.2f);
    DrawableInterface c(&sheet_, 0, 0, 0.5f);
    stage_.add2D(&c);
    stage_.add2D(&a);
    stage_.add2D(&b);
    stage_.add2D(&a);  // twice changes nothing
    stage_.update(&camera_);
    const std::vector<Drawable2D*> expected = {&b, &a, &c};
    EXPECT_EQ(stage_.drawing2D(), expected);
}

TEST_F(StageTest, NanZSortsLastAndKeepsTheOrderStrict) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    DrawableInterface a(&sheet_, 0, 0, 0.5f);
    DrawableInterface b(&sheet_, 0, 0, nan);
    DrawableInterface c(&sheet_, 0, 0, 0.1f);
    DrawableInterface d(&sheet_, 0, 0, nan);
    for (auto* x : {&d, &c, &b, &a}) {
        stage_.add2D(x);
    }
    stage_.update(&camera_);
    const std::vector<Drawable2D*> expected = {&c, &a, &b, &d};
    EXPECT_EQ(stage_.drawing2D(), expected);
}

TEST_F(StageTest, AnInvisibleDrawableKeepsItsPlaceAndItsMatrix) {
    auto d = square(5, -1);
    d->setVisible(false);
    stage_.add3D(d.get());
    stage_.update(&camera_);
    ASSERT_EQ(stage_.visibleDrawables().size(), 1u);
    EXPECT_EQ(d->modelMatrix()[3], glm::vec4(5, 5, -1, 1));
    stage_.remove3D(d.get());
}

TEST_F(StageTest, AddedAndRemovedScreenDrawablesShowFromTheNextUpdate) {
    DrawableInterface a(&sheet_, 0, 0, 0.5f);
    stage_.update(&camera_);
    stage_.add2D(&a);
    EXPECT_TRUE(stage_.drawing2D().empty());
    stage_.update(&camera_);
    EXPECT_EQ(stage_.drawing2D().size(), 1u);
    stage_.remove2D(&a);
    // Gone at once: a frame drawn before the next update must not reach it.
    EXPECT_TRUE(stage_.drawing2D().empty());
}

// The sort keys of both passes are fields the game keeps changing; a change
// between adding and removing must not leave the stage holding a freed
// drawable (the sanitizer reports any use of one).
TEST_F(StageTest, ChangedKeysDoNotLeaveFreedDrawablesBehind) {
    auto world = square(5, -1);
    auto other = square(6, -1);
    auto screen = std::make_unique<DrawableInterface>(&sheet_, 0, 0, 0.5f);
    stage_.add3D(world.get());
    stage_.add3D(other.get());
    stage_.add2D(screen.get());
    stage_.update(&camera_);
    world->setDepthOffset(50);  // no move: the visible set is not rebuilt
    screen->setZ(0.9f);
    stage_.remove3D(world.get());
    stage_.remove2D(screen.get());
    world.reset();
    screen.reset();
    const std::vector<Drawable3D*> remaining = {other.get()};
    EXPECT_EQ(stage_.visibleDrawables(), remaining);
    EXPECT_TRUE(stage_.drawing2D().empty());
    stage_.update(&camera_);
    EXPECT_EQ(stage_.visibleDrawables(), remaining);
    stage_.remove3D(other.get());
}

TEST_F(StageTest, AStageMadeCurrentUnderAStillCameraStillCulls) {
    auto d = square(5, -1);
    camera_.frustum();  // another stage used the camera and cleared its mark
    stage_.add3D(d.get());
    stage_.update(&camera_);
    EXPECT_EQ(stage_.visibleDrawables().size(), 1u);
    stage_.remove3D(d.get());
}
