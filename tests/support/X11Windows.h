#pragma once
// Finds the window of a process (by its _NET_WM_PID) on the test's X display
// and asks it to close the way a window manager would (WM_DELETE_WINDOW).
// Tests run in parallel on one display, so titles are not enough.

#include <chrono>
#include <string>

namespace TestSupport {

bool waitForWindow(int pid, std::chrono::milliseconds timeout);
// The X id of the process's window, or 0.
unsigned long windowOf(int pid);
bool requestWindowClose(int pid);
// Size of the process's window, or (-1, -1).
std::pair<int, int> windowSize(int pid);
std::string windowTitle(int pid);

}  // namespace TestSupport
