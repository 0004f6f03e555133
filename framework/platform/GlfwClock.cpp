/*
 * Reads GLFW's timer, which needs glfwInit first, as milliseconds; sleeping goes through the
 * standard library instead.
 */
#include "platform/GlfwClock.h"

#include <GLFW/glfw3.h>

#include <chrono>
#include <thread>

namespace Kestrum {

double GlfwClock::nowMs() {
    return glfwGetTime() * 1000.0;
}

void GlfwClock::sleepMs(double ms) {
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

}  // namespace Kestrum
