#pragma once
// A bomb lobbed from behind the play plane: it flies in z and bursts
// where it reaches the plane, whoever stands there.

#include "shots/Shot.h"

namespace CoglingGame {

class BombLaunched : public Shot {
public:
    static constexpr uint8_t TypeId = ::CoglingGame::TypeId::BombLaunched;
    static constexpr float Size = 0.0625f;

    BombLaunched(uint32_t id, uint32_t ownerId, bool local, Kestrum::Level* level, uint8_t damage, glm::vec3 position,
                 glm::vec3 velocity);

    uint8_t typeId() const override { return TypeId; }
    void buildPresentation() override;
    // The flash and bang of an explosion instead of the hit mark.
    void deathEffect() override { explode(); }
    void localStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
    void simulate(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
    void clientStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
};

}  // namespace CoglingGame
