// A program that compiles in sanitizer defaults of its own, as a test folder
// once did to turn its leak check off. These ask for nothing but what the
// runtime does anyway: the program loses memory and is told so, and the
// leak-check guard must still name it, since defaults compiled in could say
// anything and hold wherever the environment says nothing.

#include <cstdlib>

extern "C" const char* __asan_default_options() {
    return "detect_leaks=1";
}

int main() {
    void* volatile lost = std::malloc(64);
    lost = nullptr;
    (void)lost;
    return 0;
}
