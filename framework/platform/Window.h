#pragma once
// The one adapter over GLFW 3: it gives the application object the window
// behaviour it was designed around (open with a 1.3 retry, a close request
// that keeps the window, the size reported once at registration, events
// only when polled). Only input and the clipboard call GLFW besides this.

#include <string>

struct GLFWwindow;

namespace Kestrum {

class Window {
public:
    struct Callbacks {
        void (*size)(int width, int height) = nullptr;
        void (*close)() = nullptr;
        void (*key)(int key, int action) = nullptr;
        void (*mouseButton)(int button, int action) = nullptr;
        void (*character)(unsigned codePoint) = nullptr;
    };

    static bool initLibrary();
    static void terminateLibrary();

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Asks for OpenGL 2.0 with 4 samples; when that fails, once more for 1.3.
    bool open(int width, int height, bool fullscreen, bool resizable);
    int contextMajorVersion() const;

    void setTitle(const std::string& title);
    void setSwapInterval(int interval);
    void showCursor();
    void setSize(int width, int height);

    // Registers size, close, key, mouse button and character in that order
    // and reports the current size once, as soon as the size callback is in.
    void registerCallbacks(const Callbacks& callbacks);

    void pollEvents();
    void swapBuffers();

    GLFWwindow* handle() const { return window_; }

private:
    static void onSize(GLFWwindow* window, int width, int height);
    static void onClose(GLFWwindow* window);
    static void onKey(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void onMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void onChar(GLFWwindow* window, unsigned codePoint);
    static const Callbacks& callbacksOf(GLFWwindow* window);

    GLFWwindow* window_ = nullptr;
    Callbacks callbacks_;
};

}  // namespace Kestrum
