/*
 * Collects window events into per-tick state and converts the cursor position into world space.
 * newTick() empties the pressed bits and the text, then polls, during which the callbacks refill
 * them through press(). The "down" queries bypass that state and ask GLFW directly, so they are
 * false without a window. For picking, the cursor becomes a ray through the camera, which is then
 * cut with a plane of constant z.
 */
#include "input/InputState.h"

#include <GLFW/glfw3.h>

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "core/Game.h"
#include "render/Camera.h"

namespace Kestrum {

static_assert(InputState::KeyCount == GLFW_KEY_LAST + 1, "one bit per GLFW key code");

namespace {

template <size_t N>
void press(std::bitset<N>& pressed, std::bitset<N>& armed, size_t bit, int action) {
    if (action == GLFW_PRESS) {
        // A press counts only when the bit is armed, and it disarms it; a release arms it again.
        // Clearing the tick leaves the armed bits alone, so a held key does not fire twice.
        if (armed.test(bit)) {
            pressed.set(bit);
            armed.reset(bit);
        }
    } else {
        armed.set(bit);
    }
}

}  // namespace

void InputState::onKey(int key, int action) {
    // A repeat is neither a new press nor a release: it must not re-arm.
    if (!validKey(key) || action == GLFW_REPEAT) {
        return;
    }
    press(keysPressed_, keysArmed_, static_cast<size_t>(key), action);
}

void InputState::onMouseButton(int button, int action) {
    if (button < 0 || button > GLFW_MOUSE_BUTTON_LAST) {
        return;
    }
    // All buttons but the left share bit 1, so a middle press while the right button is held is
    // not a new press.
    press(mousePressed_, mouseArmed_, button == GLFW_MOUSE_BUTTON_LEFT ? 0 : 1, action);
}

void InputState::onChar(unsigned codePoint) {
    if (codePoint <= 255) {
        appendChar(static_cast<char>(codePoint));
    }
}

void InputState::appendChar(char character) {
    typedText_.push_back(character);
}

void InputState::clearTick() {
    keysPressed_.reset();
    mousePressed_.reset();
    typedText_.clear();
}

void InputState::newTick() {
    clearTick();
    if (window_) {
        glfwPollEvents();
    }
}

bool InputState::wasKeyPressed(int key) const {
    return validKey(key) && keysPressed_.test(static_cast<size_t>(key));
}

bool InputState::isKeyDown(int key) const {
    // glfwGetKey() accepts codes from GLFW_KEY_SPACE upwards and raises an error for lower ones,
    // so those are answered here.
    return window_ && validKey(key) && key >= GLFW_KEY_SPACE && glfwGetKey(window_, key) == GLFW_PRESS;
}

bool InputState::isLeftMouseDown() const {
    return window_ && glfwGetMouseButton(window_, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS;
}

bool InputState::isRightMouseDown() const {
    return window_ && glfwGetMouseButton(window_, GLFW_MOUSE_BUTTON_RIGHT) == GLFW_PRESS;
}

glm::dvec2 InputState::cursor() const {
    glm::dvec2 at(0.0);
    if (window_) {
        glfwGetCursorPos(window_, &at.x, &at.y);
    }
    return at;
}

glm::dvec2 InputState::fromBottom(glm::dvec2 cursor, int windowHeight) {
    // In a window 700 high, a cursor 10 below the top edge gives 690.
    return glm::dvec2(cursor.x, static_cast<double>(windowHeight) - cursor.y);
}

double InputState::mouseX() const {
    return cursor().x;
}

double InputState::mouseY() const {
    return window_ ? fromBottom(cursor(), Game::windowHeight()).y : 0.0;
}

glm::vec3 InputState::rayThrough(Camera& camera, float x, float y, float width, float height) {
    // Undoes projection and view together, taking normalised device coordinates back to the world.
    // Pixel (350, 350) of a 700 by 700 window becomes (0, 0), the centre.
    const glm::mat4 inverse = glm::inverse(camera.projection() * camera.cameraModel());
    const float nx = 2.0f * x / width - 1.0f;
    const float ny = 2.0f * y / height - 1.0f;
    glm::vec4 far = inverse * glm::vec4(nx, ny, 1.0f, 1.0f);
    glm::vec4 near = inverse * glm::vec4(nx, ny, -1.0f, 1.0f);
    // The inverse of a perspective projection leaves w different from 1; without this division the
    // points would not be world positions.
    far /= far.w;
    near /= near.w;
    return glm::vec3(far - near);
}

glm::vec2 InputState::pointOnPlane(const Camera& camera, const glm::vec3& ray, float z) {
    // Steps along the ray until z is reached: from camera z 0.75 to plane 0 with ray.z -100, t is
    // 0.0075. The ray must not be parallel to the plane, as ray.z is the divisor.
    const float t = (z - camera.z()) / ray.z;
    return glm::vec2(camera.x() + ray.x * t, camera.y() + ray.y * t);
}

glm::vec3 InputState::mouseRay() const {
    Camera* camera = Game::camera();
    if (!camera) {
        // Without a camera the ray points straight along negative z, which keeps ray.z non-zero.
        return glm::vec3(0.0f, 0.0f, -1.0f);
    }
    return rayThrough(*camera, static_cast<float>(mouseX()), static_cast<float>(mouseY()),
                      static_cast<float>(Game::windowWidth()), static_cast<float>(Game::windowHeight()));
}

glm::vec2 InputState::mouseOnPlane(float z) const {
    const Camera* camera = Game::camera();
    if (!camera) {
        return glm::vec2(0.0f);
    }
    return pointOnPlane(*camera, mouseRay(), z);
}

}  // namespace Kestrum
