#pragma once
// The airship's health on the fight level's screen: a green bar in a frame,
// two image widths long per point of health. Client only.

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

namespace Kestrum {
class DrawableInterface;
class Spriteset;
class Stage;
}  // namespace Kestrum

namespace CoglingGame {

class BaseHealthbar {
public:
    static constexpr uint32_t StartScale = 200;

    // The game's frame panel and white image, the frame at position.
    explicit BaseHealthbar(glm::vec3 position);
    BaseHealthbar(glm::vec3 position, const Kestrum::Spriteset* frameSheet, const Kestrum::Spriteset* barSheet);
    virtual ~BaseHealthbar();
    BaseHealthbar(const BaseHealthbar&) = delete;
    BaseHealthbar& operator=(const BaseHealthbar&) = delete;

    // The bar's length is set from the value itself (one image width at 0),
    // never by dividing the last one out, so it neither drifts nor loses its
    // height.
    void setValue(uint32_t health);
    void addToStage(Kestrum::Stage* stage);
    void removeFromStage(Kestrum::Stage* stage);

    uint32_t barScale() const { return barScale_; }
    const glm::vec3& position() const { return position_; }
    Kestrum::DrawableInterface* frame() const { return frame_.get(); }
    Kestrum::DrawableInterface* bar() const { return bar_.get(); }

private:
    uint32_t barScale_ = StartScale;
    glm::vec3 position_;
    std::unique_ptr<Kestrum::DrawableInterface> frame_;
    std::unique_ptr<Kestrum::DrawableInterface> bar_;
    // Half the frame's pixel height: the bar's height factor.
    float barHeight_;
};

}  // namespace CoglingGame
