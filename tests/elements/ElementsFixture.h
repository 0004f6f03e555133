#pragma once
// What the element tests share: a headless game server with its real
// levels, a small arena level of known geometry that rebuilds its grids
// like the fight level, a test enemy in the enemy grid, and peers that
// exist only as a statistics record.

#include <enet/enet.h>

#include <memory>
#include <vector>

#include "CoglingGame.h"
#include "elements/CoglingSling.h"
#include "elements/GameElement.h"
#include "levels/CoglingLevel.h"
#include "net/PeerRecord.h"
#include "physics/CollisionBox.h"
#include "physics/CollisionGrid.h"

namespace ElementsTest {

constexpr float Unit = 1.0f / 256.0f;

// A floor from x 10 to 20 whose top is at y 4.5.
class Arena : public CoglingGame::CoglingLevel {
public:
    static constexpr int32_t Id = 7;
    static constexpr float FloorTop = 4.5f;

    Arena() : CoglingLevel(Id, true), floor_(10.0f, 4.0f, -1.0f, 10.0f, 0.5f) {
        geometryBoxes().push_back(&floor_);
        geometryGrid()->add(&floor_);
    }
    ~Arena() override { geometryGrid()->remove(&floor_); }

    glm::vec3 spawnPoint(int32_t) override { return {12.0f, FloorTop, -1.0f}; }
    void serverUpdate() override { rebuildGrids(); }

    void rebuildGrids() {
        enemyGrid()->rebuild();
        playerGrid()->rebuild();
    }
    // One whole server tick of this level.
    void step() {
        serverTick();
        sendChanges();
        processRemovals();
    }

private:
    Kestrum::CollisionBox floor_;
};

// Stands still in the enemy grid and counts its deaths.
class TestEnemy : public CoglingGame::GameElement {
public:
    static constexpr float Size = 0.25f;

    TestEnemy(Kestrum::Level* level, glm::vec3 position, uint32_t hitPoints, uint32_t armour = 0)
        : TestEnemy(Kestrum::NetworkedObject::nextId(), level, position, hitPoints, armour) {}
    // With a player's id, the rule treats it as a player.
    TestEnemy(uint32_t id, Kestrum::Level* level, glm::vec3 position, uint32_t hitPoints, uint32_t armour)
        : GameElement(id, 0, level, hitPoints, armour, true, false, 255, 0, 0, position, glm::vec3(0.0f)) {
        collisionBox_.width = Size;
        collisionBox_.height = Size;
    }

    uint8_t typeId() const override { return 2; }
    Kestrum::CollisionGrid* homeGrid(CoglingGame::CoglingLevel& level) const override { return level.enemyGrid(); }
    void localStep(Kestrum::StateRecord&, glm::vec3&, glm::vec3&) override {}
    void simulate(Kestrum::StateRecord&, glm::vec3&, glm::vec3&) override {}
    void serverStep(Kestrum::StateRecord&, glm::vec3&, glm::vec3&) override {}
    void clientStep(Kestrum::StateRecord&, glm::vec3&, glm::vec3&) override {}
    void serverLiveStep(Kestrum::StateRecord&, glm::vec3&, glm::vec3&) override {}
    void onKilled(uint32_t attackerId) override {
        ++deaths;
        lastAttacker = attackerId;
    }
    bool allowDamage(uint32_t) override { return allow; }

    int deaths = 0;
    uint32_t lastAttacker = 0;
    bool allow = true;
};

// A peer of the server that never connected: enough for a level to find it
// and for its record to collect statistics, and skipped by every send (its
// record has no player).
struct StatsPeer {
    explicit StatsPeer(uint32_t id) {
        peer.incomingPeerID = static_cast<enet_uint16>(id);
        peer.data = &record;
        record.id = id;
    }
    ENetPeer peer{};
    Kestrum::PeerRecord record;
};

// The server and its real levels, plus the arena.
class Server {
public:
    Server() : game(0, 12) { game.init(); }
    ::CoglingGame::CoglingGame game;
    Arena arena;

    // Added to the level, which owns it from here.
    template <typename T>
    T* add(T* object, Kestrum::Level* level = nullptr) {
        (level ? level : &arena)->addObject(std::unique_ptr<Kestrum::NetworkedObject>(object));
        return object;
    }
    CoglingGame::CoglingSling* player(uint32_t id, glm::vec3 position, Kestrum::Level* level = nullptr) {
        return add(new CoglingGame::CoglingSling(nullptr, id, level ? level : &arena, false, 0, position,
                                                 glm::vec3(0.0f)),
                   level);
    }
    // The objects of a type in the arena, ascending by id.
    template <typename T>
    std::vector<T*> all() const {
        std::vector<T*> found;
        for (const auto& entry : arena.objects()) {
            if (auto* object = dynamic_cast<T*>(entry.second)) {
                found.push_back(object);
            }
        }
        return found;
    }
};

}  // namespace ElementsTest
