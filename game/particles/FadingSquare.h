#pragma once
// What the collect sparks and the explosion flash share: a coloured square
// drawn after everything else of its depth, which every second update grows
// and loses a twentieth of full opacity.

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

namespace Kestrum {
class DrawableFilled;
}

namespace CoglingGame {

struct SquareLook {
    float side;
    float red;
    float green;
    float blue;
    float pivot;
};

// Its first point at the position's x and y, on the position's z.
std::unique_ptr<Kestrum::DrawableFilled> makeFadingSquare(glm::vec3 position, const SquareLook& look);

// One update of the fade; alpha is the square's opacity as the particle
// keeps it.
void fadeStep(Kestrum::DrawableFilled& shape, uint8_t& tickCount, float& alpha, float growth);

}  // namespace CoglingGame
