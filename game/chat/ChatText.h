#pragma once
// The text rules of chat: how the server turns a typed line into the line
// everybody sees, how a client cuts what it shows, and how the log splits a
// long line over two rows.

#include <cstddef>
#include <string>
#include <vector>

namespace CoglingGame {

// Style byte of a text line from the server.
enum class TextStyle : unsigned char {
    Chat = 0,
    Notice = 1,
};

struct ChatLine {
    std::string text;
    TextStyle style;
};

// "/me waves" from Ann is the notice "Ann waves"; anything else is the chat
// line "Ann: ...". Nothing is inserted after "/me". The line is cut to what a
// client shows, so a long line costs no bandwidth for bytes nobody sees.
ChatLine composeChatLine(const std::string& name, const char* text, size_t length);

// What a client shows of a text line: at most 127 bytes, up to the first NUL.
std::string shownTextLine(const char* text, size_t length);

// A player's name from the bytes of a hello: at most 31, up to the first NUL.
std::string helloName(const unsigned char* data, size_t length);

// The log's rows for one message: the first 68 characters, then (if more
// remain) a tab and all the rest, which is not split again.
std::vector<std::string> splitChatMessage(const std::string& text);

// How long the typed chat line may be for a player name of this length
// (the server prefixes the name); 0 for names of 66 or more.
size_t chatLineCap(size_t nameLength);

constexpr size_t MaxNameLength = 31;
constexpr size_t MaxShownTextLength = 127;
constexpr size_t ChatRowLength = 68;
constexpr const char* DefaultPlayerName = "Cogling 41";

}  // namespace CoglingGame
