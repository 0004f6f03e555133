#pragma once
// The shots of the players' weapons: they fly straight, hit the first live
// enemy they meet for the shooter, and end at the level's edges and on its
// geometry. Their sprite follows them in x and y.

#include "shots/Shot.h"

namespace CoglingGame {

class PlayerShot : public Shot {
public:
    using Shot::Shot;

    void localStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
    void simulate(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
    void clientStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
};

}  // namespace CoglingGame
