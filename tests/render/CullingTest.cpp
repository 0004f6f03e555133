// The frustum's planes, the fixed octree and the registry that keeps a
// stage's world drawables in it.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "RenderFixture.h"
#include "render/Camera.h"
#include "render/DrawableFilled.h"
#include "render/DrawableRegistry.h"
#include "render/Frustum.h"
#include "render/OctreeNode.h"
#include "render/Stage.h"

using namespace Kestrum;

namespace {

// These extents and their repeated halves are exact in binary floats, so node centres and half
// sizes can be compared with EXPECT_EQ. The width halves through 19.53125, 9.765625, 4.8828125 and
// 2.44140625 down to 1.220703125.
constexpr float LevelWidth = 39.0625f;
constexpr float LevelHeight = 15.625f;
constexpr float LevelDepth = 7.8125f;

// A w x h rectangle with its bottom-left corner at (x, y, z).
std::unique_ptr<DrawableFilled> box(float x, float y, float z, float w = 0.25f, float h = 0.25f) {
    // The corners run round the outline from the bottom left. The drawable takes its position from
    // the bounding corner, so x here is the value that setX() and moveX() change later.
    return std::make_unique<DrawableFilled>(DrawableFilled::Points{x, y, x + w, y, x + w, y + h, x, y + h}, z);
}

// Sits at z = 0.75 and looks towards negative z, so the near plane lies at z = 0.74 and the far
// plane at z = -99.25. The cases below pick their points around these two values.
Camera defaultCamera() {
    return Camera(0.0f, 0.0f, 0.75f, 90.0f, 1.0f, 0.01f, 100.0f);
}

// Counts the node itself plus its whole subtree, so a leaf gives 1.
int countNodes(const OctreeNode& node) {
    int n = 1;
    for (const auto& child : node.children()) {
        n += countNodes(*child);
    }
    return n;
}

class CullingTest : public RenderTest::RenderFixture {};

}  // namespace

TEST(Frustum, RectanglesTakeTheFieldOfViewAsRadians) {
    Camera camera = defaultCamera();
    const Frustum& f = camera.frustum();
    // 90 goes into tan() as radians and is not halved. The result is about -1.9952, so the sign is
    // dropped to get a usable half size per unit of distance.
    const float slope = std::fabs(std::tan(90.0f));  // 1.9952
    EXPECT_NEAR(f.nearHalfHeight(), slope * 0.01f, 1e-6f);
    EXPECT_NEAR(f.nearHalfWidth(), slope * 0.01f, 1e-6f);
    EXPECT_NEAR(f.farHalfHeight(), slope * 100.0f, 1e-3f);
    // The aspect ratio stretches the width alone: 100 * 2 * slope gives the 200. The frustum is
    // fetched again here because the planes follow the camera lazily.
    camera.setPerspective(90.0f, 2.0f, 0.01f, 100.0f);
    EXPECT_NEAR(camera.frustum().farHalfWidth(), slope * 200.0f, 1e-3f);
}

TEST(Frustum, PlanesFaceInwards) {
    Camera camera = defaultCamera();
    const Frustum& f = camera.frustum();
    // Each outside point breaks exactly one plane. At z = -1 the distance from the camera is 1.75
    // and the half width about 3.49, so x = -10 fails Left while the other five planes still
    // accept it.
    struct Case {
        const char* name;
        glm::vec3 point;
        Frustum::Side failing;  // SideCount: inside every plane
    } cases[] = {
        {"straight ahead", {0, 0, -1}, Frustum::SideCount},
        {"just in front of the near plane", {0, 0, 0.73f}, Frustum::SideCount},
        {"between the camera and the near plane", {0, 0, 0.745f}, Frustum::Near},
        {"beyond the far plane", {0, 0, -100}, Frustum::Far},
        {"far to the left", {-10, 0, -1}, Frustum::Left},
        {"far to the right", {10, 0, -1}, Frustum::Right},
        {"far above", {0, 10, -1}, Frustum::Top},
        {"far below", {0, -10, -1}, Frustum::Bottom},
    };
    for (const auto& c : cases) {
        for (int side = 0; side < Frustum::SideCount; ++side) {
            const float distance = f.plane(static_cast<Frustum::Side>(side)).distance(c.point);
            // Comparing the two booleans checks both directions: the named plane must give a
            // negative distance and the others must not. SideCount is never reached by the loop,
            // so for inside points each plane has to accept.
            EXPECT_EQ(distance < 0.0f, side == c.failing) << c.name << ", plane " << side;
        }
    }
    // Near looks along negative z and Far along positive z, so the two normals point at each other
    // and the space between them is the positive side of both.
    EXPECT_NEAR(f.plane(Frustum::Near).normal().z, -1.0f, 1e-6f);
    EXPECT_NEAR(f.plane(Frustum::Far).normal().z, 1.0f, 1e-6f);
}

