/*
 * Joins, cuts and splits chat text by byte count. Received bytes may lack a terminator, so their
 * length is limited first and a NUL is looked for only within that limit.
 */
#include "chat/ChatText.h"

#include <algorithm>
#include <cstring>

namespace CoglingGame {

namespace {

constexpr size_t ChatCapBase = 66;

std::string upToNul(const char* data, size_t length) {
    // An empty packet may come without any buffer at all.
    if (length == 0) {
        return std::string();
    }
    const void* nul = std::memchr(data, '\0', length);
    return std::string(data, nul ? static_cast<size_t>(static_cast<const char*>(nul) - data) : length);
}

}  // namespace

ChatLine composeChatLine(const std::string& name, const char* text, size_t length) {
    ChatLine line;
    if (length >= 3 && std::memcmp(text, "/me", 3) == 0) {
        line = {name + std::string(text + 3, length - 3), TextStyle::Notice};
    } else {
        line = {name + ": " + std::string(text, length), TextStyle::Chat};
    }
    if (line.text.size() > MaxShownTextLength) {
        line.text.resize(MaxShownTextLength);
    }
    return line;
}

std::string shownTextLine(const char* text, size_t length) {
    return upToNul(text, std::min(length, MaxShownTextLength));
}

std::string helloName(const unsigned char* data, size_t length) {
    return upToNul(reinterpret_cast<const char*>(data), std::min(length, MaxNameLength));
}

std::vector<std::string> splitChatMessage(const std::string& text) {
    if (text.size() <= ChatRowLength) {
        return {text};
    }
    // A line of 127 bytes gives a row of 68, then a tab with the other 59.
    return {text.substr(0, ChatRowLength), "\t" + text.substr(ChatRowLength)};
}

size_t chatLineCap(size_t nameLength) {
    // A name of 10 leaves 56: with the two bytes of ": " that makes 68, one full row of the log.
    // Without the test the unsigned difference would wrap for longer names.
    return nameLength >= ChatCapBase ? 0 : ChatCapBase - nameLength;
}

}  // namespace CoglingGame
