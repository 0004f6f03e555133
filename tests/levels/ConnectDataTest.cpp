// What the connect screen remembers in "data.txt" and what it accepts as a
// port or a paste, without a window.

#include <gtest/gtest.h>

#include <fstream>

#include "levels/ConnectData.h"
#include "support/ChildProcess.h"

using CoglingGame::ConnectData;
using CoglingGame::parsePort;
using CoglingGame::pastedText;

namespace {

// Binary mode keeps "\r\n" and "\n" byte for byte on every platform, which the CRLF cases rely on.
// Opening replaces whatever the file held, and the stream closes on return, so the bytes are
// written out before a test reads them.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

}  // namespace

TEST(ConnectData, LoadsThreeBoundedLines) {
    const std::string forty(40, 'n');
    const std::string thirtyOne(31, 'n');
    const std::string thirtyTwo(32, 'n');
    const std::string veryLong(100000, 'n');
    struct Case {
        const char* what;
        std::optional<std::string> file;  // none: no file at all
        std::string name, address, port;
    } cases[] = {
        {"missing file", std::nullopt, "", "", ""},
        {"empty file", "", "", "", ""},
        {"three lines", "Ann\n127.0.0.1\n9876", "Ann", "127.0.0.1", "9876"},
        {"line breaks after every line", "Ann\n127.0.0.1\n9876\n", "Ann", "127.0.0.1", "9876"},
        {"CRLF", "Ann\r\n127.0.0.1\r\n9876\r\n", "Ann", "127.0.0.1", "9876"},
        {"31-character name", thirtyOne + "\n127.0.0.1\n9876", thirtyOne, "127.0.0.1", "9876"},
        {"32-character name", thirtyTwo + "\n127.0.0.1\n9876", thirtyOne, "127.0.0.1", "9876"},
        {"40-character name", forty + "\n127.0.0.1\n9876", thirtyOne, "127.0.0.1", "9876"},
        {"very long name", veryLong + "\n127.0.0.1\n9876\n", thirtyOne, "127.0.0.1", "9876"},
        {"40-character address", "Ann\n" + forty + "\n9876", "Ann", thirtyOne, "9876"},
        {"40-character port, no line break", "Ann\nhost\n" + forty, "Ann", "host", thirtyOne},
        {"40-character name alone, no line break", forty, thirtyOne, "", ""},
        {"31 characters and CRLF fit", thirtyOne + "\r\nhost\r\n1", thirtyOne, "host", "1"},
        {"40 characters and CRLF", forty + "\r\nhost\r\n1\r\n", thirtyOne, "host", "1"},
        {"one line", "Ann", "Ann", "", ""},
        {"empty name", "\nhost\n80", "", "host", "80"},
    };
    for (const auto& c : cases) {
        const std::string path = TestSupport::makeTempDir() + "/data.txt";
        // An optional that holds "" still counts as set, so the empty-file case creates a file of
        // no bytes, and only nullopt leaves the path absent.
        if (c.file) {
            writeFile(path, *c.file);
        }
        const ConnectData data = ConnectData::load(path);
        EXPECT_EQ(data.name, c.name) << c.what;
        EXPECT_EQ(data.serverAddress, c.address) << c.what;
        EXPECT_EQ(data.port, c.port) << c.what;
    }
}

TEST(ConnectData, SavesExactlyTheThreeFieldsAndReadsThemBack) {
    const std::string path = TestSupport::makeTempDir() + "/data.txt";
    // The old text is longer than the 18 bytes saved over it, so a save that failed to truncate
    // would leave a visible tail.
    writeFile(path, "old contents that are longer than the new ones\n\n\n");
    const ConnectData data{"Ann", "127.0.0.1", "9876"};
    ASSERT_TRUE(data.save(path));
    // Compared as raw bytes because load takes the file with or without a final line break;
    // reading it back could not show that none is written.
    EXPECT_EQ(TestSupport::readFile(path), "Ann\n127.0.0.1\n9876");
    const ConnectData back = ConnectData::load(path);
    EXPECT_EQ(back.name, "Ann");
    EXPECT_EQ(back.serverAddress, "127.0.0.1");
    EXPECT_EQ(back.port, "9876");

    // A save into a folder that does not exist reports failure through its result.
    EXPECT_FALSE(data.save(TestSupport::makeTempDir() + "/no/such/folder/data.txt"));
}

// Leading blanks, a plus sign and leading zeros are accepted, and parsing stops at the first
// non-digit. Numbers out of range are refused, not wrapped: cut to 16 bits, 65536 would become 0
// and 70000 would become 4464.
TEST(ConnectData, PortIsTheLeadingNumberFrom1To65535) {
    struct Case {
        const char* text;
        std::optional<uint16_t> port;
    } cases[] = {
        {"12ab", 12},
        {"ab", std::nullopt},
        {"0", std::nullopt},
        {"70000", std::nullopt},
        {"", std::nullopt},
        {"9876", 9876},
        {"  +80", 80},
        {"-80", std::nullopt},
        {"1", 1},
        {"65535", 65535},
        {"65536", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"0065535", 65535},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parsePort(c.text), c.port) << '"' << c.text << '"';
    }
}

TEST(ConnectData, PasteKeepsLatin1AndDropsControlCharacters) {
    struct Case {
        // Some literals are split because a hex escape takes in every hex digit after it: "\x01d"
        // would be one character, not 0x01 and 'd'.
        const char* utf8;
        std::string field;
    } cases[] = {
        {nullptr, ""},
        {"127.0.0.1", "127.0.0.1"},
        {"127.0.0.1\n", "127.0.0.1"},
        {"a\r\nb\tc\x01" "d\x7f" "e", "abcde"},
        {"Caf\xC3\xA9", "Caf\xE9"},                     // é: one Latin-1 byte
        {"x\xC2\x85y", "xy"},                           // U+0085, a C1 control
        {"\xE2\x82\xAC" "5", "5"},                      // € is past Latin-1
        {"\xF0\x9F\x98\x80!", "!"},                     // so is an emoji
        {"a\xC3", "a"},                                 // cut short
        {"a\xA9z", "az"},                               // a stray continuation byte
        {"\xC0\xAF", ""},                               // an overlong '/'
    };
    for (const auto& c : cases) {
        // One case passes a null pointer, which must give an empty field, so the message needs a
        // substitute text for it.
        EXPECT_EQ(pastedText(c.utf8), c.field) << (c.utf8 ? c.utf8 : "(null)");
    }
}
