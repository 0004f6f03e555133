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
    if (!validKey(key)) {
        return;
    }
    press(keysPressed_, keysArmed_, static_cast<size_t>(key), action);
}

void InputState::onMouseButton(int button, int action) {
    if (button < 0) {
        return;
    }
    press(mousePressed_, mouseArmed_, button == 0 ? 0 : 1, action);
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
    return window_ && validKey(key) && key >= GLFW_KEY_SPACE && glfwGetKey(window_, key) == GLFW_PRESS;
}

bool InputState::isLeftMouseDown() const {
    return window_ && glfwGetMouseButton(window_, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS;
}

bool InputState::isRightMouseDown() const {
    return window_ && glfwGetMouseButton(window_, GLFW_MOUSE_BUTTON_RIGHT) == GLFW_PRESS;
}

double InputState::mouseX() const {
    double x = 0.0;
    double y = 0.0;
    if (window_) {
        glfwGetCursorPos(window_, &x, &y);
    }
    return x;
}

double InputState::mouseY() const {
    double x = 0.0;
    double y = 0.0;
    if (window_) {
        glfwGetCursorPos(window_, &x, &y);
    }
    return Game::windowHeight() - y;
}

glm::vec3 InputState::mouseRay() const {
    Camera* camera = Game::camera();
    if (!camera) {
        return glm::vec3(0.0f, 0.0f, -1.0f);
    }
    const glm::mat4 inverse = glm::inverse(camera->projection() * camera->cameraModel());
    const float w = static_cast<float>(Game::windowWidth());
    const float h = static_cast<float>(Game::windowHeight());
    const float nx = 2.0f * static_cast<float>(mouseX()) / w - 1.0f;
    const float ny = 2.0f * static_cast<float>(mouseY()) / h - 1.0f;
    glm::vec4 a = inverse * glm::vec4(nx, ny, 1.0f, 1.0f);
    glm::vec4 b = inverse * glm::vec4(nx, ny, -1.0f, 1.0f);
    a /= a.w;
    b /= b.w;
    return glm::vec3(a - b);
}

glm::vec2 InputState::mouseOnPlane(float z) const {
    Camera* camera = Game::camera();
    if (!camera) {
        return glm::vec2(0.0f);
    }
    const glm::vec3 r = mouseRay();
    const float t = (z - camera->z()) / r.z;
    return glm::vec2(camera->x() + r.x * t, camera->y() + r.y * t);
}

}  // namespace Kestrum
