// The real client and the real server, the client driven by key events on
// the display as a person would type: name, address and port on the connect
// screen, the lobby, F4, the arena. Pictures of the three screens are kept
// as artefacts.

#include <gtest/gtest.h>

#include <thread>

#include "support/ChildProcess.h"
#include "support/ClientDriver.h"
#include "support/ServerProcess.h"
#include "support/X11Windows.h"

using namespace std::chrono_literals;
using TestSupport::ClientDriver;
using TestSupport::Screenshot;

namespace {

// Window pixels, bottom row first: the prompt (y 150) and the field (y 100).
constexpr int TextBandLow = 95;
constexpr int TextBandHigh = 180;
constexpr auto Settled = 300ms;
// How long the client may take to show what it was sent: a moment normally,
// much longer on a machine busy with other tests' windows.
constexpr auto Patience = 40s;

bool near(const uint8_t* pixel, int r, int g, int b, int tolerance = 10) {
    return std::abs(pixel[0] - r) <= tolerance && std::abs(pixel[1] - g) <= tolerance &&
           std::abs(pixel[2] - b) <= tolerance;
}

bool isBlack(const uint8_t* pixel) {
    return pixel[0] < 60 && pixel[1] < 60 && pixel[2] < 60;
}

// The top edge: the cover has gone once its left end is no longer black.
const uint8_t* topLeft(const Screenshot& shot) {
    return shot.at(5, shot.height - 6);
}
const uint8_t* topMiddle(const Screenshot& shot) {
    return shot.at(shot.width / 2, shot.height - 6);
}

bool isLobby(const Screenshot& shot) {
    // The room's clear colour, (0.453125, 0.26953125, 0.06640625).
    return near(topLeft(shot), 116, 69, 17) && near(topMiddle(shot), 116, 69, 17);
}

bool isSky(const Screenshot& shot) {
    // Sky (160/237, 189/237, 1) or a white cloud: blue is full either way.
    for (const uint8_t* pixel : {topLeft(shot), topMiddle(shot)}) {
        if (isBlack(pixel) || pixel[2] < 245) {
            return false;
        }
    }
    return true;
}

// Which pixels of the text band are black: what the prompt and field show.
std::vector<bool> textOf(const Screenshot& shot) {
    std::vector<bool> text;
    for (int y = TextBandLow; y < TextBandHigh; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            text.push_back(isBlack(shot.at(x, y)));
        }
    }
    return text;
}

// Waits until the prompt or field shows something else than before and has
// not changed for a while: the client has taken every event sent so far.
// On a time-out the last picture is kept for a look.
bool textSettled(ClientDriver& driver, std::vector<bool>& text) {
    const std::vector<bool> before = text;
    auto since = std::chrono::steady_clock::now();
    int changes = 0;
    Screenshot last;
    const bool settled = driver.waitFor(
        [&](const Screenshot& shot) {
            std::vector<bool> now = textOf(shot);
            const auto at = std::chrono::steady_clock::now();
            if (now != text) {
                text = std::move(now);
                since = at;
                ++changes;
                return false;
            }
            return text != before && at - since >= Settled;
        },
        Patience, &last);
    if (!settled) {
        ADD_FAILURE() << "the text changed " << changes << " times";
        TestSupport::saveArtefact(last, "playthrough-unsettled.png");
    }
    return settled;
}

}  // namespace

TEST(Playthrough, TypeTheFieldsReachTheLobbyAndEnterTheArenaWithF4) {
    TestSupport::ServerProcess server(TestSupport::makeTempDir());
    ASSERT_TRUE(server.isListening()) << server.process().output();
    const std::string port = std::to_string(server.port());

    const std::string dir = TestSupport::makeRuntimeDir();
    TestSupport::ChildProcess client(BRINDLEMOOR_CLIENT_PATH, {}, dir, TestSupport::clientEnvironment());
    ClientDriver driver(client.pid());
    ASSERT_TRUE(driver.attach(Patience)) << client.output();

    // The connect screen, once the cover has slid off and the prompt shows.
    Screenshot shot;
    ASSERT_TRUE(driver.waitFor(
        [](const Screenshot& s) {
            const auto text = textOf(s);
            return !isBlack(topLeft(s)) && std::count(text.begin(), text.end(), true) > 0;
        },
        Patience, &shot))
        << client.output();
    std::vector<bool> text = textOf(shot);

    const struct {
        const char* typed;
        std::string value;
    } fields[] = {{"name", "Tester"}, {"address", "127.0.0.1"}, {"port", port}};
    for (const auto& field : fields) {
        SCOPED_TRACE(field.typed);
        ASSERT_TRUE(driver.type(field.value));
        ASSERT_TRUE(textSettled(driver, text));
        if (field.value == "Tester") {
            EXPECT_TRUE(TestSupport::saveArtefact(driver.screenshot(), "playthrough-connect-screen.png"));
        }
        ASSERT_TRUE(driver.key("Return"));
        if (field.value != port) {
            ASSERT_TRUE(textSettled(driver, text));
        }
    }

    ASSERT_TRUE(driver.waitFor(isLobby, Patience, &shot)) << server.process().output() << client.output();
    EXPECT_TRUE(server.process().waitForOutput("Name: Tester\n", 5s)) << server.process().output();
    EXPECT_EQ(TestSupport::readFile(dir + "/data.txt"), "Tester\n127.0.0.1\n" + port);
    // Time for the player to land on the floor in the picture.
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(TestSupport::saveArtefact(driver.screenshot(), "playthrough-lobby.png"));

    ASSERT_TRUE(driver.key("F4"));
    ASSERT_TRUE(driver.waitFor(isSky, Patience, &shot)) << server.process().output() << client.output();
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(TestSupport::saveArtefact(driver.screenshot(), "playthrough-arena.png"));

    ASSERT_TRUE(TestSupport::requestWindowClose(client.pid()));
    EXPECT_EQ(client.waitForExit(20s), 0) << client.output();
    EXPECT_TRUE(server.process().waitForOutput("Player (Tester) disconected. ID: 0\n", 10s))
        << server.process().output();
    EXPECT_FALSE(TestSupport::fileExists(dir + "/CrashReport.txt")) << TestSupport::readFile(dir + "/CrashReport.txt");
}

TEST(Playthrough, EscapeAtTheNamePromptEndsTheProgram) {
    const std::string dir = TestSupport::makeRuntimeDir();
    TestSupport::ChildProcess client(BRINDLEMOOR_CLIENT_PATH, {}, dir, TestSupport::clientEnvironment());
    ClientDriver driver(client.pid());
    ASSERT_TRUE(driver.attach(Patience)) << client.output();
    ASSERT_TRUE(driver.waitFor([](const Screenshot& s) { return !isBlack(topLeft(s)); }, Patience));
    ASSERT_TRUE(driver.key("Escape"));
    EXPECT_EQ(client.waitForExit(20s), 0) << client.output();
    // Nothing was confirmed, so nothing was remembered.
    EXPECT_FALSE(TestSupport::fileExists(dir + "/data.txt"));
    EXPECT_FALSE(TestSupport::fileExists(dir + "/CrashReport.txt"));
}
