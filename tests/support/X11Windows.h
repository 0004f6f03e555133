#pragma once
// Finds the window of a process (by its _NET_WM_PID) on the test's X display
// and asks it to close the way a window manager would (WM_DELETE_WINDOW).
// Tests run in parallel on one display, so titles are not enough.

#include <chrono>
#include <utility>

// As Xlib declares it, without its macros.
typedef struct _XDisplay Display;

namespace TestSupport {

// A connection to the test's display that ignores X errors: other tests'
// windows come and go on it. Null when there is no display.
Display* openDisplay();

// The X id of the process's window once it shows, or 0 on time-out.
unsigned long waitForWindow(int pid, std::chrono::milliseconds timeout);
bool requestWindowClose(int pid);
// Size of the process's window, or (-1, -1).
std::pair<int, int> windowSize(int pid);

}  // namespace TestSupport
