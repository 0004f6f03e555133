// A server and a client on the framework, in two processes, over ENet on
// 127.0.0.1 at the real tick rate: the client connects and says hello, walks
// its predicted player, sees a server object appear, move and go, and is
// corrected when the server pushes its player.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/ChildProcess.h"
#include "support/net/AddTo.h"
#include "support/net/TestGame.h"

using namespace Kestrum;
using namespace std::chrono_literals;
using TestSupport::ChildProcess;
using TestSupport::TestGame;
using TestSupport::TestObject;

namespace {

constexpr float Push = 25.0f / 256.0f;
constexpr uint32_t TicksPerSecond = 60;

// The server's script: a moving object once the player is in, a push once
// the player has walked, the object's end a while later; it stops when its
// client has left (or after 30 s).
int runServer() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    TestGame game(NetworkRole::Server, 0, 4);
    std::printf("port %d\n", game.port());
    uint32_t playerSince = 0;
    uint32_t thingSince = 0;
    TestObject* thing = nullptr;
    bool pushed = false;
    bool killed = false;
    game.afterTick = [&](TestGame& g) {
        const uint32_t tick = g.tickCount();
        auto* player = static_cast<TestObject*>(g.lobby().findObject(0));
        if (player && !playerSince) {
            playerSince = tick;
        }
        if (player && !thing && tick > playerSince + 30) {
            thing = TestObject::thing(NetworkedObject::nextId(), &g.lobby(), true, {1, 2, -1}, {1.0f / 256.0f, 0, 0});
            TestSupport::addTo(g.lobby(), thing);
            thingSince = tick;
            std::printf("spawned %u\n", thing->id());
        }
        if (player && !pushed && player->position().x > g.lobby().spawn.x + 0.2f) {
            player->addImpulse({0, Push, 0});
            pushed = true;
            std::printf("pushed\n");
        }
        // Deleted at the end of the tick it was killed in.
        if (thing && !killed && tick > thingSince + 120) {
            thing->kill();
            killed = true;
            std::printf("killed\n");
        }
        if (g.clientsGone > 0 || tick > 30 * TicksPerSecond) {
            Game::quit();
        }
    };
    game.run();
    return 0;
}

struct Observed {
    bool connected = false;
    bool ownPlayer = false;
    float ownStartX = 0;
    float ownX = 0;
    bool sawThing = false;
    float thingFirstX = 0;
    float thingLastX = 0;
    bool thingGone = false;
    bool corrected = false;
};

}  // namespace

TEST(Replication, ServerAndClientInTwoProcesses) {
    ChildProcess server(runServer);
    ASSERT_TRUE(server.started());
    const uint16_t port = TestSupport::portInOutput(server, 10000ms);
    ASSERT_NE(port, 0) << server.output();

    Observed seen;
    {
        TestGame client(NetworkRole::Client);
        ASSERT_TRUE(client.connect("127.0.0.1", port));
        client.buttons = 0x02;  // walk right
        uint32_t thingId = 0;
        client.afterTick = [&](TestGame& c) {
            if (!c.isConnected()) {
                c.pollConnection();
            }
            seen.connected = seen.connected || c.isConnected();
            if (TestObject* own = c.localTestPlayer()) {
                if (!seen.ownPlayer) {
                    seen.ownStartX = own->position().x;
                }
                seen.ownPlayer = true;
                seen.ownX = own->position().x;
                seen.corrected = seen.corrected || own->velocity().y == Push;
            }
            Level* level = c.currentLevel();
            for (uint32_t id : c.createdIds) {
                if (id != c.ownPeerId()) {
                    thingId = id;
                }
            }
            if (NetworkedObject* thing = thingId && level ? level->findObject(thingId) : nullptr) {
                if (!seen.sawThing) {
                    seen.thingFirstX = thing->position().x;
                }
                seen.sawThing = true;
                seen.thingLastX = thing->position().x;
            } else if (seen.sawThing) {
                seen.thingGone = true;
            }
            const bool done = seen.thingGone && seen.corrected;
            if (done || c.tickCount() > 20 * TicksPerSecond) {
                // Leaves as a closed window does: the server hears it at once.
                c.leave = true;
            }
        };
        client.run();
        EXPECT_EQ(client.hello, "tester");
    }

    ASSERT_TRUE(server.waitForExit(15000ms).has_value()) << server.output();
    const std::string& out = server.output();
    EXPECT_NE(out.find("New client connected. ID: 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Player (tester) disconected. ID: 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("pushed"), std::string::npos) << out;

    EXPECT_TRUE(seen.connected);
    ASSERT_TRUE(seen.ownPlayer) << "the client's player reached it after the level change";
    EXPECT_GT(seen.ownX, seen.ownStartX + 0.2f) << "predicted: it walks at once";
    ASSERT_TRUE(seen.sawThing);
    EXPECT_GT(seen.thingLastX, seen.thingFirstX) << "the server's object moves on the client";
    EXPECT_TRUE(seen.thingGone) << "its removal reached the client";
    // Only a reconciliation sets the vertical velocity; how many ticks it
    // replays depends on the latency (on loopback often none).
    EXPECT_TRUE(seen.corrected) << "the push reached the client's player";
}
