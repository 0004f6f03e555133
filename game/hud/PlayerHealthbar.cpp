/*
 * Shows hit points as a fixed row of pips that are recoloured, not added or removed, when the
 * value changes. The vector owns the pips and the stage gets raw pointers, so take them off before
 * destroying the row.
 */
#include "hud/PlayerHealthbar.h"

#include "Resources.h"
#include "render/DrawableInterface.h"
#include "render/Spriteset2D.h"
#include "render/Stage.h"

namespace CoglingGame {

PlayerHealthbar::PlayerHealthbar(glm::vec3 position) : PlayerHealthbar(position, tile13Panel) {}

PlayerHealthbar::PlayerHealthbar(glm::vec3 position, const Kestrum::Spriteset* pipSheet) : position_(position) {
    for (uint32_t i = 0; i < PipCount; ++i) {
        // With a sheet 32 pixels wide and a start of 100, the pips stand at 100, 132, 164, 196 and
        // 228.
        const float x = position.x + static_cast<float>(i) * static_cast<float>(pipSheet->pixelWidth());
        pips_.push_back(std::make_unique<Kestrum::DrawableInterface>(pipSheet, x, position.y, position.z));
    }
}

PlayerHealthbar::~PlayerHealthbar() = default;

void PlayerHealthbar::setValue(uint32_t hitPoints) {
    shownValue_ = hitPoints;
    for (uint32_t i = 0; i < PipCount; ++i) {
        // A value of 3 lights pips 0 to 2; one above PipCount lights the whole row.
        if (i < hitPoints) {
            pips_[i]->setColour(1.0f, 1.0f, 1.0f, 1.0f);
        } else {
            pips_[i]->setColour(0.0f, 0.0f, 0.0f, 0.5f);
        }
    }
}

void PlayerHealthbar::addToStage(Kestrum::Stage* stage) {
    for (auto& pip : pips_) {
        stage->add2D(pip.get());
    }
}

void PlayerHealthbar::removeFromStage(Kestrum::Stage* stage) {
    for (auto& pip : pips_) {
        stage->remove2D(pip.get());
    }
}

}  // namespace CoglingGame
