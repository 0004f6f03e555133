/*
 * Builds a coloured square and fades it step by step. The shape, tick count and opacity belong to
 * the caller, which must pass the same ones each time and decide itself when the square is done.
 */
#include "particles/FadingSquare.h"

#include "render/DrawableFilled.h"

namespace CoglingGame {

namespace {
constexpr float DepthOffset = 255.0f;
constexpr uint8_t TicksPerFade = 2;
constexpr float Fade = 0.05f;
}  // namespace

std::unique_ptr<Kestrum::DrawableFilled> makeFadingSquare(glm::vec3 position, const SquareLook& look) {
    const float x = position.x;
    const float y = position.y;
    const float s = look.side;
    auto shape = std::make_unique<Kestrum::DrawableFilled>(
        Kestrum::DrawableFilled::Points{x, y, x + s, y, x + s, y + s, x, y + s}, position.z);
    shape->setColour(look.red, look.green, look.blue, 1.0f);
    shape->setPivot(look.pivot, look.pivot);
    shape->setDepthOffset(DepthOffset);
    return shape;
}

void fadeStep(Kestrum::DrawableFilled& shape, uint8_t& tickCount, float& alpha, float growth) {
    // A tickCount starting at 0 gives one fade per two calls; the first call only counts.
    if (++tickCount != TicksPerFade) {
        return;
    }
    shape.scale(growth, growth);
    alpha -= Fade;
    const float* rgb = shape.cornerColour(0);
    shape.setColour(rgb[0], rgb[1], rgb[2], alpha);
    tickCount = 0;
}

}  // namespace CoglingGame
