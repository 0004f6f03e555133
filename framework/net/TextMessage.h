#pragma once
// Text on TextChannel, both ways: a kind byte followed by the text, without
// terminator or length. Never sent empty, so a message has at least 2 bytes.
//
//   off  size  field
//   0    1     kind: client 0 (chat); server a text style
//   1    n     text, n >= 1

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Kestrum {

struct TextMessage {
    static constexpr size_t MinLength = 2;

    uint8_t kind = 0;
    const char* text = nullptr;  // points into the received packet
    size_t length = 0;

    // [kind][text] into buffer; false (and nothing written) for an empty text.
    static bool encode(uint8_t kind, const std::string& text, std::string& buffer);
    static std::optional<TextMessage> decode(const uint8_t* data, size_t length);
};

}  // namespace Kestrum
