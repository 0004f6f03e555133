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
#include "support/ServerProcess.h"
#include "playthrough/RememberedFields.h"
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

bool lobbyShown(const Screenshot& shot) {
    // The room's clear colour at the top edge, once the cover has gone.
    const uint8_t* p = shot.at(shot.width / 2, shot.height - 6);
    return std::abs(p[0] - 116) <= 10 && std::abs(p[1] - 69) <= 10 && std::abs(p[2] - 17) <= 10;
}

// Services the watcher for a while, so it keeps everything the server sends.
void watch(RawClient& watcher, std::chrono::milliseconds span) {
    const auto until = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < until) {
        watcher.service();
        std::this_thread::sleep_for(2ms);
    }
}

bool watchUntil(RawClient& watcher, const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        watcher.service();
        std::this_thread::sleep_for(2ms);
    }
    return true;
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
    TestSupport::ServerProcess server(TestSupport::makeTempDir());
    ASSERT_TRUE(server.isListening()) << server.process().output();

    // The fields are remembered from an earlier start: three ENTERs connect.
    const std::string dir = Playthrough::runtimeDirRemembering("Walker", server.port());
    TestSupport::ChildProcess client(BRINDLEMOOR_CLIENT_PATH, {}, dir, TestSupport::clientEnvironment());
    ClientDriver driver(client.pid());
    ASSERT_TRUE(driver.attach(Patience)) << client.output();
    ASSERT_TRUE(Playthrough::confirmRememberedFields(driver, Patience));
    ASSERT_TRUE(driver.waitFor(lobbyShown, Patience)) << server.process().output() << client.output();
    ASSERT_TRUE(server.process().waitForOutput("Name: Walker\n", 10s));

    RawClient watcher;
    watcher.connect(server.port());
    ASSERT_TRUE(watchUntil(watcher, [&] { return watcher.isConnected(); }, 10s));
    watcher.send(Kestrum::HelloChannel, {'W', 'a', 't', 'c', 'h'}, ENET_PACKET_FLAG_RELIABLE);
    uint32_t walker = UINT32_MAX;
    ASSERT_TRUE(watchUntil(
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
    ASSERT_TRUE(watchUntil(watcher, [&] { return !positionsOf(watcher, walker).empty(); }, 10s));
    const float start = positionsOf(watcher, walker).back();

    ASSERT_TRUE(driver.keyDown("Right"));
    watch(watcher, 700ms);
    ASSERT_TRUE(driver.keyUp("Right"));
    EXPECT_TRUE(watchUntil(watcher, [&] { return positionsOf(watcher, walker).back() > start + 0.2f; }, 10s))
        << "from " << start << " to " << positionsOf(watcher, walker).back();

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
    EXPECT_TRUE(watchUntil(watcher, [&] { return planeFrom(walker); }, 10s));
    watch(watcher, 300ms);
    EXPECT_TRUE(TestSupport::saveArtefact(driver.screenshot(), "playthrough-walk-and-fire.png"));
    ASSERT_TRUE(driver.leftButton(false));

    ASSERT_TRUE(TestSupport::requestWindowClose(client.pid()));
    EXPECT_EQ(client.waitForExit(20s), 0) << client.output();
    EXPECT_FALSE(TestSupport::fileExists(dir + "/CrashReport.txt")) << TestSupport::readFile(dir + "/CrashReport.txt");
}
