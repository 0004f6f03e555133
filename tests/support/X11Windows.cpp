/*
 * Finds a process's window by walking the display's window tree, then reports its id or size or
 * asks it to close. Each query goes through withDisplay, which opens a connection, runs one
 * function on it and closes it again, so nothing is kept between calls. Without a display the
 * query yields a zero value, which callers read as not found.
 */
#include "support/X11Windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <thread>

namespace TestSupport {

namespace {

// Returns -1 when the property is absent or not a single 32-bit value, which matches no real
// process id.
long windowPid(Display* display, Window window) {
    const Atom property = XInternAtom(display, "_NET_WM_PID", True);
    if (property == None) {
        return -1;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        if (format == 32 && count == 1) {
            // Xlib hands over format 32 items as longs, even where a long has 64 bits, so the data
            // is read as unsigned long.
            pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
        }
        XFree(data);
    }
    return pid;
}

// Depth first, a window before its children, and the first match ends the search. 0 means none,
// also when the window vanished before its children could be listed.
Window findByPid(Display* display, Window root, int pid) {
    if (windowPid(display, root) == pid) {
        return root;
    }
    Window parent = 0;
    Window rootReturn = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count)) {
        return 0;
    }
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        found = findByPid(display, children[i], pid);
    }
    if (children) {
        XFree(children);
    }
    return found;
}

// Other tests' windows come and go on the same display while we walk the
// tree; a request about a window that just vanished must not end the test.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

// The f(nullptr) in decltype is never run; it only names the result type, whose default (0, false
// or a pair of zeros) stands for no display. The result must not point into the connection, which
// is closed before it is returned.
template <typename F>
auto withDisplay(F f) -> decltype(f(nullptr)) {
    Display* display = openDisplay();
    if (!display) {
        return decltype(f(nullptr))();
    }
    auto result = f(display);
    XCloseDisplay(display);
    return result;
}

}  // namespace

Display* openDisplay() {
    XSetErrorHandler(&ignoreXError);
    return XOpenDisplay(nullptr);
}

unsigned long waitForWindow(int pid, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // A fresh connection each round, so a display that comes up late is still found. A timeout of
    // zero returns 0 without looking.
    while (std::chrono::steady_clock::now() < deadline) {
        const Window found = withDisplay([&](Display* d) { return findByPid(d, DefaultRootWindow(d), pid); });
        if (found) {
            return found;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

// True means the request was sent, not that the window has closed.
bool requestWindowClose(int pid) {
    return withDisplay([&](Display* d) {
        const Window window = findByPid(d, DefaultRootWindow(d), pid);
        if (!window) {
            return false;
        }
        XEvent event;
        std::memset(&event, 0, sizeof event);
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        // With an empty event mask the event goes to the client that created the window.
        XSendEvent(d, window, False, NoEventMask, &event);
        // Processed by the server before we return, so the window's owner
        // finds it at its next poll.
        XSync(d, False);
        return true;
    });
}

std::pair<int, int> windowSize(int pid) {
    auto size = withDisplay([&](Display* d) {
        const Window window = findByPid(d, DefaultRootWindow(d), pid);
        XWindowAttributes attributes;
        if (!window || !XGetWindowAttributes(d, window, &attributes)) {
            return std::pair<int, int>(-1, -1);
        }
        return std::pair<int, int>(attributes.width, attributes.height);
    });
    // A pair of zeros is withDisplay's default for no display; it becomes the same (-1, -1) as a
    // missing window.
    return size.first == 0 && size.second == 0 ? std::pair<int, int>(-1, -1) : size;
}

}  // namespace TestSupport
