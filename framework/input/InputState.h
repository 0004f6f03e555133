#pragma once
// The client's keyboard and mouse. A key or button is either "pressed" (true
// in the one tick it went down, once per physical press) or "down" (the
// window system's current state). Typed characters last one tick.

#include <bitset>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/ext/vector_double2.hpp>

struct GLFWwindow;

namespace Kestrum {

class Camera;

class InputState {
public:
    // GLFW 3 key codes run up to GLFW_KEY_LAST (348).
    static constexpr int KeyCount = 349;

    void attachWindow(GLFWwindow* window) { window_ = window; }

    // Window callbacks. Codes outside the tables (GLFW's -1 for an unknown
    // key) are ignored, and so are key repeats: a held key fires once.
    void onKey(int key, int action);
    void onMouseButton(int button, int action);
    // A typed character: kept as one byte when it is Latin-1 (at most 255),
    // dropped otherwise.
    void onChar(unsigned codePoint);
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
    // Where that ray meets the plane at depth z.
    glm::vec2 mouseOnPlane(float z) const;

    // The same without a window: the ray through pixel (x, y), y counted
    // from the bottom, of a width × height window, and where a ray from the
    // camera meets the plane at depth z.
    static glm::vec3 rayThrough(Camera& camera, float x, float y, float width, float height);
    static glm::vec2 pointOnPlane(const Camera& camera, const glm::vec3& ray, float z);
    // A cursor position as GLFW reports it (y from the top) counted from the
    // bottom edge instead.
    static glm::dvec2 fromBottom(glm::dvec2 cursor, int windowHeight);

private:
    static bool validKey(int key) { return key >= 0 && key < KeyCount; }
    glm::dvec2 cursor() const;

    GLFWwindow* window_ = nullptr;
    std::string typedText_;
    std::bitset<2> mousePressed_;
    std::bitset<2> mouseArmed_ = std::bitset<2>().set();
    std::bitset<KeyCount> keysPressed_;
    std::bitset<KeyCount> keysArmed_ = std::bitset<KeyCount>().set();
};

}  // namespace Kestrum
