#pragma once
// What the wave and statistics tests share: a real game server in this
// process with bare ENet clients as its players, stepped one server tick at
// a time, and the ways a test ends a match or a wave quickly with the real
// rules (damage to the players or the airship, enemies killed).

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CoglingGame.h"
#include "Globals.h"
#include "elements/Player.h"
#include "levels/FightLevel.h"
#include "levels/WaitLevel.h"
#include "net/Channels.h"
#include "net/GameMessages.h"
#include "net/NetworkedGame.h"
#include "net/PeerRecord.h"
#include "core/Random.h"
#include "physics/CollisionGrid.h"
#include "support/GameLoopback.h"
#include "waves/WaveDirector.h"

namespace WavesTest {

using TestSupport::Bytes;
using TestSupport::RawClient;
using Game = ::CoglingGame::CoglingGame;

class Match {
public:
    // A fixed seed in place of the game object's address.
    explicit Match(int32_t playerCap = 12) : net(playerCap) { Kestrum::srand15(1); }

    TestSupport::GameLoopback net;

    CoglingGame::WaveDirector& director() { return CoglingGame::fightLevel->director(); }

    RawClient& join(const std::string& name) { return net.join(name); }

    // Every given client readies up; returns once the tick that started the
    // match has run (its director tick counted the first pause tick).
    bool start(const std::vector<RawClient*>& players) {
        for (RawClient* player : players) {
            player->send(Kestrum::EventChannel, CoglingGame::encodeReadyToggle(true), ENET_PACKET_FLAG_RELIABLE);
        }
        return net.pump([&] { return net.server.isGameRunning(); });
    }

    // One server tick, the clients serviced after it.
    void tick(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) {
            net.server.update();
            for (auto& client : net.clients) {
                client->service();
            }
        }
    }

    // Ticks until done holds (checked after each tick); false after limit.
    bool tickUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            tick();
            if (done()) {
                return true;
            }
        }
        return false;
    }

    // Lets the clients take what is on its way without a server tick.
    void settle() {
        for (int i = 0; i < 50; ++i) {
            for (auto& client : net.clients) {
                client->service();
            }
        }
    }

    static CoglingGame::Player* player(const RawClient& client) {
        for (auto* level : {static_cast<Kestrum::Level*>(CoglingGame::fightLevel),
                            static_cast<Kestrum::Level*>(CoglingGame::waitLevel)}) {
            if (auto* found = dynamic_cast<CoglingGame::Player*>(level->findObject(client.peerId()))) {
                return found;
            }
        }
        return nullptr;
    }

    static Kestrum::PeerRecord* record(const RawClient& client) {
        const auto& peers = Kestrum::NetworkedGame::peers();
        const auto found = peers.find(client.peerId());
        return found == peers.end() ? nullptr : Kestrum::NetworkedGame::peerRecord(found->second);
    }

    // Everything of the fight that is not a player.
    static std::vector<Kestrum::NetworkedObject*> nonPlayers() {
        std::vector<Kestrum::NetworkedObject*> found;
        const auto firstId = static_cast<uint32_t>(Kestrum::NetworkedGame::playerCap());
        for (const auto& entry : CoglingGame::fightLevel->objects()) {
            if (entry.first >= firstId) {
                found.push_back(entry.second);
            }
        }
        return found;
    }

    // Stands in for players who shoot down everything at once.
    static void killEnemies() {
        for (Kestrum::NetworkedObject* object : nonPlayers()) {
            object->kill();
        }
    }

    // The type ids of what the fight holds besides the players, by id.
    static std::map<uint32_t, uint8_t> nonPlayerTypes() {
        std::map<uint32_t, uint8_t> types;
        for (Kestrum::NetworkedObject* object : nonPlayers()) {
            types[object->id()] = object->typeId();
        }
        return types;
    }
    // What appeared in the fight since before.
    static std::vector<Kestrum::NetworkedObject*> newSince(const std::map<uint32_t, uint8_t>& before) {
        std::vector<Kestrum::NetworkedObject*> found;
        for (Kestrum::NetworkedObject* object : nonPlayers()) {
            if (before.find(object->id()) == before.end()) {
                found.push_back(object);
            }
        }
        return found;
    }

    static size_t enemiesInGrid() { return CoglingGame::fightLevel->enemyGrid()->boxes().size(); }

    // Ticks through the pause (if in one) and the wave, killing every enemy
    // as it comes, until that wave has been completed; false when the match
    // ended instead.
    bool clearWave() {
        const int32_t wave = director().wave() + (director().betweenWaves() ? 1 : 0);
        return tickUntil(
            [&] {
                killEnemies();
                return director().betweenWaves() && director().wave() == wave;
            },
            20000);
    }
};

// Clears waves until wave has been completed (and the pause after it begun).
inline bool clearWavesTo(Match& match, int32_t wave) {
    while (match.director().wave() < wave || !match.director().betweenWaves()) {
        if (!match.clearWave()) {
            return false;
        }
    }
    return true;
}

// Every packet a client received on the event channel whose first byte is kind.
inline std::vector<Bytes> events(const RawClient& client, CoglingGame::EventKind kind) {
    std::vector<Bytes> found;
    for (const Bytes& bytes : TestSupport::packetsOn(client, Kestrum::EventChannel)) {
        if (!bytes.empty() && bytes[0] == static_cast<uint8_t>(kind)) {
            found.push_back(bytes);
        }
    }
    return found;
}

// A seed whose first draw of the generator satisfies want.
inline uint32_t seedWhoseFirstDraw(const std::function<bool(int)>& want) {
    for (uint32_t seed = 1;; ++seed) {
        Kestrum::srand15(seed);
        if (want(Kestrum::rand15())) {
            return seed;
        }
    }
}

}  // namespace WavesTest
