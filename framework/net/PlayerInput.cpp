/*
 * Packs one input step into 2 to 19 bytes and unpacks it again. decode first settles the layout
 * from the length and the fire bits, then checks the sequence number, and reads the aims last,
 * when the length is known to cover them.
 */
#include "net/PlayerInput.h"

#include <cmath>

#include "core/Bits.h"
#include "net/PacketWriter.h"
#include "net/WireFormat.h"
#include "world/StateRecord.h"

namespace Kestrum {

namespace {

constexpr size_t AimLength = 8;

size_t aimLength(uint8_t buttons) {
    return testBit(buttons, FireBit) ? AimLength : 0;
}

// Reads an aim when the buttons announce one; false for a non-finite one.
bool readAim(const uint8_t* at, uint8_t buttons, float& x, float& y) {
    // Without fire the pointer may stand just past the message, so nothing is read and the aim
    // keeps its default of 0.
    if (!testBit(buttons, FireBit)) {
        return true;
    }
    x = Wire::getF32(at);
    y = Wire::getF32(at + 4);
    return std::isfinite(x) && std::isfinite(y);
}

}  // namespace

void PlayerInput::encode(PacketWriter& writer) const {
    writer.writeU8(seq);
    if (hasPrevious) {
        writer.writeU8(previousButtons);
        if (testBit(previousButtons, FireBit)) {
            writer.writeF32(previousAimX);
            writer.writeF32(previousAimY);
        }
    }
    writer.writeU8(buttons);
    if (testBit(buttons, FireBit)) {
        writer.writeF32(aimX);
        writer.writeF32(aimY);
    }
}

std::optional<PlayerInput> PlayerInput::decode(const uint8_t* data, size_t length) {
    if (length < 2 || length > MaxLength) {
        return std::nullopt;
    }
    PlayerInput input;
    input.seq = data[0];
    // The short forms carry no previous buttons; every other length must be
    // exactly what the long form's fire bits announce.
    size_t buttonsAt = 1;
    // Lengths 2 and 10 are free for the short forms: with previous buttons a message has 3, 11 or
    // 19 bytes.
    if (length != 2 && length != 2 + AimLength) {
        input.hasPrevious = true;
        input.previousButtons = data[1];
        buttonsAt = 2 + aimLength(input.previousButtons);
        // Must come before the read below: 3 bytes whose previous buttons have fire set put
        // buttonsAt at 10, outside the data.
        if (buttonsAt >= length) {
            return std::nullopt;
        }
    }
    input.buttons = data[buttonsAt];
    // Both 11-byte forms pass here: 2 + 1 + 8 when only the current buttons fire, 10 + 1 + 0 when
    // only the previous ones do.
    if (buttonsAt + 1 + aimLength(input.buttons) != length) {
        return std::nullopt;
    }
    if (input.seq >= SequenceCount) {
        return std::nullopt;
    }
    if (input.hasPrevious && !readAim(data + 2, input.previousButtons, input.previousAimX, input.previousAimY)) {
        return std::nullopt;
    }
    if (!readAim(data + buttonsAt + 1, input.buttons, input.aimX, input.aimY)) {
        return std::nullopt;
    }
    return input;
}

}  // namespace Kestrum
