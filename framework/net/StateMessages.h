#pragma once
// The server's state messages on StateChannel, unsequenced. No kind byte:
// the receiving object's role and the length tell the form apart.
//
//   ObjectState (20)        OwnPlayerState (4 | 20)   RemotePlayerState (7 | 22)
//   off size field          off size field            off size field
//   0   4    object id      0   4    object id        0   4    object id
//   4   1    state byte     4   1    seq        [20]  4   1    seq
//   5   3    velocity (i8)  5   3    velocity   [20]  5   1    previous buttons
//   8   12   position (f32) 8   12   position   [20]  6   1    buttons
//                                                     7   3    velocity   [22]
//                                                     10  12   position   [22]
//
// Velocities are signed bytes in 1/256 units per tick; everything is
// little-endian and unaligned. A decoder accepts only its lengths, a seq
// below 60 and finite floats.

#include <cstddef>
#include <cstdint>
#include <optional>

#include <glm/vec3.hpp>

#include "world/StateRecord.h"

namespace Kestrum {

class PacketWriter;

// The state of an object that is not player-controlled: always full.
struct ObjectState {
    static constexpr size_t Length = 20;

    uint32_t id = 0;
    uint8_t state = 0;
    VelocityBytes velocity{};
    glm::vec3 position{0.0f};

    void encode(PacketWriter& writer) const;
    static std::optional<ObjectState> decode(const uint8_t* data, size_t length);
};

// A player's state for its own client: the bare id outside keyframes.
struct OwnPlayerState {
    static constexpr size_t ShortLength = 4;
    static constexpr size_t FullLength = 20;

    uint32_t id = 0;
    bool full = false;
    uint8_t seq = 0;
    VelocityBytes velocity{};
    glm::vec3 position{0.0f};

    void encode(PacketWriter& writer) const;
    static std::optional<OwnPlayerState> decode(const uint8_t* data, size_t length);
};

// A player's state for every other client: its buttons, and at keyframes
// its motion too.
struct RemotePlayerState {
    static constexpr size_t ShortLength = 7;
    static constexpr size_t FullLength = 22;

    uint32_t id = 0;
    uint8_t seq = 0;
    uint8_t previousButtons = 0;
    uint8_t buttons = 0;
    bool full = false;
    VelocityBytes velocity{};
    glm::vec3 position{0.0f};

    void encode(PacketWriter& writer) const;
    static std::optional<RemotePlayerState> decode(const uint8_t* data, size_t length);
};

}  // namespace Kestrum
