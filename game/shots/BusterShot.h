#pragma once
// The walkers' spinning shot: it hurts the first player it meets, and the
// airship where it strikes the geometry.

#include "shots/Shot.h"

namespace CoglingGame {

class BusterShot : public Shot {
public:
    static constexpr uint8_t TypeId = ::CoglingGame::TypeId::BusterShot;
    static constexpr float Size = 0.0625f;

    BusterShot(uint32_t id, uint32_t ownerId, bool local, Kestrum::Level* level, uint8_t damage, glm::vec3 position,
               glm::vec3 velocity);

    uint8_t typeId() const override { return TypeId; }
    void buildPresentation() override;
    void localStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
    void simulate(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
    void clientStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
};

}  // namespace CoglingGame
