/*
 * Appends fields to the fixed buffer through reserve, which does the room check for every write. A
 * refused write leaves the earlier bytes and the length as they were, so overflowed() is the only
 * sign that the message is incomplete.
 */
#include "net/PacketWriter.h"

#include <cstring>

#include "net/WireFormat.h"

namespace Kestrum {

void PacketWriter::reset() {
    length_ = 0;
    overflowed_ = false;
}

// Subtracting from Capacity cannot wrap, since length_ never exceeds it; adding a huge n to
// length_ could. At length 126 a 4-byte write fails.
uint8_t* PacketWriter::reserve(size_t n) {
    // Once a write failed the message is broken: later writes are refused too.
    if (overflowed_ || n > Capacity - length_) {
        overflowed_ = true;
        return nullptr;
    }
    uint8_t* at = buffer_.data() + length_;
    length_ += static_cast<uint32_t>(n);
    return at;
}

void PacketWriter::writeU8(uint8_t value) {
    if (uint8_t* at = reserve(1)) {
        *at = value;
    }
}

void PacketWriter::writeI32(int32_t value) {
    if (uint8_t* at = reserve(4)) {
        Wire::putU32(at, static_cast<uint32_t>(value));
    }
}

void PacketWriter::writeF32(float value) {
    if (uint8_t* at = reserve(4)) {
        Wire::putF32(at, value);
    }
}

void PacketWriter::writeString(const std::string& text) {
    writeBytes(text.data(), text.size());
}

void PacketWriter::writeBytes(const void* data, size_t length) {
    if (length == 0) {
        return;
    }
    if (uint8_t* at = reserve(length)) {
        std::memcpy(at, data, length);
    }
}

}  // namespace Kestrum
