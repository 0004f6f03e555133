// The real client against the real server, played by X events: the player
// walks right with the arrow key and fires with the mouse; a second, scripted
// peer in the same lobby sees it move and sees its shots.

#include <gtest/gtest.h>

#include <thread>

#include "net/Channels.h"
#include "net/ObjectMessages.h"
#include "net/StateMessages.h"
#include "support/ChildProcess.h"
#include "support/ClientDriver.h"
#include "support/PrivateDisplay.h"
#include "support/ServerProcess.h"
#include "playthrough/PlaythroughSteps.h"
#include "support/X11Windows.h"
#include "support/net/RawClient.h"

using namespace std::chrono_literals;
using TestSupport::ClientDriver;
using TestSupport::RawClient;
using TestSupport::Screenshot;

namespace {

constexpr auto Patience = 40s;
constexpr uint8_t PlayerType = 0;
constexpr uint8_t AirplaneShotType = 3;

// Services the watcher for a while, so it keeps everything the server sends.
void watch(RawClient& watcher, std::chrono::milliseconds span) {
    Playthrough::serviceUntil(watcher, [] { return false; }, span);
}

std::vector<Kestrum::ObjectCreate> creates(const RawClient& watcher) {
    std::vector<Kestrum::ObjectCreate> found;
    for (const auto& packet : watcher.on(Kestrum::ObjectChannel, Kestrum::ObjectCreate::Length)) {
        if (auto create = Kestrum::ObjectCreate::decode(packet.bytes.data(), packet.bytes.size())) {
            found.push_back(*create);
        }
    }
    return found;
}

// The walker's positions as the watcher hears them (full states only).
std::vector<float> positionsOf(const RawClient& watcher, uint32_t id) {
    std::vector<float> xs;
    for (const auto& packet : watcher.on(Kestrum::StateChannel, Kestrum::RemotePlayerState::FullLength)) {
        auto state = Kestrum::RemotePlayerState::decode(packet.bytes.data(), packet.bytes.size());
        if (state && state->id == id) {
            xs.push_back(state->position.x);
        }
    }
    return xs;
}

}  // namespace

TEST(Playthrough, ThePlayerWalksAndFiresAndAnotherPeerSeesIt) {
    // The arrow key and the button are held: no other test's window may take
    // the focus and let them go.
    TestSupport::PrivateDisplay display;
    ASSERT_TRUE(display.isReady());
    TestSupport::ServerProcess server(TestSupport::makeTempDir());
    ASSERT_TRUE(server.isListening()) << server.process().output();

    // The fields are remembered from an earlier start: three ENTERs connect.
    const std::string dir = Playthrough::runtimeDirRemembering("Walker", server.port());
    TestSupport::ChildProcess client(BRINDLEMOOR_CLIENT_PATH, {}, dir, TestSupport::clientEnvironment());
    ClientDriver driver(client.pid());
    ASSERT_TRUE(driver.attach(Patience)) << client.output();
    ASSERT_TRUE(Playthrough::confirmRememberedFields(driver, Patience));
    ASSERT_TRUE(driver.waitFor(Playthrough::lobbyShown, Patience)) << server.process().output() << client.output();
    ASSERT_TRUE(server.process().waitForOutput("Name: Walker\n", 10s));

    RawClient watcher;
    watcher.connect(server.port());
    ASSERT_TRUE(Playthrough::serviceUntil(watcher, [&] { return watcher.isConnected(); }, 10s));
    watcher.send(Kestrum::HelloChannel, {'W', 'a', 't', 'c', 'h'}, ENET_PACKET_FLAG_RELIABLE);
    uint32_t walker = UINT32_MAX;
    ASSERT_TRUE(Playthrough::serviceUntil(
        watcher,
        [&] {
            for (const auto& create : creates(watcher)) {
                if (create.typeId == PlayerType && create.id != watcher.peerId()) {
                    walker = create.id;
                }
            }
            return walker != UINT32_MAX;
        },
        10s));
    // The lobby's cover gives play input back after 51 ticks.
    watch(watcher, 1500ms);
    ASSERT_TRUE(Playthrough::serviceUntil(watcher, [&] { return !positionsOf(watcher, walker).empty(); }, 10s));
    const float start = positionsOf(watcher, walker).back();

    // Held until the other peer sees the walk: a loaded machine runs the
    // client's ticks late, and a stall longer than the loop's limit drops them.
    ASSERT_TRUE(driver.keyDown("Right"));
    EXPECT_TRUE(Playthrough::serviceUntil(watcher, [&] { return positionsOf(watcher, walker).back() > start + 0.2f; }, 10s))
        << "from " << start << " to " << positionsOf(watcher, walker).back();
    ASSERT_TRUE(driver.keyUp("Right"));

    // Aim to the right of the player and hold the button: paper planes.
    ASSERT_TRUE(driver.pointerTo(650, 300));
    ASSERT_TRUE(driver.leftButton(true));
    const auto planeFrom = [&](uint32_t owner) {
        for (const auto& create : creates(watcher)) {
            if (create.typeId == AirplaneShotType && create.owner == owner) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(Playthrough::serviceUntil(watcher, [&] { return planeFrom(walker); }, 10s));
    watch(watcher, 300ms);
    EXPECT_TRUE(TestSupport::saveArtefact(driver.screenshot(), "playthrough-walk-and-fire.png"));
    ASSERT_TRUE(driver.leftButton(false));

    ASSERT_TRUE(TestSupport::requestWindowClose(client.pid()));
    EXPECT_EQ(client.waitForExit(20s), 0) << client.output();
    EXPECT_FALSE(TestSupport::fileExists(dir + "/CrashReport.txt")) << TestSupport::readFile(dir + "/CrashReport.txt");
}
