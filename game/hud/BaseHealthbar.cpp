/*
 * Draws a gauge from two sprites, a frame and a coloured bar in front of it, and stretches the bar
 * with the health value. The constructor takes the bar's place and height from the frame's pixel
 * size, and setValue afterwards changes only the length. The stage is handed raw pointers while
 * this object keeps ownership, so take the gauge off the stage before destroying it.
 */
#include "hud/BaseHealthbar.h"

#include <algorithm>

#include "Resources.h"
#include "render/DrawableInterface.h"
#include "render/Spriteset2D.h"
#include "render/Stage.h"

namespace CoglingGame {

namespace {
// Just in front of the frame.
constexpr float BarLift = 0.01f;
}  // namespace

BaseHealthbar::BaseHealthbar(glm::vec3 position) : BaseHealthbar(position, tile9Panel, whiteSheet) {}

BaseHealthbar::BaseHealthbar(glm::vec3 position, const Kestrum::Spriteset* frameSheet,
                             const Kestrum::Spriteset* barSheet)
    : position_(position) {
    frame_ = std::make_unique<Kestrum::DrawableInterface>(frameSheet, position.x, position.y, position.z);
    const float frameWidth = frame_->tilePixelWidth();
    const float frameHeight = frame_->tilePixelHeight();
    barHeight_ = frameHeight / 2.0f;
    // For a frame 32 pixels high the bar starts 8 down and has a height factor of 16.
    bar_ = std::make_unique<Kestrum::DrawableInterface>(barSheet, position.x + frameWidth / 2.0f,
                                                        position.y + frameHeight / 4.0f, position.z - BarLift);
    bar_->scale(static_cast<float>(StartScale), barHeight_);
    bar_->setColour(0.3f, 0.5f, 0.3f, 1.0f);
}

BaseHealthbar::~BaseHealthbar() = default;

void BaseHealthbar::setValue(uint32_t health) {
    // Health 50 gives 100; health 0 gives 1, so the scale is never zero.
    barScale_ = std::max<uint32_t>(2 * health, 1);
    bar_->setScale(static_cast<float>(barScale_), barHeight_);
}

void BaseHealthbar::addToStage(Kestrum::Stage* stage) {
    stage->add2D(frame_.get());
    stage->add2D(bar_.get());
}

void BaseHealthbar::removeFromStage(Kestrum::Stage* stage) {
    stage->remove2D(frame_.get());
    stage->remove2D(bar_.get());
}

}  // namespace CoglingGame
