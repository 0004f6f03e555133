#include "support/ClientDriver.h"

#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>

#include <thread>

#include "support/ChildProcess.h"
#include "support/X11Windows.h"

namespace TestSupport {

namespace {

constexpr const char* Xdotool = "/usr/bin/xdotool";
// 40 ms: between two and three ticks of the client's 60 per second.
constexpr const char* TypingDelayMs = "40";
constexpr auto ToolTimeout = std::chrono::seconds(20);
constexpr auto PicturePause = std::chrono::milliseconds(30);

// Other tests' windows come and go on the same display.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

uint8_t channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    while (((mask >> shift) & 1) == 0) {
        ++shift;
    }
    const unsigned long max = mask >> shift;
    return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / max);
}

}  // namespace

ClientDriver::ClientDriver(int pid) : pid_(pid) {
    XSetErrorHandler(&ignoreXError);
    display_ = XOpenDisplay(nullptr);
}

ClientDriver::~ClientDriver() {
    if (display_) {
        // Closing the connection also ends the redirection.
        XCloseDisplay(display_);
    }
}

bool ClientDriver::attach(std::chrono::milliseconds timeout) {
    if (!display_ || !waitForWindow(pid_, timeout)) {
        return false;
    }
    window_ = windowOf(pid_);
    if (!window_) {
        return false;
    }
    int eventBase = 0;
    int errorBase = 0;
    if (XCompositeQueryExtension(display_, &eventBase, &errorBase)) {
        XCompositeRedirectWindow(display_, window_, CompositeRedirectAutomatic);
        XSync(display_, False);
    }
    return true;
}

bool ClientDriver::xdotool(const std::vector<std::string>& arguments) {
    if (!window_) {
        return false;
    }
    ChildProcess tool(Xdotool, arguments, ".");
    return tool.started() && tool.waitForExit(ToolTimeout) == 0;
}

bool ClientDriver::key(const std::string& keysym) {
    return xdotool({"key", "--window", std::to_string(window_), keysym});
}

bool ClientDriver::keyDown(const std::string& keysym) {
    return xdotool({"keydown", "--window", std::to_string(window_), keysym});
}

bool ClientDriver::keyUp(const std::string& keysym) {
    return xdotool({"keyup", "--window", std::to_string(window_), keysym});
}

bool ClientDriver::type(const std::string& text) {
    return xdotool({"type", "--window", std::to_string(window_), "--delay", TypingDelayMs, text});
}

Screenshot ClientDriver::screenshot() {
    Screenshot shot;
    XWindowAttributes attributes;
    if (!window_ || !XGetWindowAttributes(display_, window_, &attributes)) {
        return shot;
    }
    XImage* image = XGetImage(display_, window_, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) {
        return shot;
    }
    shot.width = attributes.width;
    shot.height = attributes.height;
    shot.rgba.resize(static_cast<size_t>(shot.width) * shot.height * 4);
    for (int row = 0; row < shot.height; ++row) {
        // X counts rows from the top, the GL read-back from the bottom.
        uint8_t* out = &shot.rgba[static_cast<size_t>(shot.height - 1 - row) * shot.width * 4];
        for (int x = 0; x < shot.width; ++x, out += 4) {
            const unsigned long pixel = XGetPixel(image, x, row);
            out[0] = channel(pixel, image->red_mask);
            out[1] = channel(pixel, image->green_mask);
            out[2] = channel(pixel, image->blue_mask);
            out[3] = 255;
        }
    }
    XDestroyImage(image);
    return shot;
}

bool ClientDriver::waitFor(const std::function<bool(const Screenshot&)>& done, std::chrono::milliseconds timeout,
                           Screenshot* last) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        Screenshot shot = screenshot();
        const bool met = shot.width > 0 && done(shot);
        if (last) {
            *last = std::move(shot);
        }
        if (met) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(PicturePause);
    }
}

}  // namespace TestSupport
