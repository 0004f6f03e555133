#include "levels/ConnectData.h"

#include <cctype>
#include <cstdio>
#include <memory>

namespace CoglingGame {

namespace {

constexpr int FieldCount = 3;
constexpr long MaxPort = 65535;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Reads one line into field, keeping its first MaxFieldLength characters
// and passing over the rest, so that a long name does not cost the address
// and the port; false once the file has ended.
bool readField(std::FILE* file, std::string& field) {
    int c = std::fgetc(file);
    if (c == EOF) {
        return false;
    }
    for (; c != EOF && c != '\n'; c = std::fgetc(file)) {
        if (c != '\r' && field.size() < ConnectData::MaxFieldLength) {
            field.push_back(static_cast<char>(c));
        }
    }
    return c == '\n';
}

bool isControl(uint32_t codePoint) {
    return codePoint < 32 || (codePoint >= 127 && codePoint < 160);
}

}  // namespace

ConnectData ConnectData::load(const std::string& path) {
    ConnectData data;
    File file(std::fopen(path.c_str(), "r"));
    if (!file) {
        return data;
    }
    std::string* fields[FieldCount] = {&data.name, &data.serverAddress, &data.port};
    for (std::string* field : fields) {
        if (!readField(file.get(), *field)) {
            break;
        }
    }
    return data;
}

bool ConnectData::save(const std::string& path) const {
    File file(std::fopen(path.c_str(), "w"));
    if (!file) {
        return false;
    }
    const std::string text = name + "\n" + serverAddress + "\n" + port;
    return std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
}

std::optional<uint16_t> parsePort(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Anything past this is refused anyway: stop before it can overflow.
        if (value > MaxPort) {
            return std::nullopt;
        }
    }
    // Text without digits leaves value at 0 and is refused here, as is "-5", where value is 5 but
    // negative is set.
    if (negative || value < 1) {
        return std::nullopt;
    }
    return static_cast<uint16_t>(value);
}

std::string pastedText(const char* utf8) {
    std::string text;
    if (!utf8) {
        return text;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        uint32_t codePoint = *p;
        size_t length = 1;
        if (codePoint >= 0x80) {
            // Two bytes reach 0x7FF, which covers everything kept; longer
            // sequences are skipped whole.
            length = codePoint >= 0xF0 ? 4 : codePoint >= 0xE0 ? 3 : codePoint >= 0xC0 ? 2 : 1;
            bool complete = length > 1;
            // A terminating zero is no continuation byte, so a sequence cut short at the end stops
            // this loop before it reads past the string.
            for (size_t k = 1; k < length && complete; ++k) {
                complete = (p[k] & 0xC0) == 0x80;
            }
            if (!complete) {
                ++p;
                continue;
            }
            // Bytes C3 A9 give (3 << 6) | 41 = 233. Longer sequences get a value past 255, which
            // the last test drops.
            codePoint = length == 2 ? ((codePoint & 0x1F) << 6) | (p[1] & 0x3F) : 0x110000;
            // An overlong form of a one-byte character is no character.
            if (codePoint < 0x80) {
                // C1 81 would decode to 65, the letter A; zero counts as a control character and
                // is dropped.
                codePoint = 0;
            }
        }
        p += length;
        if (codePoint <= 255 && !isControl(codePoint)) {
            text.push_back(static_cast<char>(codePoint));
        }
    }
    return text;
}

}  // namespace CoglingGame
