#pragma once
// The bytes of a message as its encoder writes them.

#include <cstdint>
#include <vector>

#include "net/PacketWriter.h"

namespace TestSupport {

template <typename Message>
std::vector<uint8_t> encoded(const Message& message) {
    Kestrum::PacketWriter writer;
    message.encode(writer);
    return std::vector<uint8_t>(writer.data(), writer.data() + writer.length());
}

}  // namespace TestSupport
