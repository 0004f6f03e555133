#pragma once
// A dropped bomb: it falls under gravity and bursts on a player or on the
// level geometry, which is the airship: a burst there damages it.

#include "shots/Shot.h"

namespace CoglingGame {

class Bomb : public Shot {
public:
    static constexpr uint8_t TypeId = ::CoglingGame::TypeId::Bomb;
    static constexpr float Size = 0.0625f;

    Bomb(uint32_t id, uint32_t ownerId, bool local, Kestrum::Level* level, uint8_t damage, glm::vec3 position,
         glm::vec3 velocity);

    uint8_t typeId() const override { return TypeId; }
    void buildPresentation() override;
    // The flash and bang of an explosion instead of the hit mark.
    void deathEffect() override { explode(); }

    // Client: the bomb of both bomb classes, spinning about its centre.
    static std::unique_ptr<Kestrum::Drawable3D> makeSprite(glm::vec3 position, float depthOffset);
    void localStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
    void simulate(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
    void clientStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
};

}  // namespace CoglingGame
