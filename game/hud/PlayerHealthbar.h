#pragma once
// The local player's hit points on the fight level's screen: a row of five
// touching pips, white for each point held, faint black for each lost.
// Client only.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

namespace Kestrum {
class DrawableInterface;
class Spriteset;
class Stage;
}  // namespace Kestrum

namespace CoglingGame {

class PlayerHealthbar {
public:
    static constexpr uint32_t PipCount = 5;

    // Pips of the game's pip panel, the first at position.
    explicit PlayerHealthbar(glm::vec3 position);
    PlayerHealthbar(glm::vec3 position, const Kestrum::Spriteset* pipSheet);
    virtual ~PlayerHealthbar();
    PlayerHealthbar(const PlayerHealthbar&) = delete;
    PlayerHealthbar& operator=(const PlayerHealthbar&) = delete;

    void setValue(uint32_t hitPoints);
    void addToStage(Kestrum::Stage* stage);
    void removeFromStage(Kestrum::Stage* stage);

    uint32_t shownValue() const { return shownValue_; }
    const glm::vec3& position() const { return position_; }
    Kestrum::DrawableInterface* pip(size_t index) const { return pips_[index].get(); }

private:
    uint32_t shownValue_ = PipCount;
    glm::vec3 position_;
    std::vector<std::unique_ptr<Kestrum::DrawableInterface>> pips_;
};

}  // namespace CoglingGame
