// Names longer than the server keeps, with the real client and the real
// server: a remembered long name does not cost the address and the port,
// and a player who typed a very long name still chats with the others.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "chat/ChatText.h"
#include "net/Channels.h"
#include "playthrough/PlaythroughSteps.h"
#include "support/ChildProcess.h"
#include "support/ClientDriver.h"
#include "support/GameLoopback.h"
#include "support/ServerProcess.h"
#include "support/X11Windows.h"
#include "support/net/RawClient.h"

using namespace std::chrono_literals;
using TestSupport::ClientDriver;
using TestSupport::RawClient;
using TestSupport::Screenshot;

namespace {

// Starts a server and a client as separate processes, plays the client through X key events, and
// checks the result on three sides: screenshots of its window, the server's console and the files
// in the client's folder. In the chat test a scripted peer also joins, to hear what the server
// passes on. The server has to be listening before its port is used, and the driver attached
// before it sends keys. Expected texts are built from kept(), so they follow the server's name
// limit.
constexpr auto Patience = 40s;
constexpr auto Settled = 300ms;

// The first characters of a long name, as the server keeps it.
std::string kept(const std::string& name) {
    // A name within the limit comes back whole, since substr stops at the end of the string. With
    // the limit of 31, the forty-character name below becomes "Forty characters of a name, rem".
    return name.substr(0, CoglingGame::MaxNameLength);
}

}  // namespace

TEST(LongName, ARememberedFortyCharacterNameKeepsTheAddressAndPortAndConnects) {
    TestSupport::ServerProcess server(TestSupport::makeTempDir());
    ASSERT_TRUE(server.isListening()) << server.process().output();
    const std::string name = "Forty characters of a name, remembered.!";
    ASSERT_EQ(name.size(), 40u);
    const std::string dir = Playthrough::runtimeDirRemembering(name, server.port());
    TestSupport::ChildProcess client(BRINDLEMOOR_CLIENT_PATH, {}, dir, TestSupport::clientEnvironment());
    ClientDriver driver(client.pid());
    ASSERT_TRUE(driver.attach(Patience)) << client.output();

    ASSERT_TRUE(Playthrough::confirmRememberedFields(driver, Patience));
    ASSERT_TRUE(driver.waitFor(Playthrough::lobbyShown, Patience)) << server.process().output() << client.output();
    EXPECT_TRUE(server.process().waitForOutput("Name: " + kept(name) + "\n", 10s)) << server.process().output();
    // The file began with all forty characters, so a match shows that the client wrote it anew
    // with the shortened name. The whole text is compared, because the rest of a long name must
    // not run into the address or port line.
    EXPECT_EQ(TestSupport::readFile(dir + "/data.txt"), kept(name) + "\n127.0.0.1\n" + std::to_string(server.port()));

    ASSERT_TRUE(TestSupport::requestWindowClose(client.pid()));
    EXPECT_EQ(client.waitForExit(20s), 0) << client.output();
    EXPECT_FALSE(TestSupport::fileExists(dir + "/CrashReport.txt")) << TestSupport::readFile(dir + "/CrashReport.txt");
}

TEST(LongName, APlayerWhoTypedASeventyCharacterNameChatsWithAnotherInTheLobby) {
    TestSupport::ServerProcess server(TestSupport::makeTempDir());
    ASSERT_TRUE(server.isListening()) << server.process().output();
    const std::string dir = TestSupport::makeRuntimeDir();
    TestSupport::ChildProcess client(BRINDLEMOOR_CLIENT_PATH, {}, dir, TestSupport::clientEnvironment());
    ClientDriver driver(client.pid());
    ASSERT_TRUE(driver.attach(Patience)) << client.output();

    // The connect screen, once its sky shows at the top left.
    ASSERT_TRUE(driver.waitFor([](const Screenshot& s) { return s.at(5, s.height - 6)[2] > 200; }, Patience));
    std::string name;
    // Each round adds nine characters: seven rounds give 63, the eighth gives 72, and the resize
    // cuts that to 70. The server then keeps three whole repeats and "Seve", 27 + 4 = 31
    // characters.
    while (name.size() < 70) {
        name += "Seventy! ";
    }
    name.resize(70);
    // The order is that of the connect screen. The pauses give the client time to take in the
    // typed keys before ENTER confirms the field, and to move on before the next text comes.
    for (const std::string& field : {name, std::string("127.0.0.1"), std::to_string(server.port())}) {
        ASSERT_TRUE(driver.type(field));
        std::this_thread::sleep_for(Settled);
        ASSERT_TRUE(driver.key("Return"));
        std::this_thread::sleep_for(Settled);
    }
    ASSERT_TRUE(driver.waitFor(Playthrough::lobbyShown, Patience)) << server.process().output() << client.output();
    ASSERT_TRUE(server.process().waitForOutput("Name: " + kept(name) + "\n", 10s)) << server.process().output();

    RawClient other;
    other.connect(server.port());
    ASSERT_TRUE(Playthrough::serviceUntil(other, [&] { return other.isConnected(); }, 10s));
    other.send(Kestrum::HelloChannel, {'B', 'o', 'b'}, ENET_PACKET_FLAG_RELIABLE);
    ASSERT_TRUE(Playthrough::serviceUntil(
        other, [&] { return TestSupport::hasText(other, CoglingGame::TextStyle::Notice, "Bob has connected."); },
        10s));
    // The lobby's cover gives play input back after 51 ticks.
    Playthrough::serviceUntil(other, [] { return false; }, 1s);

    // The line leaves room for the 31 bytes of the name the server
    // prefixes: 66 less 31.
    const std::string typed = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    // The typed text has 40 characters, so its last five, "9ABCD", are cut and the peer should
    // hear it end in "012345678". With the name and ": " in front, the expected line is 31 + 2 +
    // 35 = 68 bytes.
    const size_t room = 35;
    ASSERT_TRUE(driver.key("Return"));
    std::this_thread::sleep_for(Settled);
    ASSERT_TRUE(driver.type(typed));
    std::this_thread::sleep_for(Settled);
    ASSERT_TRUE(driver.key("Return"));
    const std::string line = kept(name) + ": " + typed.substr(0, room);
    EXPECT_TRUE(Playthrough::serviceUntil(
        other, [&] { return TestSupport::hasText(other, CoglingGame::TextStyle::Chat, line); }, Patience))
        << "waiting for \"" << line << "\"";
    std::this_thread::sleep_for(Settled);
    EXPECT_TRUE(TestSupport::saveArtefact(driver.screenshot(), "long-name-chat.png"));

    ASSERT_TRUE(TestSupport::requestWindowClose(client.pid()));
    EXPECT_EQ(client.waitForExit(20s), 0) << client.output();
    EXPECT_FALSE(TestSupport::fileExists(dir + "/CrashReport.txt")) << TestSupport::readFile(dir + "/CrashReport.txt");
}
