#pragma once
// The server's structural messages on ObjectChannel, reliable, told apart by
// their length alone.
//
//   ObjectCreate (37)          ObjectRemove (16)       LevelChange (40)
//   off size field             off size field          off size field
//   0   4    object id (i32)   0   4    object id      0   4    level id (i32)
//   4   4    owner id (i32)    4   12   position (f32) 4   4    spawn index (i32)
//   8   4    type id (i32)                             8   32   layout, 8 x f32
//   12  12   position (f32)
//   24  12   velocity (f32, units per tick)
//   36  1    state byte
//
// Little-endian and unaligned. A decoder accepts exactly its length, a type
// id of 0 to 39 and finite floats, and a create's velocity only within
// MaxCreateSpeed a component; a layout value that is not finite reads as 0.

#include <cstddef>
#include <cstdint>
#include <optional>

#include <glm/vec3.hpp>

#include "net/LevelTransfer.h"

namespace Kestrum {

class PacketWriter;

// Type ids name the classes of replicated objects.
constexpr int32_t TypeIdCount = 40;
// Units per tick. The state messages carry at most half a unit, nothing the
// game fires reaches 13, and an object that moves by a finite amount this
// small stays finite for as long as it lives: a create's velocity near the
// float limit would step its object to infinity within two ticks.
constexpr float MaxCreateSpeed = 32.0f;

struct ObjectCreate {
    static constexpr size_t Length = 37;

    uint32_t id = 0;
    uint32_t owner = 0;
    int32_t typeId = 0;
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    uint8_t state = 0;

    void encode(PacketWriter& writer) const;
    static std::optional<ObjectCreate> decode(const uint8_t* data, size_t length);
};

struct ObjectRemove {
    static constexpr size_t Length = 16;

    uint32_t id = 0;
    glm::vec3 position{0.0f};  // where the object ended

    void encode(PacketWriter& writer) const;
    static std::optional<ObjectRemove> decode(const uint8_t* data, size_t length);
};

// Tells one client which level its player is now in.
struct LevelChange {
    static constexpr size_t Length = 40;

    int32_t levelId = 0;
    int32_t spawnIndex = 0;  // not read by the client
    LevelLayout layout{};

    void encode(PacketWriter& writer) const;
    static std::optional<LevelChange> decode(const uint8_t* data, size_t length);
};

}  // namespace Kestrum
