#pragma once
// Drives a real client process on the test's X display the way a person
// would: finds its window by the process id (_NET_WM_PID), sends key events
// and typed text to that window, and takes pictures of what it shows.
// Tests run in parallel on one display, so nothing here relies on keyboard
// focus: events are sent to the window itself (XSendEvent). (xdotool's
// --window switches to global XTEST events when the window happens to have
// the focus, which then reach whichever window has it next.) The window is
// redirected off-screen (Composite) while the driver lives, so a picture is
// the window's own even under other tests' windows.

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <string>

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
    // "BackSpace", "Delete", "v". False for a name the keyboard lacks.
    bool key(const std::string& keysym);
    // A key held until keyUp; a held Shift or Control also applies to the
    // events sent meanwhile ("Control_L", then key("v"), is Ctrl+V).
    bool keyDown(const std::string& keysym);
    bool keyUp(const std::string& keysym);
    // The left button held (true) or let go. The game reads the button's
    // state, which these events set.
    bool leftButton(bool down);
    // Moves the display's pointer over the window, x and y from its top left:
    // the game aims with the pointer's real position.
    bool pointerTo(int x, int y);
    // Latin-1 text, one character about every two and a half ticks, so none
    // shares a tick with the key that follows.
    bool type(const std::string& text);

    // The window as last drawn, bottom row first like the GL read-back; an
    // empty picture when there is no window.
    Screenshot screenshot();
    // Takes pictures until done holds for one (kept in last) or time is up.
    bool waitFor(const std::function<bool(const Screenshot&)>& done, std::chrono::milliseconds timeout,
                 Screenshot* last = nullptr);

private:
    struct Stroke {
        unsigned keycode = 0;
        unsigned state = 0;
    };
    // The key and the Shift state that give keysym; keycode 0 when none does.
    Stroke strokeOf(unsigned long keysym) const;
    bool send(const Stroke& stroke, bool press);

    int pid_;
    Display* display_ = nullptr;
    Window window_ = 0;
    // Modifier masks of the keys held with keyDown.
    unsigned held_ = 0;
};

}  // namespace TestSupport
