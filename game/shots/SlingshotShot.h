#pragma once
// The Slingshot's pebble: flies straight until it hits an enemy, the level
// geometry or the level's edge.

#include "shots/Shot.h"

namespace CoglingGame {

class SlingshotShot : public Shot {
public:
    static constexpr uint8_t TypeId = 1;
    static constexpr float Size = 0.03125f;

    SlingshotShot(uint32_t id, uint32_t ownerId, bool local, Kestrum::Level* level, uint8_t damage, glm::vec3 position,
       glm::vec3 velocity);

    uint8_t typeId() const override { return TypeId; }
    void localStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
    void simulate(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
    void clientStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
};

}  // namespace CoglingGame
