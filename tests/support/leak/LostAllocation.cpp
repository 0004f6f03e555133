// Preloaded into a program under test to give it one leak of its own, so a
// test can see that the program's leak check reports it and fails its exit.

#include <cstdlib>

namespace {

struct LostAllocation {
    LostAllocation() {
        void* volatile lost = std::malloc(48);
        lost = nullptr;
        (void)lost;
    }
};

const LostAllocation allocation;

}  // namespace
