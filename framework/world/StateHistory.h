#pragma once
// The last 60 recorded states of one object, a fixed ring without
// allocation. The index of the newest entry is the sequence number of the
// tick that wrote it; a client compares the server's answers with it.

#include <array>
#include <cstdint>

#include <glm/vec3.hpp>

#include "world/StateRecord.h"

namespace Kestrum {

struct StateHistoryEntry {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};  // unquantised
    float aimX = 0.0f;
    float aimY = 0.0f;
    uint8_t state = 0;
    uint8_t seq = 0;
    uint8_t valid = 0;
};

class StateHistory {
public:
    static constexpr uint32_t Size = SequenceCount;

    void reset();
    void push(const glm::vec3& position, const glm::vec3& velocity, float aimX, float aimY, uint8_t state, uint8_t seq);
    // head - n, wrapping below 0.
    void rewind(uint32_t n);
    // The newest entry at that position, going back from the head; an invalid
    // entry counts as a match. -1 when the whole ring was searched in vain.
    int32_t find(const glm::vec3& position) const;

    // Indices are taken modulo the ring size: no index reaches past it.
    const StateHistoryEntry& entry(uint32_t index) const { return entries_[index % Size]; }
    uint32_t head() const { return head_; }
    const StateHistoryEntry& oldest() const { return entries_[(head_ + 1) % Size]; }

private:
    uint32_t head_ = 0;
    std::array<StateHistoryEntry, Size> entries_{};
};

}  // namespace Kestrum
