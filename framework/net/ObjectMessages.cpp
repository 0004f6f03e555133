/*
 * Turns the three structural messages into bytes and back. Each encode appends its fields in wire
 * order to the caller's PacketWriter and reports nothing itself, so a write that did not fit shows
 * only in the writer's overflowed(). Each decode checks the length before it touches the bytes,
 * then reads at fixed offsets that must match the order of the writes in encode.
 */
#include "net/ObjectMessages.h"

#include <cmath>

#include "net/PacketWriter.h"
#include "net/WireFormat.h"

namespace Kestrum {

namespace {

void writeVector(PacketWriter& writer, const glm::vec3& v) {
    writer.writeF32(v.x);
    writer.writeF32(v.y);
    writer.writeF32(v.z);
}

// Fills v even when it returns false, so callers drop the whole message on failure.
bool readVector(const uint8_t* at, glm::vec3& v) {
    v = {Wire::getF32(at), Wire::getF32(at + 4), Wire::getF32(at + 8)};
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void ObjectCreate::encode(PacketWriter& writer) const {
    // The cast keeps all 32 bits: id 0xFFFFFFFF goes out as -1 and getU32 restores it.
    writer.writeI32(static_cast<int32_t>(id));
    writer.writeI32(static_cast<int32_t>(owner));
    writer.writeI32(typeId);
    writeVector(writer, position);
    writeVector(writer, velocity);
    writer.writeU8(state);
}

std::optional<ObjectCreate> ObjectCreate::decode(const uint8_t* data, size_t length) {
    if (length != Length) {
        return std::nullopt;
    }
    ObjectCreate message;
    message.id = Wire::getU32(data);
    message.owner = Wire::getU32(data + 4);
    message.typeId = Wire::getI32(data + 8);
    message.state = data[36];
    if (message.typeId < 0 || message.typeId >= TypeIdCount) {
        return std::nullopt;
    }
    if (!readVector(data + 12, message.position) || !readVector(data + 24, message.velocity)) {
        return std::nullopt;
    }
    for (int axis = 0; axis < 3; ++axis) {
        // Limits each axis, not the speed: (20, 20, 20) passes though it is about 34.6 long. A NaN
        // would pass this comparison, so readVector has to run first.
        if (std::fabs(message.velocity[axis]) > MaxCreateSpeed) {
            return std::nullopt;
        }
    }
    return message;
}

void ObjectRemove::encode(PacketWriter& writer) const {
    writer.writeI32(static_cast<int32_t>(id));
    writeVector(writer, position);
}

std::optional<ObjectRemove> ObjectRemove::decode(const uint8_t* data, size_t length) {
    if (length != Length) {
        return std::nullopt;
    }
    ObjectRemove message;
    message.id = Wire::getU32(data);
    if (!readVector(data + 4, message.position)) {
        return std::nullopt;
    }
    return message;
}

void LevelChange::encode(PacketWriter& writer) const {
    writer.writeI32(levelId);
    writer.writeI32(spawnIndex);
    for (float value : layout) {
        writer.writeF32(value);
    }
}

std::optional<LevelChange> LevelChange::decode(const uint8_t* data, size_t length) {
    if (length != Length) {
        return std::nullopt;
    }
    LevelChange message;
    message.levelId = Wire::getI32(data);
    message.spawnIndex = Wire::getI32(data + 4);
    // With eight values the last starts at 8 + 4 * 7 = 36 and ends at Length, 40.
    for (size_t i = 0; i < message.layout.size(); ++i) {
        // A bad value must not cost the client its level change: it would
        // stay behind in its old level. The level reads it as 0.
        const float value = Wire::getF32(data + 8 + 4 * i);
        message.layout[i] = std::isfinite(value) ? value : 0.0f;
    }
    return message;
}

}  // namespace Kestrum
