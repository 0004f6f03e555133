#pragma once
// An X server of the test's own. Without a window manager every window that
// appears takes the input focus, and a window that loses it has its held keys
// let go: a test that holds keys while others open windows on the shared
// display would see them released under it. DISPLAY names this server while
// the object lives, for this process and the children it starts.

#include <chrono>
#include <string>

namespace TestSupport {

class PrivateDisplay {
public:
    explicit PrivateDisplay(std::chrono::milliseconds patience = std::chrono::seconds(10));
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // The server runs and DISPLAY names it.
    bool isReady() const { return !name_.empty(); }
    const std::string& name() const { return name_; }

private:
    int pid_ = -1;
    std::string name_;
    std::string previous_;
    bool hadPrevious_ = false;
};

}  // namespace TestSupport
