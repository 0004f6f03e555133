#pragma once
// A message under construction: a fixed 128-byte buffer and a write length.
// A write that does not fit is refused and marks the writer overflowed, so a
// cut-short message is never sent.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Kestrum {

class PacketWriter {
public:
    static constexpr uint32_t Capacity = 128;

    void reset();
    void writeU8(uint8_t value);
    void writeI32(int32_t value);
    void writeF32(float value);
    // The bytes only: no length, no terminator.
    void writeString(const std::string& text);
    void writeBytes(const void* data, size_t length);

    uint32_t length() const { return length_; }
    const uint8_t* data() const { return buffer_.data(); }
    bool overflowed() const { return overflowed_; }

private:
    uint8_t* reserve(size_t n);

    std::array<uint8_t, Capacity> buffer_{};
    uint32_t length_ = 0;
    bool overflowed_ = false;
};

}  // namespace Kestrum