TEST(Frustum, BoxesStraddlingAPlanePassAndBoxesBehindOneFail) {
    Camera camera = defaultCamera();
    camera.setPosition(5.0f, 5.0f, 0.75f);
    // Fetched after the move, since setPosition() only marks the frustum as stale and the planes
    // are rebuilt when it is asked for.
    const Frustum& f = camera.frustum();
    struct Case {
        const char* name;
        glm::vec3 centre, size;
        bool visible;
    } cases[] = {
        {"in front", {5, 5, -2}, {1, 1, 1}, true},
        {"around the camera", {5, 5, 0}, {4, 4, 4}, true},
        {"straddling the left plane", {5 - 1.9952f * 2.75f, 5, -2}, {1, 1, 1}, true},
        {"wholly left", {-10, 5, -2}, {1, 1, 1}, false},
        {"wholly behind", {5, 5, 3}, {1, 1, 1}, false},
        {"wholly above", {5, 30, -2}, {1, 1, 1}, false},
    };
    // For the straddling case the distance at z = -2 is 2.75, which puts the left plane at x = 5 -
    // 5.487 = -0.487. The box is centred on the plane itself, so part of it is inside and it has
    // to pass.
    for (const auto& c : cases) {
        OctreeNode node(c.centre, c.size, 0, 2.0f);
        EXPECT_EQ(f.boxVisible(node), c.visible) << c.name;
    }
}

TEST(Frustum, RebuiltOnlyWhenTheCameraMoved) {
    Camera camera = defaultCamera();
    EXPECT_TRUE(camera.isFrustumStale());
    camera.frustum();
    // Taken after the first build, so the later checks count only what happens from here on.
    const uint64_t builds = camera.frustumBuilds();
    EXPECT_FALSE(camera.isFrustumStale());
    camera.frustum();
    EXPECT_EQ(camera.frustumBuilds(), builds);
    camera.setPosition(1, 1, 1);
    EXPECT_TRUE(camera.isFrustumStale());
    // The stored point is on the left edge of the near rectangle, not at its centre: 1 - 1.9952 *
    // 0.01 is about 0.98. This call to frustum() is also the one that does the rebuild counted
    // next.
    EXPECT_NEAR(camera.frustum().plane(Frustum::Near).point().x, 1.0f - 1.9952f * 0.01f, 1e-5f);
    EXPECT_EQ(camera.frustumBuilds(), builds + 1);
}

