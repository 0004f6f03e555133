#pragma once
// Text from the network on the operator's console: its control bytes (C0,
// DEL and C1) are replaced, so a name can neither break a line nor write
// escape sequences into the terminal. What players see is not touched.

#include <string>

namespace Kestrum {

constexpr char ConsoleReplacement = '?';

std::string consoleText(const std::string& text);

}  // namespace Kestrum
