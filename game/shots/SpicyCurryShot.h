#pragma once
// A flame of the Spicy Curry: it burns for a few ticks only. The clients
// never end it themselves (their lifetime is unbounded); the server's
// removal does.

#include "shots/PlayerShot.h"

namespace CoglingGame {

class SpicyCurryShot : public PlayerShot {
public:
    static constexpr uint8_t TypeId = ::CoglingGame::TypeId::SpicyCurryShot;
    static constexpr float Size = 0.0625f;
    static constexpr int32_t EndlessLifetime = 2147483647;

    SpicyCurryShot(uint32_t id, uint32_t ownerId, bool local, Kestrum::Level* level, uint8_t damage,
                   glm::vec3 position, glm::vec3 velocity, int32_t lifetime);

    uint8_t typeId() const override { return TypeId; }
    void buildPresentation() override;
    void localStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;

    int32_t lifetime() const { return lifetime_; }

private:
    int32_t lifetime_;
};

}  // namespace CoglingGame
