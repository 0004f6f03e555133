/*
 * Works on a copy and swaps bytes one for one, so the length never changes.
 */
#include "core/ConsoleText.h"

namespace Kestrum {

namespace {

bool isControlByte(unsigned char byte) {
    // Bytes are judged singly: 0x1F and 0x9F are replaced, 0x20 and 0xA0 stay.
    return byte < 0x20 || (byte >= 0x7F && byte <= 0x9F);
}

}  // namespace

std::string consoleText(const std::string& text) {
    std::string shown = text;
    for (char& c : shown) {
        if (isControlByte(static_cast<unsigned char>(c))) {
            c = ConsoleReplacement;
        }
    }
    return shown;
}

}  // namespace Kestrum
