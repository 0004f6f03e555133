// The player's prediction end to end: a real game server in a child process
// and a real client with its window in this one, on 127.0.0.1, in lockstep
// (the client waits until the server has taken its input before the last,
// the server until that last one is there too), so no timing enters the
// result and every answer reaches the client two ticks ahead of it. A scripted
// input sequence walks, jumps, runs into walls and fires in the lobby; the
// server's state after every tick must equal the client's prediction of
// that tick, without a single correction. Then the server pushes the
// player: the client replays from the server's state and its predictions
// match again.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "CoglingGame.h"
#include "Globals.h"
#include "elements/Player.h"
#include "levels/WaitLevel.h"
#include "shots/AirplaneShot.h"
#include "support/ChildProcess.h"

using namespace std::chrono_literals;
using CoglingGame::Player;
using CoglingGame::PlayerControls;
using TestSupport::ChildProcess;

namespace {

constexpr int TotalInputs = 170;
constexpr int PushAt = 66;  // mid-jump: the replay must start from that tick's jump
constexpr float Push = 25.0f / 256.0f;

// The script, by input number from 1. The first ones pass while the
// lobby's cover still blocks play input.
PlayerControls scripted(int input, glm::vec3 at) {
    PlayerControls c;
    if (input <= 40) {
        return c;
    }
    if (input <= 60) {
        c.right = true;
    } else if (input <= 80) {
        c.right = true;
        c.jump = true;  // held past the jump's end, into the wall
    } else if (input <= 85) {
        c.right = true;
    } else if (input <= 100) {
        c.left = true;
    } else if (input <= 102) {
        c.jump = true;
    } else if (input > 110 && input <= 120) {
        c.left = true;
        c.fire = true;
        c.aim = {at.x + 2.0f, at.y + 0.5f};
    } else if (input > 150 && input <= 160) {
        c.left = true;
    }
    return c;
}

struct Tick {
    bool took;
    float x, y, vx, vy;
};

std::string line(const Tick& t) {
    char text[160];
    std::snprintf(text, sizeof text, "S %d %a %a %a %a\n", t.took ? 1 : 0, t.x, t.y, t.vx, t.vy);
    return text;
}

Tick snapshot(const Player& p) {
    return {p.ticksSinceSend() == 0, p.position().x, p.position().y, p.velocity().x, p.velocity().y};
}

Player* lobbyPlayer() {
    for (const auto& entry : CoglingGame::waitLevel->objects()) {
        if (entry.second->typeId() == Player::TypeId) {
            return static_cast<Player*>(entry.second);
        }
    }
    return nullptr;
}

// The server's side: it ticks only while its player need not wait for an
// input (and keeps one queued), logs the player after every recorded tick
// and pushes it once.
int runServer() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    ::CoglingGame::CoglingGame game(0, 4);
    game.init();
    std::printf("port %d\n", game.port());
    std::string log;
    int taken = 0;
    const Player* seen = nullptr;
    uint32_t lastHead = 0;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline && taken < TotalInputs) {
        Player* player = lobbyPlayer();
        // A tick that takes an input waits until the next one is queued too:
        // the client is then an input ahead when the answer arrives.
        if (player && player->inputQueueSize() < 2 && player->ticksSinceSend() + 1 >= player->sendPeriod()) {
            ENetEvent event;
            if (enet_host_service(Kestrum::NetworkedGame::host(), &event, 2) > 0) {
                game.handleServerEvent(event);
            }
            continue;
        }
        game.update();
        player = lobbyPlayer();
        if (!player) {
            usleep(1000);
            continue;
        }
        if (player != seen) {
            // Arrived in this tick: nothing recorded yet.
            seen = player;
            lastHead = player->history().head();
            continue;
        }
        if (player->history().head() == lastHead) {
            continue;
        }
        lastHead = player->history().head();
        const Tick t = snapshot(*player);
        log += line(t);
        if (t.took) {
            std::printf("took %d\n", ++taken);
            if (taken == PushAt) {
                player->addImpulse({Push, 0.0f, 0.0f});
            }
        }
    }
    // The second tick of the last input.
    game.update();
    if (Player* player = lobbyPlayer()) {
        log += line(snapshot(*player));
    }
    std::printf("%send\n", log.c_str());
    return 0;
}

std::vector<Tick> parse(const std::string& text) {
    std::vector<Tick> ticks;
    std::istringstream in(text);
    std::string row;
    while (std::getline(in, row)) {
        if (row.rfind("S ", 0) != 0) {
            continue;
        }
        int took = 0;
        char x[40], y[40], vx[40], vy[40];
        if (std::sscanf(row.c_str(), "S %d %39s %39s %39s %39s", &took, x, y, vx, vy) == 5) {
            ticks.push_back({took != 0, std::strtof(x, nullptr), std::strtof(y, nullptr), std::strtof(vx, nullptr),
                             std::strtof(vy, nullptr)});
        }
    }
    return ticks;
}

