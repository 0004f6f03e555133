// Mesa's driver is unloaded at exit, so the few allocations it never frees
// cannot be suppressed by name: programs that open a GL context run their
// sanitizer without the leak check.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
