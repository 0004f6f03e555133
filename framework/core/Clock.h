#pragma once
// The main loop's time source. The client reads the window library's clock,
// the server the steady clock; tests drive the loop with a scripted one.

namespace Kestrum {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start.
    virtual double nowMs() = 0;
    virtual void sleepMs(double ms) = 0;
};

}  // namespace Kestrum
