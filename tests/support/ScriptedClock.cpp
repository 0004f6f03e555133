/*
 * Quits the game on the reading that returns the last scripted time; later readings repeat that
 * time, and an empty script reads 0.
 */
#include "support/ScriptedClock.h"

#include "core/Game.h"

namespace TestSupport {

double ScriptedClock::nowMs() {
    const size_t index = static_cast<size_t>(readings_);
    ++readings_;
    if (index + 1 >= times_.size()) {
        Kestrum::Game::quit();
    }
    if (times_.empty()) {
        return 0.0;
    }
    return index < times_.size() ? times_[index] : times_.back();
}

void ScriptedClock::sleepMs(double ms) {
    sleptMs_.push_back(ms);
}

}  // namespace TestSupport
