#pragma once
// The lobby's paper plane: it glides, slowly losing height down to a floor
// that depends on how steeply it was thrown.

#include "shots/PlayerShot.h"

namespace CoglingGame {

class AirplaneShot : public PlayerShot {
public:
    static constexpr uint8_t TypeId = ::CoglingGame::TypeId::AirplaneShot;
    static constexpr float Size = 0.03125f;

    AirplaneShot(uint32_t id, uint32_t ownerId, bool local, Kestrum::Level* level, uint8_t damage, glm::vec3 position,
                 glm::vec3 velocity);

    uint8_t typeId() const override { return TypeId; }
    void buildPresentation() override;
    void simulate(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
    void clientStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;

    // The lowest vertical velocity the glide reaches.
    float glideFloor() const { return glideFloor_; }

private:
    float glideFloor_;
};

}  // namespace CoglingGame
