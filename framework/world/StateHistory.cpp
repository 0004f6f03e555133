/*
 * Moves a head around a fixed ring and searches backwards from it, whether or not entries are
 * stored.
 */
#include "world/StateHistory.h"

namespace Kestrum {

namespace {
const StateHistoryEntry EmptyEntry{};
}  // namespace

StateHistory::StateHistory(bool keepEntries) : entries_(keepEntries ? std::make_unique<Ring>() : nullptr) {}

void StateHistory::reset() {
    head_ = 0;
    if (entries_) {
        entries_->fill(StateHistoryEntry{});
    }
}

void StateHistory::push(const glm::vec3& position, const glm::vec3& velocity, float aimX, float aimY, uint8_t state,
                        uint8_t seq) {
    // The head moves before the write, so the first push after a reset fills slot 1.
    head_ = (head_ + 1) % Size;
    if (entries_) {
        (*entries_)[head_] = {position, velocity, aimX, aimY, state, seq, 1};
    }
}

void StateHistory::rewind(uint32_t n) {
    // Adding Size first keeps the unsigned sum from wrapping: head 5 back by 10 gives (5 + 60 -
    // 10) % 60 = 55.
    head_ = (head_ + Size - n % Size) % Size;
}

const StateHistoryEntry& StateHistory::entry(uint32_t index) const {
    return entries_ ? (*entries_)[index % Size] : EmptyEntry;
}

int32_t StateHistory::find(const glm::vec3& position) const {
    uint32_t index = head_;
    for (uint32_t searched = 0; searched < Size; ++searched) {
        const StateHistoryEntry& e = entry(index);
        // Without stored entries this holds at once, so the result is the head.
        if (!e.valid || e.position == position) {
            return static_cast<int32_t>(index);
        }
        index = (index + Size - 1) % Size;
    }
    return -1;
}

}  // namespace Kestrum
