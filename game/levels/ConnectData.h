#pragma once
// What the connect screen remembers between runs ("data.txt": the name, the
// server address and the port, one per line, no line break after the port)
// and the two checks on what the player types or pastes there.

#include <cstdint>
#include <optional>
#include <string>

namespace CoglingGame {

struct ConnectData {
    // Each line is read into a 32-byte buffer: at most this many characters.
    static constexpr size_t MaxFieldLength = 31;

    std::string name;
    std::string serverAddress;
    std::string port;

    // A missing file gives empty fields. A line over MaxFieldLength gives
    // its first MaxFieldLength characters, and the lines after it still
    // load; "\r" and "\n" never reach a field.
    static ConnectData load(const std::string& path);
    // False, and nothing written, when the file cannot be opened.
    bool save(const std::string& path) const;
};

// The port of a typed text: leading white space, a sign and decimal digits
// as atoi reads them (so "12ab" is 12), without overflow. Nothing for no
// digits, 0, or anything outside 1 to 65535.
std::optional<uint16_t> parsePort(const std::string& text);

// Clipboard text (UTF-8, or null) as the field's bytes: code points 32 to
// 126 and 160 to 255 as Latin-1 bytes; control characters, line breaks,
// code points past 255 and broken sequences are dropped.
std::string pastedText(const char* utf8);

}  // namespace CoglingGame
