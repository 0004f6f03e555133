#pragma once
// The channel table of the one connection between a client and the server,
// and the packet limits both hosts are created with.

#include <cstddef>
#include <cstdint>

namespace Kestrum {

enum Channel : uint8_t {
    StateChannel = 1,   // client: PlayerInput; server: object and player states
    EventChannel = 2,   // the game's events, both ways
    ObjectChannel = 3,  // server: ObjectCreate, ObjectRemove, LevelChange
    HelloChannel = 6,   // client: the hello, once
    TextChannel = 7,    // chat up, text lines down
};

constexpr size_t ChannelCount = 9;

// ENet accepts packets of up to 32 MB by default; the longest message either
// side speaks is a relayed chat line of a few hundred bytes.
constexpr size_t MaxPacketSize = 1024;

}  // namespace Kestrum
