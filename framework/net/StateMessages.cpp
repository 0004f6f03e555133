/*
 * Encodes and decodes the three per-object state messages, which share one 15-byte block of
 * velocity and position. The full flag is not a field on the wire: encode uses it to choose how
 * much to write, and decode recovers it from the length. Each decode therefore settles the length
 * before it touches a byte.
 */
#include "net/StateMessages.h"

#include <cmath>

#include "net/PacketWriter.h"
#include "net/WireFormat.h"

namespace Kestrum {

namespace {

// Writes 3 + 12 bytes, the layout readMotion expects; a change to one needs the same change in the
// other.
void writeMotion(PacketWriter& writer, const VelocityBytes& velocity, const glm::vec3& position) {
    for (int8_t v : velocity) {
        // The cast keeps the bit pattern: -1 travels as 255 and readMotion turns it back into -1.
        writer.writeU8(static_cast<uint8_t>(v));
    }
    writer.writeF32(position.x);
    writer.writeF32(position.y);
    writer.writeF32(position.z);
}

// Three velocity bytes and three floats; false when a float is not finite.
bool readMotion(const uint8_t* at, VelocityBytes& velocity, glm::vec3& position) {
    for (size_t i = 0; i < velocity.size(); ++i) {
        velocity[i] = static_cast<int8_t>(at[i]);
    }
    position = {Wire::getF32(at + 3), Wire::getF32(at + 7), Wire::getF32(at + 11)};
    return std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z);
}

}  // namespace

void ObjectState::encode(PacketWriter& writer) const {
    writer.writeI32(static_cast<int32_t>(id));
    writer.writeU8(state);
    writeMotion(writer, velocity, position);
}

std::optional<ObjectState> ObjectState::decode(const uint8_t* data, size_t length) {
    if (length != Length) {
        return std::nullopt;
    }
    ObjectState message;
    message.id = Wire::getU32(data);
    message.state = data[4];
    if (!readMotion(data + 5, message.velocity, message.position)) {
        return std::nullopt;
    }
    return message;
}

void OwnPlayerState::encode(PacketWriter& writer) const {
    writer.writeI32(static_cast<int32_t>(id));
    // The short form drops the sequence number along with the motion, so a receiver of the bare id
    // gets seq 0 from the default, not from the sender.
    if (full) {
        writer.writeU8(seq);
        writeMotion(writer, velocity, position);
    }
}

std::optional<OwnPlayerState> OwnPlayerState::decode(const uint8_t* data, size_t length) {
    if (length != ShortLength && length != FullLength) {
        return std::nullopt;
    }
    OwnPlayerState message;
    message.id = Wire::getU32(data);
    message.full = length == FullLength;
    // Returns before data[4], which a 4-byte message does not have.
    if (!message.full) {
        return message;
    }
    message.seq = data[4];
    if (message.seq >= SequenceCount || !readMotion(data + 5, message.velocity, message.position)) {
        return std::nullopt;
    }
    return message;
}

void RemotePlayerState::encode(PacketWriter& writer) const {
    writer.writeI32(static_cast<int32_t>(id));
    writer.writeU8(seq);
    writer.writeU8(previousButtons);
    writer.writeU8(buttons);
    // The seven bytes above go out in both forms, unlike OwnPlayerState, where seq belongs to the
    // full form.
    if (full) {
        writeMotion(writer, velocity, position);
    }
}

std::optional<RemotePlayerState> RemotePlayerState::decode(const uint8_t* data, size_t length) {
    if (length != ShortLength && length != FullLength) {
        return std::nullopt;
    }
    RemotePlayerState message;
    message.id = Wire::getU32(data);
    message.seq = data[4];
    message.previousButtons = data[5];
    message.buttons = data[6];
    message.full = length == FullLength;
    // Applies to the short form too, since seq is present in both.
    if (message.seq >= SequenceCount) {
        return std::nullopt;
    }
    // The length test on full keeps readMotion off a 7-byte message; in the full form it reads
    // bytes 7 to 21.
    if (message.full && !readMotion(data + 7, message.velocity, message.position)) {
        return std::nullopt;
    }
    return message;
}

}  // namespace Kestrum