TEST(Octree, TheLevelExtentSplitsXyzThenXyThenXTwice) {
    // The last argument limits the splitting: an axis is divided only while the node's half size
    // on it is above 2.0. The root's half sizes 19.5, 7.8 and 3.9 all pass, giving eight children;
    // theirs are 9.8, 3.9 and 1.95, so z drops out and four follow.
    DrawableRegistry registry(LevelWidth, LevelHeight, LevelDepth, 2.0f);
    const OctreeNode& root = registry.root();
    // The level runs from z = 0 down to z = -7.8125, hence the negative centre.
    EXPECT_EQ(root.centre(), glm::vec3(19.53125f, 7.8125f, -3.90625f));
    EXPECT_EQ(root.halfSize(), glm::vec3(19.53125f, 7.8125f, 3.90625f));
    ASSERT_EQ(root.children().size(), 8u);
    // The child order is part of what is tested: the lower four come first, and index 0 is the
    // left, lower, front child. The descent below picks children by index and depends on it.
    const glm::vec3 signs[8] = {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1},
                                {-1, 1, -1}, {1, 1, -1}, {1, 1, 1},   {-1, 1, 1}};
    for (int i = 0; i < 8; ++i) {
        const OctreeNode& child = *root.children()[i];
        EXPECT_EQ(child.centre(), root.centre() + signs[i] * glm::vec3(9.765625f, 3.90625f, 1.953125f)) << i;
        EXPECT_EQ(child.halfSize(), glm::vec3(9.765625f, 3.90625f, 1.953125f));
    }
    const OctreeNode& level2 = *root.children()[0];
    ASSERT_EQ(level2.children().size(), 4u);
    // Index 2 is the right, upper child. z was not split, so its offset is 0.
    EXPECT_EQ(level2.children()[2]->centre(), level2.centre() + glm::vec3(4.8828125f, 1.953125f, 0));
    const OctreeNode& level3 = *level2.children()[0];
    ASSERT_EQ(level3.children().size(), 2u);
    EXPECT_EQ(level3.halfSize(), glm::vec3(4.8828125f, 1.953125f, 1.953125f));
    const OctreeNode& level4 = *level3.children()[1];
    ASSERT_EQ(level4.children().size(), 2u);
    EXPECT_EQ(level4.centre().x, level3.centre().x + 2.44140625f);
    // The half size in x is now 1.22, below the limit, so this node is a leaf.
    const OctreeNode& level5 = *level4.children()[0];
    EXPECT_EQ(level5.halfSize(), glm::vec3(1.220703125f, 1.953125f, 1.953125f));
    EXPECT_TRUE(level5.children().empty());
    // Each level multiplies the one above by 8, 4, 2 and 2, for 233 nodes in total.
    EXPECT_EQ(countNodes(root), 1 + 8 + 32 + 64 + 128);
}

TEST(Octree, ASplitInYOnly) {
    // The half sizes are 2, 8 and 1. A half size of exactly 2.0 does not exceed the limit, so x
    // stays whole and only y is divided.
    DrawableRegistry registry(4.0f, 16.0f, 2.0f, 2.0f);
    const OctreeNode& root = registry.root();
    ASSERT_EQ(root.children().size(), 2u);
    EXPECT_EQ(root.children()[0]->centre(), glm::vec3(2, 4, -1));
    EXPECT_EQ(root.children()[1]->centre(), glm::vec3(2, 12, -1));
    EXPECT_EQ(root.children()[0]->halfSize(), glm::vec3(2, 4, 1));
}

