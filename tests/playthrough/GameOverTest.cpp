// The real client and the real server through a whole match: the player
// walks off the platform until he is down, the match ends when wave 1
// starts, the client shows the game-over figures over the lobby, and F4
// hides them and readies the player for the next match.

#include <gtest/gtest.h>

#include <thread>

#include "support/ChildProcess.h"
#include "support/ClientDriver.h"
#include "support/PrivateDisplay.h"
#include "support/ServerProcess.h"
#include "playthrough/PlaythroughSteps.h"
#include "support/X11Windows.h"

using namespace std::chrono_literals;
using TestSupport::ClientDriver;
using TestSupport::Screenshot;

namespace {

// Longer than the 600-tick pause before wave 1, on a busy machine.
constexpr auto Patience = 60s;

bool near(const uint8_t* pixel, int r, int g, int b) {
    return std::abs(pixel[0] - r) <= 10 && std::abs(pixel[1] - g) <= 10 && std::abs(pixel[2] - b) <= 10;
}

const uint8_t* topMiddle(const Screenshot& shot) {
    return shot.at(shot.width / 2, shot.height - 6);
}

// The room's clear colour along the top edge: the cover has slid off.
bool isLobby(const Screenshot& shot) {
    return near(topMiddle(shot), 116, 69, 17) && near(shot.at(5, shot.height - 6), 116, 69, 17);
}

bool isSky(const Screenshot& shot) {
    return topMiddle(shot)[2] > 245 && topMiddle(shot)[0] > 100;
}

// Black pixels where the game-over text stands (window pixels, from the
// bottom left: x 100 to 600, y 200 to 558).
int textPixels(const Screenshot& shot) {
    int black = 0;
    for (int y = 200; y < 558 && y < shot.height; ++y) {
        for (int x = 100; x < 600 && x < shot.width; ++x) {
            const uint8_t* p = shot.at(x, y);
            black += p[0] < 40 && p[1] < 40 && p[2] < 40;
        }
    }
    return black;
}

}  // namespace

TEST(Playthrough, AMatchEndsInTheGameOverFiguresAndTheLobby) {
    // The arrow key is held until the game over: no other test's window may
    // take the focus and let it go.
    TestSupport::PrivateDisplay display;
    ASSERT_TRUE(display.isReady());
    TestSupport::ServerProcess server(TestSupport::makeTempDir());
    ASSERT_TRUE(server.isListening()) << server.process().output();
    const std::string dir = Playthrough::runtimeDirRemembering("Faller", server.port());
    TestSupport::ChildProcess client(BRINDLEMOOR_CLIENT_PATH, {}, dir, TestSupport::clientEnvironment());
    ClientDriver driver(client.pid());
    ASSERT_TRUE(driver.attach(Patience)) << client.output();
    ASSERT_TRUE(Playthrough::confirmRememberedFields(driver, Patience));
    Screenshot lobby;
    ASSERT_TRUE(driver.waitFor(isLobby, Patience, &lobby)) << server.process().output() << client.output();
    ASSERT_TRUE(server.process().waitForOutput("Name: Faller\n", 10s));
    std::this_thread::sleep_for(500ms);
    const int lobbyText = textPixels(driver.screenshot());

    // Into the fight, then left off the main platform: every fall costs a
    // hit point, the fifth leaves the player down before wave 1.
    ASSERT_TRUE(driver.key("F4"));
    ASSERT_TRUE(driver.waitFor(isSky, Patience)) << server.process().output() << client.output();
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(driver.keyDown("Left"));

    Screenshot over;
    const bool shown = driver.waitFor(
        [&](const Screenshot& s) { return isLobby(s) && textPixels(s) > lobbyText + 3000; }, 2 * Patience, &over);
    ASSERT_TRUE(driver.keyUp("Left"));
    TestSupport::saveArtefact(over, "game-over.png");
    ASSERT_TRUE(shown) << server.process().output() << client.output();

    // F4 puts the figures away and readies the player: with everybody ready
    // the next match begins.
    ASSERT_TRUE(driver.key("F4"));
    Screenshot next;
    EXPECT_TRUE(driver.waitFor([&](const Screenshot& s) { return isSky(s) && textPixels(s) < lobbyText + 3000; },
                               Patience, &next))
        << server.process().output() << client.output();
    TestSupport::saveArtefact(next, "game-over-next-match.png");

    ASSERT_TRUE(TestSupport::requestWindowClose(client.pid()));
    EXPECT_EQ(client.waitForExit(20s), 0) << client.output();
    EXPECT_FALSE(TestSupport::fileExists(dir + "/CrashReport.txt")) << TestSupport::readFile(dir + "/CrashReport.txt");
}
