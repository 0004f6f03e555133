/*
 * Joins a kind byte and text, and splits them again without copying: a decoded text is
 * unterminated and valid only while the packet's bytes live.
 */
#include "net/TextMessage.h"

namespace Kestrum {

bool TextMessage::encode(uint8_t kind, const std::string& text, std::string& buffer) {
    if (text.empty()) {
        return false;
    }
    buffer.assign(1, static_cast<char>(kind));
    buffer += text;
    return true;
}

std::optional<TextMessage> TextMessage::decode(const uint8_t* data, size_t length) {
    if (length < MinLength) {
        return std::nullopt;
    }
    return TextMessage{data[0], reinterpret_cast<const char*>(data + 1), length - 1};
}

}  // namespace Kestrum