TEST_F(CullingTest, DrawablesRestInTheDeepestNodeThatHoldsThemWhole) {
    DrawableRegistry registry(LevelWidth, LevelHeight, LevelDepth, 2.0f);
    Stage stage(1, 1, 1);  // only names the entries
    // Touching a boundary counts as inside: 19.28125 + 0.25 ends exactly on 19.53125, so that box
    // still sinks to a leaf. The one at 19.4 ends at 19.65, fits neither half and stays in the
    // root.
    struct Case {
        const char* name;
        float x, y, z, w;
        glm::vec3 centre;  // of the node expected
    } cases[] = {
        {"small, near the origin", 1, 1, -0.5f, 0.25f, {1.220703125f, 1.953125f, -1.953125f}},
        {"right edge on the root's centre", 19.28125f, 1, -0.5f, 0.25f, {18.310546875f, 1.953125f, -1.953125f}},
        {"crossing the root's centre", 19.4f, 1, -0.5f, 0.25f, {19.53125f, 7.8125f, -3.90625f}},
        {"as wide as the level", 0, 1, -0.5f, LevelWidth, {19.53125f, 7.8125f, -3.90625f}},
        {"on the far face", 30, 10, -LevelDepth, 0.25f, {30.517578125f, 9.765625f, -5.859375f}},
    };
    for (const auto& c : cases) {
        auto d = box(c.x, c.y, c.z, c.w);
        OctreeNode* node = registry.add(d.get(), &stage);
        ASSERT_NE(node, nullptr) << c.name;
        EXPECT_EQ(node->centre(), c.centre) << c.name;
        EXPECT_EQ(d->octreeNode(&stage), node) << c.name;
        EXPECT_TRUE(node->drawables().count(d.get())) << c.name;
        // The link exists on both sides: the node lists the drawable and the drawable keeps its
        // node per stage. Both are taken down before the next case, and the node can still be read
        // because the tree itself stays.
        registry.remove(d.get(), &stage);
        d->removeOctreeNode(&stage);
        EXPECT_FALSE(node->drawables().count(d.get())) << c.name;
    }
}

TEST_F(CullingTest, ADrawableAddedOutsideIsPlacedOnceItMovesIn) {
    Stage stage(LevelWidth, LevelHeight, LevelDepth);
    Camera camera(5.0f, 5.0f, 0.75f, 90.0f, 1.0f, 0.01f, 100.0f);
    // x = -1 is left of the level, which starts at 0, so no node can hold the box.
    auto d = box(-1.0f, 5.0f, -1.0f);
    stage.add3D(d.get());
    stage.update(&camera);
    EXPECT_TRUE(stage.registry().isOutside(d.get()));
    EXPECT_TRUE(stage.visibleDrawables().empty());
    d->setX(5.0f);
    // setX() only queues the move; the drawable gets its node during this update, which then finds
    // it in view straight ahead of the camera.
    stage.update(&camera);
    EXPECT_FALSE(stage.registry().isOutside(d.get()));
    EXPECT_NE(d->octreeNode(&stage), nullptr);
    ASSERT_EQ(stage.visibleDrawables().size(), 1u);
    d->setX(-5.0f);  // and out again
    stage.update(&camera);
    EXPECT_TRUE(stage.registry().isOutside(d.get()));
    EXPECT_TRUE(stage.visibleDrawables().empty());
    stage.remove3D(d.get());
    // Removal has to clear the record of outside drawables too, since this one has no node to be
    // taken from.
    EXPECT_FALSE(stage.registry().isOutside(d.get()));
    EXPECT_FALSE(d->isOnStage(&stage));
}

TEST_F(CullingTest, MovesSinkWithinTheOldNodeOrClimbBackToTheRoot) {
    Stage stage(LevelWidth, LevelHeight, LevelDepth);
    auto d = box(19.4f, 1.0f, -0.5f);
    stage.add3D(d.get());
    // Without a camera the update still settles queued moves, which is all this test needs.
    stage.update(nullptr);
    const OctreeNode* root = &stage.registry().root();
    EXPECT_EQ(d->octreeNode(&stage), root);
    d->moveX(-18.4f);  // now wholly in the first leaf
    stage.update(nullptr);
    EXPECT_EQ(d->octreeNode(&stage)->centre(), glm::vec3(1.220703125f, 1.953125f, -1.953125f));
    EXPECT_FALSE(root->drawables().count(d.get()));
    // From x = 1 to x = 31, far outside the old leaf. The search has to start again from higher up
    // and ends in the leaf spanning 29.30 to 31.74.
    d->moveX(30.0f);
    stage.update(nullptr);
    EXPECT_EQ(d->octreeNode(&stage)->centre().x, 30.517578125f);
}

