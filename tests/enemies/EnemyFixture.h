#pragma once
// What the enemy tests share: the headless server with its real fight
// level in a known arena, stepped tick by tick as the network tick steps
// it, so that the level's own grid rebuild is what the enemies, bombs and
// shots rely on; and a way to tell what the generator will draw.

#include <cstdint>
#include <vector>

#include "core/Random.h"
#include "elements/ElementsFixture.h"
#include "Globals.h"
#include "levels/FightLevel.h"
#include "physics/CollisionBox.h"

namespace EnemiesTest {

// Ledges 1 to 4 at the left x and widths the lobby might draw.
constexpr CoglingGame::ArenaLayout Layout{14.5f, 1.0f, 14.75f, 0.5f, 15.1f, 1.2f, 15.35f, 1.9f};
// With this layout the fight level's geometry spans these x: the main
// platform with its hull and block, the ledges above it, the steps right of
// it.
constexpr float GeometryLeft = 14.2578125f;
constexpr float GeometryRight = 19.5078125f;

class Fight {
public:
    Fight() : level(*CoglingGame::fightLevel) { level.configure(Layout); }

    // One server tick of the fight level, as the network tick runs it.
    void tick() {
        level.serverTick();
        level.sendChanges();
        level.processRemovals();
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            tick();
        }
    }

    template <typename T>
    T* spawn(glm::vec3 at, uint8_t state = 0, glm::vec3 velocity = glm::vec3(0.0f)) {
        auto* enemy = new T(Kestrum::NetworkedObject::nextId(), &level, true, state, at, velocity);
        level.addObject(std::unique_ptr<Kestrum::NetworkedObject>(enemy));
        return enemy;
    }
    // Whether the object of that id is still in the level (by id: a removed
    // object is gone).
    bool holds(uint32_t id) const { return level.findObject(id) != nullptr; }

    // The fight level's objects of a type, ascending by id.
    template <typename T>
    std::vector<T*> all() const {
        std::vector<T*> found;
        for (const auto& entry : level.objects()) {
            if (auto* object = dynamic_cast<T*>(entry.second)) {
                found.push_back(object);
            }
        }
        return found;
    }
    const Kestrum::CollisionBox& platform() const { return *level.geometryBoxes().front(); }

    ElementsTest::Server server;
    CoglingGame::FightLevel& level;
};

// The next n draws from a seed, without disturbing the generator's use.
inline std::vector<uint32_t> drawsFrom(uint32_t seed, int n) {
    Kestrum::srand15(seed);
    std::vector<uint32_t> draws;
    for (int i = 0; i < n; ++i) {
        draws.push_back(static_cast<uint32_t>(Kestrum::rand15()));
    }
    Kestrum::srand15(seed);
    return draws;
}

// The first seed from 1 on whose first draw satisfies the test.
template <typename Test>
uint32_t seedWhere(Test test) {
    for (uint32_t seed = 1;; ++seed) {
        if (test(drawsFrom(seed, 1)[0])) {
            return seed;
        }
    }
}

}  // namespace EnemiesTest
