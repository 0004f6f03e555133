/*
 * Wraps one GLFW window and turns GLFW's C callbacks into calls of the function pointers the owner
 * hands over. The library must be initialised first, then open() creates the window and its
 * context, and registerCallbacks() hooks up the events. From then on pollEvents() makes GLFW call
 * the static handlers, which find their Window through the user pointer and skip an event whose
 * pointer is null.
 */
#include "platform/Window.h"

#include <GLFW/glfw3.h>

namespace Kestrum {

bool Window::initLibrary() {
    return glfwInit() == GLFW_TRUE;
}

void Window::terminateLibrary() {
    glfwTerminate();
}

Window::~Window() {
    if (window_) {
        glfwDestroyWindow(window_);
    }
}

namespace {

// Shared by both attempts in open(), as each resets the hints first. The bit depths are wishes:
// GLFW takes the closest format it finds.
void colourHints(bool resizable) {
    glfwWindowHint(GLFW_RESIZABLE, resizable ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_RED_BITS, 4);
    glfwWindowHint(GLFW_GREEN_BITS, 4);
    glfwWindowHint(GLFW_BLUE_BITS, 4);
    glfwWindowHint(GLFW_ALPHA_BITS, 4);
    glfwWindowHint(GLFW_DEPTH_BITS, 8);
    glfwWindowHint(GLFW_STENCIL_BITS, 1);
}

}  // namespace

bool Window::open(int width, int height, bool fullscreen, bool resizable) {
    // A null monitor makes GLFW create an ordinary window instead of a full-screen one.
    GLFWmonitor* monitor = fullscreen ? glfwGetPrimaryMonitor() : nullptr;

    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_SAMPLES, 4);
    colourHints(resizable);
    window_ = glfwCreateWindow(width, height, "", monitor, nullptr);

    if (!window_) {
        // Hints persist in GLFW 3: start clean so the retry asks only for
        // 1.3, without the sample count.
        glfwDefaultWindowHints();
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 1);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
        colourHints(resizable);
        window_ = glfwCreateWindow(width, height, "", monitor, nullptr);
    }
    if (!window_) {
        return false;
    }
    // Must be set before registerCallbacks(), whose direct onSize call already reads it.
    glfwSetWindowUserPointer(window_, this);
    // setSwapInterval() acts on the calling thread's current context, so it works only after this.
    glfwMakeContextCurrent(window_);
    return true;
}

// 0 without a window. The context may be newer than the version asked for, so this reads what was
// actually created.
int Window::contextMajorVersion() const {
    return window_ ? glfwGetWindowAttrib(window_, GLFW_CONTEXT_VERSION_MAJOR) : 0;
}

void Window::setTitle(const std::string& title) {
    glfwSetWindowTitle(window_, title.c_str());
}

void Window::setSwapInterval(int interval) {
    glfwSwapInterval(interval);
}

void Window::showCursor() {
    glfwSetInputMode(window_, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
}

void Window::setSize(int width, int height) {
    glfwSetWindowSize(window_, width, height);
}

void Window::registerCallbacks(const Callbacks& callbacks) {
    // Stored before any handler is hooked up, because the handlers read this copy.
    callbacks_ = callbacks;
    glfwSetWindowSizeCallback(window_, &Window::onSize);
    int width = 0;
    int height = 0;
    glfwGetWindowSize(window_, &width, &height);
    // GLFW reports size changes only, so the opening size has to be passed on by hand.
    onSize(window_, width, height);
    glfwSetWindowCloseCallback(window_, &Window::onClose);
    glfwSetKeyCallback(window_, &Window::onKey);
    glfwSetMouseButtonCallback(window_, &Window::onMouseButton);
    glfwSetCharCallback(window_, &Window::onChar);
}

void Window::pollEvents() {
    glfwPollEvents();
}

void Window::swapBuffers() {
    glfwSwapBuffers(window_);
}

const Window::Callbacks& Window::callbacksOf(GLFWwindow* window) {
    return static_cast<Window*>(glfwGetWindowUserPointer(window))->callbacks_;
}

void Window::onSize(GLFWwindow* window, int width, int height) {
    if (auto callback = callbacksOf(window).size) {
        callback(width, height);
    }
}

void Window::onClose(GLFWwindow* window) {
    // The window stays open: the loop finishes its pass and the owner closes it.
    glfwSetWindowShouldClose(window, GLFW_FALSE);
    if (auto callback = callbacksOf(window).close) {
        callback();
    }
}

void Window::onKey(GLFWwindow* window, int key, int /*scancode*/, int action, int /*mods*/) {
    // A held key thus gives one press and one release, with no repeats between; keys GLFW has no
    // code for are dropped.
    if (key == GLFW_KEY_UNKNOWN || action == GLFW_REPEAT) {
        return;
    }
    if (auto callback = callbacksOf(window).key) {
        callback(key, action);
    }
}

void Window::onMouseButton(GLFWwindow* window, int button, int action, int /*mods*/) {
    if (auto callback = callbacksOf(window).mouseButton) {
        callback(button, action);
    }
}

void Window::onChar(GLFWwindow* window, unsigned codePoint) {
    if (auto callback = callbacksOf(window).character) {
        callback(codePoint);
    }
}

}  // namespace Kestrum
