// The two projections, the matrix stack and the camera's cached matrices.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "render/Camera.h"
#include "render/MatrixStack.h"
#include "render/Projection.h"

using namespace Kestrum;

namespace {

// Reads the matrix as sixteen floats in column order, so 11 is column 2, row 3, and 14 is column
// 3, row 2.
float entry(const glm::mat4& m, int k) {
    return m[k / 4][k % 4];
}

glm::mat4 translation(float x) {
    return glm::translate(glm::mat4(1.0f), glm::vec3(x, 0, 0));
}

}  // namespace

TEST(Projection, PerspectiveKeepsItsSwappedEntries) {
    glm::mat4 m;
    // Here 90 is in degrees: the cotangent of 45 is 1, which gives entries 0 and 5. The depth
    // values are -101 / 99 = -1.020202 and -200 / 99 = -2.020202, the latter at 11 with the -1 at
    // 14.
    perspective(m, 90.0f, 1.0f, 1.0f, 100.0f);
    struct Case {
        int k;
        float value;
    } cases[] = {{0, 1.0f}, {5, 1.0f}, {10, -1.020202f}, {11, -2.020202f}, {14, -1.0f}, {15, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(entry(m, c.k), c.value, 1e-5f) << "[" << c.k << "]";
    }
    for (int k : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13}) {
        EXPECT_EQ(entry(m, k), 0.0f) << "[" << k << "]";
    }
    // Doubling the aspect ratio halves the x factor.
    perspective(m, 90.0f, 2.0f, 1.0f, 100.0f);
    EXPECT_NEAR(entry(m, 0), 0.5f, 1e-6f);
}

TEST(Projection, OrthoMapsTheWindowToClipSpace) {
    glm::mat4 m;
    ortho(m, 700, 700);
    EXPECT_FLOAT_EQ(entry(m, 0), 2.0f / 700.0f);
    EXPECT_FLOAT_EQ(entry(m, 5), 2.0f / 700.0f);
    // Pixels run from -1 to 1 on both axes: 175 * 2 / 700 - 1 = -0.5. Depth is turned round, so z
    // = 0 lands at 1 and z = 1 at -1.
    struct Case {
        glm::vec4 pixel;
        glm::vec3 clip;
    } cases[] = {{{700, 700, 0, 1}, {1, 1, 1}}, {{0, 0, 0, 1}, {-1, -1, 1}}, {{350, 175, 1, 1}, {0, -0.5f, -1}}};
    for (const auto& c : cases) {
        const glm::vec4 clip = m * c.pixel;
        EXPECT_NEAR(clip.x, c.clip.x, 1e-6f);
        EXPECT_NEAR(clip.y, c.clip.y, 1e-6f);
        EXPECT_NEAR(clip.z, c.clip.z, 1e-6f);
        EXPECT_EQ(clip.w, 1.0f);
    }
}

TEST(Projection, DotProduct) {
    EXPECT_EQ(dot({1, 2, 3}, {4, -5, 6}), 12.0f);
}

TEST(MatrixStack, HoldsAtMostFive) {
    MatrixStack stack;
    for (int i = 1; i <= 5; ++i) {
        stack.pushMultiply(translation(1.0f));
        EXPECT_EQ(stack.count(), static_cast<uint32_t>(i));
    }
    // The five translations add up, which shows that each push multiplies onto the current matrix.
    EXPECT_EQ(stack.current()[3][0], 5.0f);
    stack.pushMultiply(translation(100.0f));  // full: not applied
    EXPECT_EQ(stack.count(), 5u);
    EXPECT_EQ(stack.current()[3][0], 5.0f);
    // An ignored push leaves nothing to undo, so a pop meant to match it takes off the fifth
    // matrix instead.
    stack.pop();
    EXPECT_EQ(stack.count(), 4u);
    EXPECT_EQ(stack.current()[3][0], 4.0f);
}

TEST(MatrixStack, PopsDownToTheIdentityAndNoFurther) {
    MatrixStack stack;
    // Popping an empty stack must neither wrap the unsigned count nor disturb the identity.
    stack.pop();
    EXPECT_EQ(stack.count(), 0u);
    EXPECT_EQ(stack.current(), glm::mat4(1.0f));
    stack.pushMultiply(translation(2.0f));
    stack.pushMultiply(translation(3.0f));
    stack.pop();
    EXPECT_EQ(stack.current()[3][0], 2.0f);
    stack.pop();
    EXPECT_EQ(stack.current(), glm::mat4(1.0f));
    stack.pushMultiply(translation(2.0f));
    stack.reset();
    EXPECT_EQ(stack.count(), 0u);
    EXPECT_EQ(stack.current(), glm::mat4(1.0f));
}

TEST(Camera, ViewProjectionIsProjectionTimesLookAtAndBuiltOncePerMove) {
    Camera camera(0.0f, 0.0f, 0.75f, 90.0f, 1.0f, 0.01f, 100.0f);
    camera.setPosition(1.0f, 2.0f, 0.5f);
    camera.setPosition(3.0f, 4.0f, 0.25f);
    // Two moves and still no build: the work waits until the matrix is read.
    EXPECT_EQ(camera.viewProjectionBuilds(), 0u);
    // The camera looks one unit ahead along negative z, from 0.25 to -0.75.
    const glm::mat4 expected =
        camera.projection() * glm::lookAt(glm::vec3(3, 4, 0.25f), glm::vec3(3, 4, -0.75f), glm::vec3(0, 1, 0));
    EXPECT_EQ(camera.viewProjection(), expected);
    // This second read must come from the cache, keeping the count at 1.
    camera.viewProjection();
    EXPECT_EQ(camera.viewProjectionBuilds(), 1u);
}

TEST(Camera, ProjectionTakesNearOneWhateverIsGiven) {
    Camera camera(0.0f, 0.0f, 0.75f, 90.0f, 1.0f, 0.01f, 100.0f);
    glm::mat4 expected;
    // The near distance of 0.01 given to the camera is replaced by 1 in the projection, whereas
    // the frustum planes use it as given.
    perspective(expected, 90.0f, 1.0f, 1.0f, 100.0f);
    EXPECT_EQ(camera.projection(), expected);
    camera.setPerspective(90.0f, 0.5f, 0.01f, 100.0f);
    perspective(expected, 90.0f, 0.5f, 1.0f, 100.0f);
    EXPECT_EQ(camera.projection(), expected);
}

TEST(Camera, ModelMatrixIsTheTranslationToItsPosition) {
    Camera camera(1.0f, 2.0f, 3.0f, 90.0f, 1.0f, 0.01f, 100.0f);
    EXPECT_EQ(camera.cameraModel(), glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3)));
}