// From the first tick that took an input.
std::vector<Tick> fromFirstInput(const std::vector<Tick>& ticks) {
    size_t first = 0;
    while (first < ticks.size() && !ticks[first].took) {
        ++first;
    }
    return std::vector<Tick>(ticks.begin() + static_cast<long>(first), ticks.end());
}

bool same(const Tick& a, const Tick& b) {
    return a.took == b.took && a.x == b.x && a.y == b.y && a.vx == b.vx && a.vy == b.vy;
}

struct ClientRun {
    std::vector<Tick> ticks;
    std::vector<uint32_t> replays;  // after each logged tick
    bool sawPlanes = false;
    bool acknowledged = true;
    float minX = 1e9f, maxX = -1e9f, maxY = -1e9f;
};

// The client program's game, with a look at every tick.
class ScriptedClient : public ::CoglingGame::CoglingGame {
public:
    void update() override {
        CoglingGame::update();
        afterTick();
    }
    std::function<void()> afterTick;
};

ClientRun runClient(ChildProcess& server, uint16_t port) {
    ClientRun run;
    ScriptedClient client;
    EXPECT_TRUE(client.connect("127.0.0.1", port));
    int inputs = 0;
    int ticks = 0;
    Player* scriptedPlayer = nullptr;
    client.afterTick = [&] {
        client.pollConnection();
        Player* own = CoglingGame::localPlayer();
        if (++ticks > 60 * 60 || !run.acknowledged || inputs > TotalInputs + 1) {
            Kestrum::Game::quit();
        }
        if (!own) {
            return;
        }
        if (own != scriptedPlayer) {
            scriptedPlayer = own;
            own->setControlReader([&inputs, own] { return scripted(inputs + 1, own->position()); });
        }
        const Tick t = snapshot(*own);
        run.ticks.push_back(t);
        run.replays.push_back(own->replays());
        run.minX = std::min(run.minX, t.x);
        run.maxX = std::max(run.maxX, t.x);
        run.maxY = std::max(run.maxY, t.y);
        for (const auto& entry : client.currentLevel()->objects()) {
            run.sawPlanes = run.sawPlanes || entry.second->typeId() == ::CoglingGame::AirplaneShot::TypeId;
        }
        // Lockstep one input ahead: the next input only once the server has
        // taken the one before this, so that a correction is replayed.
        if (t.took && ++inputs <= TotalInputs + 1 && inputs > 1) {
            const std::string ack = "\ntook " + std::to_string(inputs - 1) + "\n";
            run.acknowledged = server.waitForOutput(ack, 10000ms);
        }
    };
    client.run();
    return run;
}

}  // namespace

TEST(PlayerPrediction, TheServerMatchesThePredictionTickByTickAndAPushIsReconciled) {
    ChildProcess server(runServer);
    ASSERT_TRUE(server.started());
    const uint16_t port = TestSupport::portInOutput(server, 10000ms);
    ASSERT_NE(port, 0) << server.output();

    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(TestSupport::makeRuntimeDir().c_str()), 0);
    const ClientRun run = runClient(server, port);
    ASSERT_EQ(chdir(previous), 0);

    ASSERT_TRUE(server.waitForOutput("end\n", 20000ms)) << server.output();
    ASSERT_TRUE(server.waitForExit(10000ms).has_value());
    ASSERT_TRUE(run.acknowledged) << server.output();

    const std::vector<Tick> served = fromFirstInput(parse(server.output()));
    const size_t skipped = run.ticks.size() - fromFirstInput(run.ticks).size();
    const std::vector<Tick> predicted = fromFirstInput(run.ticks);
    ASSERT_EQ(served.size(), 2u * TotalInputs);
    ASSERT_GE(predicted.size(), served.size());

    // The tick that took the pushed input is the last one unaffected.
    const size_t pushTick = 2 * (PushAt - 1);
    for (size_t i = 0; i <= pushTick; ++i) {
        ASSERT_TRUE(same(served[i], predicted[i])) << "tick " << i << ": server " << line(served[i]) << "client "
                                                   << line(predicted[i]);
        EXPECT_EQ(run.replays[skipped + i], 0u) << "tick " << i;
    }
    size_t lastMismatch = pushTick;
    for (size_t i = pushTick + 1; i < served.size(); ++i) {
        if (!same(served[i], predicted[i])) {
            lastMismatch = i;
        }
    }
    EXPECT_GT(lastMismatch, pushTick) << "the push changed the course";
    EXPECT_LE(lastMismatch, pushTick + 12) << "and the next full state corrected it";
    EXPECT_GE(run.replays.back(), 1u);
    EXPECT_GE(served[pushTick + 1].vx, 20.0f / 256.0f);

    // The script did what it says.
    EXPECT_GT(run.maxX - run.minX, 1.0f);
    EXPECT_GT(run.maxY, 4.5f + 0.4f);
    EXPECT_TRUE(run.sawPlanes);
}
