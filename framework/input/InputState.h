#pragma once
// The client's keyboard and mouse. A key or button is either "pressed" (true
// in the one tick it went down, once per physical press) or "down" (the
// window system's current state). Typed characters last one tick.

#include <bitset>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

struct GLFWwindow;

namespace Kestrum {

class InputState {
public:
    // GLFW 3 key codes run up to GLFW_KEY_LAST (348).
    static constexpr int KeyCount = 349;

    void attachWindow(GLFWwindow* window) { window_ = window; }

    void onKey(int key, int action);
    void onMouseButton(int button, int action);
    void appendChar(char character);

    // Clears the per-tick state, then polls the window's events, whose
    // callbacks fill what this tick reads.
    void newTick();
    void clearTick();

    bool wasKeyPressed(int key) const;
    bool wasLeftMousePressed() const { return mousePressed_.test(0); }
    bool wasOtherMousePressed() const { return mousePressed_.test(1); }
    bool isKeyDown(int key) const;
    bool isLeftMouseDown() const;
    bool isRightMouseDown() const;

    double mouseX() const;
    // Counted from the bottom edge, like the 2D pass.
    double mouseY() const;

    std::string typedText() const { return typedText_; }

    // Far point minus near point of the ray under the cursor; not normalised.
    glm::vec3 mouseRay() const;
    glm::vec2 mouseOnPlane(float z) const;

private:
    static bool validKey(int key) { return key >= 0 && key < KeyCount; }

    GLFWwindow* window_ = nullptr;
    std::string typedText_;
    std::bitset<2> mousePressed_;
    std::bitset<2> mouseArmed_ = std::bitset<2>().set();
    std::bitset<KeyCount> keysPressed_;
    std::bitset<KeyCount> keysArmed_ = std::bitset<KeyCount>().set();
};

}  // namespace Kestrum
