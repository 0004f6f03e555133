// A program that compiles its leak check off, as a test folder once did,
// and then loses memory: the leak-check guard must name it, although its
// own run reports nothing.

#include <cstdlib>

extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

int main() {
    void* volatile lost = std::malloc(64);
    lost = nullptr;
    (void)lost;
    return 0;
}
