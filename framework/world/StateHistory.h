#pragma once
// The last 60 recorded states of one object, a fixed ring. The index of the
// newest entry is the sequence number of the tick that wrote it; a client
// compares the server's answers with it. A server only writes the ring and
// never reads it, so its objects keep the head alone: the entries are most
// of a shot's size, and a server makes and frees shots all the time.

#include <array>
#include <cstdint>
#include <memory>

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

    // Without entries only the head moves, and every entry reads as empty
    // (invalid).
    explicit StateHistory(bool keepEntries = true);

    void reset();
    void push(const glm::vec3& position, const glm::vec3& velocity, float aimX, float aimY, uint8_t state, uint8_t seq);
    // head - n, wrapping below 0.
    void rewind(uint32_t n);
    // The newest entry at that position, going back from the head; an invalid
    // entry counts as a match. -1 when the whole ring was searched in vain.
    int32_t find(const glm::vec3& position) const;

    // Indices are taken modulo the ring size: no index reaches past it.
    const StateHistoryEntry& entry(uint32_t index) const;
    uint32_t head() const { return head_; }
    const StateHistoryEntry& oldest() const { return entry(head_ + 1); }
    bool keepsEntries() const { return entries_ != nullptr; }

private:
    using Ring = std::array<StateHistoryEntry, Size>;

    uint32_t head_ = 0;
    std::unique_ptr<Ring> entries_;
};

}  // namespace Kestrum
