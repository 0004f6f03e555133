#pragma once
// Base of the sixteen enemy classes: what every family shares. The server
// decides (hurt, dying, removal, rewards) and writes what the clients need
// into the state byte; the clients run the same motion and present it:
// strength tint, red hurt flash, facing and the explosions of the dying.

#include <array>
#include <cstdint>
#include <memory>

#include "elements/GameElement.h"

namespace Kestrum {
class CollisionGrid;
class Drawable3D;
class SoundBuffer;
struct StateRecord;
}  // namespace Kestrum

namespace CoglingGame {

class CoglingLevel;

// What a strength class gives its family; the weapon changes are the
// family's own.
struct EnemyStats {
    uint32_t hitPoints;
    uint32_t armour;
    float speed;
    int32_t spawnCost;
    // r = g = b of the tint (alpha 1).
    float grey;
};

// Each client sprite takes this depth offset, then it moves on by one and
// wraps at 205, so up to 205 enemies on one plane draw in a stable order.
// The server never touches it.
extern float enemyDepthCounter;

class Enemy : public GameElement {
public:
    // The state byte. Writing a bit clears the ones above it, so the
    // families write theirs first and the health state comes last.
    static constexpr uint8_t FacingLeftBit = 0;
    static constexpr uint8_t HaltedBit = 3;
    static constexpr uint8_t HurtBit = 6;
    static constexpr uint8_t DyingBit = 7;

    // The x band the aircraft turn at and the ground enemies must stay in.
    static constexpr float BandLeft = 12.2578125f;
    static constexpr float BandRight = 21.2578125f;

    static constexpr uint32_t DefaultDyingDelay = 30;
    static constexpr float DepthOffsets = 205.0f;

    Enemy(uint32_t id, Kestrum::Level* level, bool local, uint32_t hitPoints, uint32_t armour, uint8_t sendPeriod,
          uint8_t state, glm::vec3 position, glm::vec3 velocity);
    ~Enemy() override;

    // Every enemy's box is in the enemy grid from entering its level until
    // it is removed: the director counts the enemies there.
    Kestrum::CollisionGrid* homeGrid(CoglingLevel& level) const override;
    void serverStep(Kestrum::StateRecord&, glm::vec3&, glm::vec3&) override {}
    void serverLiveStep(Kestrum::StateRecord&, glm::vec3&, glm::vec3&) override {}
    // The killer's Chef and Wrench rewards.
    void onKilled(uint32_t attackerId) override;

    // What the wave director charges for this enemy.
    virtual int32_t spawnCost() const { return 0; }

    // Server, last in every path of a family's local step: the hurt and
    // dying bits, and removal once the dying phase has run its length.
    void updateHealthState(Kestrum::StateRecord& record);
    // One roll of the drop table: fourteen draws, whatever hits (each
    // pick-up dropped draws its own hop besides).
    void dropPowerups(glm::vec3 position, uint32_t slingshotOdds, uint32_t bbGunOdds, uint32_t spicyCurryOdds);

    uint32_t dyingTicks() const { return dyingTicks_; }
    uint32_t dyingDelay() const { return dyingDelay_; }
    const std::array<float, 4>& tint() const { return tint_; }

    // The next depth offset: the counter's value, then the counter moves on.
    static float takeDepthOffset();

protected:
    CoglingLevel* gameLevel() const;
    void setDyingDelay(uint32_t ticks) { dyingDelay_ = ticks; }
    void setTint(float grey) { tint_ = {grey, grey, grey, 1.0f}; }
    // The box's centre on its plane: where the enemies' shots start.
    glm::vec3 boxCentre() const;
    // Whether a match runs: the dead only drop during one.
    static bool gameRunning();
    // 1, -1 or 0: which way a velocity points, for the sideways push of the
    // bombs.
    static float signOf(float value) { return value > 0.0f ? 1.0f : value < 0.0f ? -1.0f : 0.0f; }

    // --- Client presentation ----------------------------------------------
    // For the families' buildPresentation: the sprite with its pivot at the
    // centre and a depth offset from the counter (or 0, with the counter
    // moved on all the same) as the element's main sprite, and the source
    // its sounds play from.
    void presentSprite(std::unique_ptr<Kestrum::Drawable3D> sprite, bool ownDepthOffset = true);
    // The sprite and the sound go where the enemy is.
    void followPosition(const glm::vec3& position);
    void setColour(const std::array<float, 4>& colour);
    // Red and the hurt sound while the hurt bit is set; true then.
    bool flashIfHurt(uint8_t state);
    bool isShownRed() const;
    void playSound(Kestrum::SoundBuffer* sound);
    // The sprite is drawn unturned while facing left, turned by pi about its
    // vertical axis while facing right; turned only on a change. The
    // aircraft remembers which way it turned its sprite.
    void face(bool left);
    // The same, read from the sprite's own turn about its vertical axis, so
    // that a turn made elsewhere (the walker's tipping over) counts too.
    void faceByTurn(bool left);
    // One dying client step: every fifth makes an explosion.
    void countDyingTick(const glm::vec3& position, Kestrum::SoundBuffer* sound);
    // A red flash somewhere on the sprite: four draws (x, y, z, sound).
    void explode(const glm::vec3& position, Kestrum::SoundBuffer* sound);

    static constexpr std::array<float, 4> Red{1.0f, 0.0f, 0.0f, 1.0f};

private:
    void spawnPickup(uint8_t typeId, glm::vec3 position);

    uint32_t dyingTicks_ = 0;
    uint32_t dyingDelay_ = DefaultDyingDelay;
    std::array<float, 4> tint_{1.0f, 1.0f, 1.0f, 1.0f};
    bool spriteFacesLeft_ = true;
};

}  // namespace CoglingGame