TEST_F(CullingTest, AddingTwiceChangesNothing) {
    Stage stage(LevelWidth, LevelHeight, LevelDepth);
    auto d = box(1, 1, -0.5f);
    stage.add3D(d.get());
    OctreeNode* node = d->octreeNode(&stage);
    d->setX(30.0f);  // queued with the old node
    // The queued move still refers to the old node. If this second add placed the drawable anew,
    // the update would clear the wrong node and the old one would go on listing it.
    stage.add3D(d.get());
    EXPECT_EQ(d->octreeNode(&stage), node);
    stage.update(nullptr);
    EXPECT_FALSE(node->drawables().count(d.get()));
    stage.remove3D(d.get());
    // A further update after the removal shows that no leftover queue entry puts the drawable
    // back.
    stage.update(nullptr);
    // Held nowhere any more: no node may still list it.
    std::function<bool(const OctreeNode&)> holds = [&](const OctreeNode& n) {
        // The lambda can call itself because it captures the std::function that holds it by
        // reference.
        if (n.drawables().count(d.get())) return true;
        for (const auto& child : n.children()) {
            if (holds(*child)) return true;
        }
        return false;
    };
    EXPECT_FALSE(holds(stage.registry().root()));
}

TEST_F(CullingTest, AMoveIsQueuedOnEveryStageThatHoldsTheDrawable) {
    Stage a(LevelWidth, LevelHeight, LevelDepth);
    Stage b(LevelWidth, LevelHeight, LevelDepth);
    auto held = box(1, 1, -0.5f);
    auto loose = box(2, 1, -0.5f);
    a.add3D(held.get());
    b.add3D(held.get());
    // Both updates empty the queues, so anything pending afterwards comes from the moves below.
    a.update(nullptr);
    b.update(nullptr);
    EXPECT_FALSE(a.registry().isPending(held.get()));
    held->moveY(1.0f);
    // This drawable is on no stage, so its move has no queue to reach.
    loose->moveY(1.0f);
    EXPECT_TRUE(a.registry().isPending(held.get()));
    EXPECT_TRUE(b.registry().isPending(held.get()));
    EXPECT_FALSE(a.registry().isPending(loose.get()));
    a.remove3D(held.get());
    b.remove3D(held.get());
}

TEST_F(CullingTest, ARejectedNodeHidesItsSubtree) {
    Stage stage(LevelWidth, LevelHeight, LevelDepth);
    // At the level's far face the view is about 17.1 wide to each side, reaching x = 22.1. The
    // leaf of the box at x = 35 begins at 34.18, so it is out of view at every depth.
    Camera camera(5.0f, 5.0f, 0.75f, 90.0f, 1.0f, 0.01f, 100.0f);
    auto nearCamera = box(5, 5, -1);
    auto farRight = box(35, 5, -1);
    stage.add3D(nearCamera.get());
    stage.add3D(farRight.get());
    stage.update(&camera);
    ASSERT_EQ(stage.visibleDrawables().size(), 1u);
    EXPECT_EQ(stage.visibleDrawables()[0], nearCamera.get());
    const auto& nodes = stage.registry().visibleNodes();
    EXPECT_EQ(std::count(nodes.begin(), nodes.end(), farRight->octreeNode(&stage)), 0);
    // No drawable moves here, so the camera's move alone has to bring about a new visible set.
    camera.setPosition(35.0f, 5.0f, 0.75f);
    stage.update(&camera);
    ASSERT_EQ(stage.visibleDrawables().size(), 1u);
    EXPECT_EQ(stage.visibleDrawables()[0], farRight.get());
    stage.remove3D(nearCamera.get());
    stage.remove3D(farRight.get());
}

TEST_F(CullingTest, NothingMovedAndTheCameraStillKeepsTheVisibleSet) {
    DrawableRegistry registry(LevelWidth, LevelHeight, LevelDepth, 2.0f);
    Stage stage(1, 1, 1);
    auto d = box(1, 1, -0.5f);
    registry.add(d.get(), &stage);
    // The first update after an add reports a change. With nothing moved since, the second must
    // report none.
    EXPECT_TRUE(registry.update());
    EXPECT_FALSE(registry.update());
    registry.remove(d.get(), &stage);
}
