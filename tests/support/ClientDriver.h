#pragma once
// Drives a real client process on the test's X display the way a person
// would: finds its window by the process id (_NET_WM_PID), sends key events
// and typed text to that window with xdotool (no keyboard focus needed, so
// tests can share one display), and takes pictures of what it shows. The
// window is redirected off-screen (Composite) while the driver lives, so a
// picture is the window's own even under other tests' windows.

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "support/Screenshot.h"

namespace TestSupport {

class ClientDriver {
public:
    explicit ClientDriver(int pid);
    ~ClientDriver();
    ClientDriver(const ClientDriver&) = delete;
    ClientDriver& operator=(const ClientDriver&) = delete;

    // Waits for the process's window and redirects it; false on time-out.
    bool attach(std::chrono::milliseconds timeout);
    unsigned long window() const { return window_; }

    // A press and release, by X keysym name: "Return", "Escape", "F4",
    // "BackSpace", "ctrl+v".
    bool key(const std::string& keysym);
    // For keys that must be seen held across a tick.
    bool keyDown(const std::string& keysym);
    bool keyUp(const std::string& keysym);
    // One character at a time, a few ticks apart, so none shares a tick
    // with the key that follows.
    bool type(const std::string& text);

    // The window as last drawn, bottom row first like the GL read-back; an
    // empty picture when there is no window.
    Screenshot screenshot();
    // Takes pictures until done holds for one (kept in last) or time is up.
    bool waitFor(const std::function<bool(const Screenshot&)>& done, std::chrono::milliseconds timeout,
                 Screenshot* last = nullptr);

private:
    bool xdotool(const std::vector<std::string>& arguments);

    int pid_;
    Display* display_ = nullptr;
    Window window_ = 0;
};

}  // namespace TestSupport
