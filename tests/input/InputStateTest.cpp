// The input state driven through its callbacks, as the window would drive
// it, one tick at a time; and the mouse ray for a known camera.

#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <string>
#include <vector>

#include "input/InputState.h"
#include "render/Camera.h"

using Kestrum::Camera;
using Kestrum::InputState;

TEST(InputState, AHeldKeyIsPressedInItsFirstTickOnly) {
    InputState input;
    for (int tick = 0; tick < 10; ++tick) {
        input.newTick();
        // GLFW repeats a held key; a repeat is not a new press.
        input.onKey(GLFW_KEY_A, tick == 0 ? GLFW_PRESS : GLFW_REPEAT);
        EXPECT_EQ(input.wasKeyPressed(GLFW_KEY_A), tick == 0) << "tick " << tick;
    }
    input.newTick();
    input.onKey(GLFW_KEY_A, GLFW_RELEASE);
    EXPECT_FALSE(input.wasKeyPressed(GLFW_KEY_A));
    input.newTick();
    input.onKey(GLFW_KEY_A, GLFW_PRESS);
    EXPECT_TRUE(input.wasKeyPressed(GLFW_KEY_A)) << "released, it fires again";
}

TEST(InputState, EventsWithinOneTick) {
    struct Case {
        const char* name;
        std::vector<int> actions;
        bool pressedNow, pressedNext;
    } cases[] = {
        {"pressed, released, pressed counts once", {GLFW_PRESS, GLFW_RELEASE, GLFW_PRESS}, true, false},
        {"down and up within the tick still counts", {GLFW_PRESS, GLFW_RELEASE}, true, false},
        {"a release alone is no press", {GLFW_RELEASE}, false, false},
        {"repeats alone are no press", {GLFW_REPEAT, GLFW_REPEAT}, false, false},
    };
    for (const auto& c : cases) {
        InputState input;
        input.newTick();
        for (int action : c.actions) {
            input.onKey(GLFW_KEY_ENTER, action);
        }
        EXPECT_EQ(input.wasKeyPressed(GLFW_KEY_ENTER), c.pressedNow) << c.name;
        input.newTick();
        EXPECT_EQ(input.wasKeyPressed(GLFW_KEY_ENTER), c.pressedNext) << c.name;
    }
}

TEST(InputState, KeyCodesOutsideTheTableAreIgnored) {
    InputState input;
    input.newTick();
    for (int key : {GLFW_KEY_UNKNOWN, -1000, InputState::KeyCount, 100000}) {
        input.onKey(key, GLFW_PRESS);
        EXPECT_FALSE(input.wasKeyPressed(key)) << key;
    }
    input.onKey(GLFW_KEY_LAST, GLFW_PRESS);
    input.onKey(GLFW_KEY_SPACE, GLFW_PRESS);
    EXPECT_TRUE(input.wasKeyPressed(GLFW_KEY_LAST));
    EXPECT_TRUE(input.wasKeyPressed(GLFW_KEY_SPACE));
    EXPECT_FALSE(input.isKeyDown(GLFW_KEY_SPACE)) << "no window: nothing is held";
}

TEST(InputState, TheLeftButtonIsBitZeroAndEveryOtherBitOne) {
    struct Case {
        int button;
        bool left, other;
    } cases[] = {
        {GLFW_MOUSE_BUTTON_LEFT, true, false},  {GLFW_MOUSE_BUTTON_RIGHT, false, true},
        {GLFW_MOUSE_BUTTON_MIDDLE, false, true}, {GLFW_MOUSE_BUTTON_LAST, false, true},
        {GLFW_MOUSE_BUTTON_LAST + 1, false, false}, {-1, false, false},
    };
    for (const auto& c : cases) {
        InputState input;
        input.newTick();
        input.onMouseButton(c.button, GLFW_PRESS);
        EXPECT_EQ(input.wasLeftMousePressed(), c.left) << c.button;
        EXPECT_EQ(input.wasOtherMousePressed(), c.other) << c.button;
    }
    // Right then middle, both held: the second finds bit 1 disarmed.
    InputState input;
    input.newTick();
    input.onMouseButton(GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS);
    input.newTick();
    input.onMouseButton(GLFW_MOUSE_BUTTON_MIDDLE, GLFW_PRESS);
    EXPECT_FALSE(input.wasOtherMousePressed());
}

TEST(InputState, TypedTextLastsOneTickAndKeepsLatin1Only) {
    InputState input;
    input.newTick();
    input.onChar('a');
    input.onChar(0xE9);    // é stays one byte
    input.onChar(0x20AC);  // € is dropped
    input.onChar(0x1F600);
    input.onChar(256);
    input.onChar('b');
    EXPECT_EQ(input.typedText(), std::string("a\xE9" "b"));
    input.newTick();
    EXPECT_EQ(input.typedText(), "");
}

TEST(InputState, TheBottomLeftPixelIsRowOneCountedFromTheBottom) {
    const glm::dvec2 at = InputState::fromBottom(glm::dvec2(0, 699), 700);
    EXPECT_EQ(at.x, 0.0);
    EXPECT_EQ(at.y, 1.0);
}

// The projection maps a point at distance d to clip w = 2fn / (f - n) d, so
// the view's half height at distance d is 2.0202 T d (T = tan(fov / 2)).
TEST(InputState, MouseOnPlaneForAKnownCamera) {
    const float halfAt1 = 200.0f / 99.0f;  // 2fn / (f - n) with n = 1, f = 100
    struct Case {
        float x, y, width, height;
        glm::vec2 expected;
    } cases[] = {
        {350, 350, 700, 700, {10, 5}},
        {700, 350, 700, 700, {10 + halfAt1 * 1.75f, 5}},
        {350, 700, 700, 700, {10, 5 + halfAt1 * 1.75f}},
        {0, 0, 700, 700, {10 - halfAt1 * 1.75f, 5 - halfAt1 * 1.75f}},
        {525, 175, 700, 700, {10 + halfAt1 * 0.875f, 5 - halfAt1 * 0.875f}},
        // Twice as wide: twice the half width.
        {1400, 350, 1400, 700, {10 + 2 * halfAt1 * 1.75f, 5}},
    };
    for (const auto& c : cases) {
        Camera camera(10.0f, 5.0f, 0.75f, 90.0f, c.width / c.height, 0.01f, 100.0f);
        // With this projection the far plane (depth 1) lies behind the eye, so
        // the ray may point backwards; the plane is met on its line anyway.
        const glm::vec3 ray = InputState::rayThrough(camera, c.x, c.y, c.width, c.height);
        const glm::vec2 p = InputState::pointOnPlane(camera, ray, -1.0f);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.x << ", " << c.y;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << c.x << ", " << c.y;
    }
}
