#pragma once
// PlayerInput: the client's buttons and aim for one input step, on
// StateChannel, unreliable and sequenced. No kind byte: the length and the
// fire bits tell the five forms apart.
//
//   offset  size  field
//   0       1     seq: the tick the input was read in, 0..59
//   1       1     previous buttons          } only when the buttons changed
//   2       8     previous aim x, y (f32)   } since the last message; the aim
//                                             only with fire (bit 3) set
//   next    1     buttons: bit 0 left, 1 right, 2 jump, 3 fire
//   next    8     aim x, y (f32): only with fire set
//
//   2  [seq][buttons]                     10 [seq][buttons][aim]
//   3  [seq][prev][buttons]               19 [seq][prev][prev aim][buttons][aim]
//   11 [seq][prev][prev aim][buttons] or [seq][prev][buttons][aim]
//
// Little-endian, unaligned. A message is accepted only when its length is the
// one its bytes announce, its seq is below 60 and its floats are finite.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace Kestrum {

class PacketWriter;

struct PlayerInput {
    static constexpr size_t MaxLength = 19;

    uint8_t seq = 0;
    bool hasPrevious = false;
    uint8_t previousButtons = 0;
    float previousAimX = 0.0f;
    float previousAimY = 0.0f;
    uint8_t buttons = 0;
    float aimX = 0.0f;
    float aimY = 0.0f;

    // Each aim is written only when the buttons before it have fire set.
    void encode(PacketWriter& writer) const;
    static std::optional<PlayerInput> decode(const uint8_t* data, size_t length);
};

}  // namespace Kestrum
