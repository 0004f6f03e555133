#pragma once
// Base of every replicated thing that can be hit: players, shots and
// enemies. It adds hit points, armour, the collision box the levels' grids
// hold, the current weapon and the game's one damage rule. In a client it
// also owns what presents the element (its main sprite and a positional sound
// source), made by buildPresentation, and stages and registers it on entry.

#include <cstdint>
#include <memory>

#include "physics/CollisionBox.h"
#include "world/NetworkedObject.h"

namespace Kestrum {
class CollisionGrid;
class Drawable3D;
class SoundSource;
}  // namespace Kestrum

namespace CoglingGame {

class CoglingLevel;
class Weapon;

class GameElement : public Kestrum::NetworkedObject {
public:
    GameElement(uint32_t id, uint32_t owner, Kestrum::Level* level, uint32_t hitPoints, uint32_t armour,
                bool localAuthority, bool playerControlled, uint8_t sendPeriod, uint8_t keyframePeriod, uint8_t state,
                glm::vec3 position, glm::vec3 velocity);
    ~GameElement() override;

    void onLevelChanged(Kestrum::Level* previous) override;
    // Stages the shown sprite (where the level has a stage) and puts the box
    // in the home grid; leaving undoes both. Overrides call these.
    void onEnterLevel(Kestrum::Level* level) override;
    void onLeaveLevel(Kestrum::Level* level) override;

    // Client only, once, where replicas are born (before they enter their
    // level): the class makes its sprites and sound source here. The server
    // never calls it, so its elements carry no presentation.
    virtual void buildPresentation() {}
    // The grid of the level that holds this element's box; none by default.
    virtual Kestrum::CollisionGrid* homeGrid(CoglingLevel& /*level*/) const { return nullptr; }

    // Asked before a hit changes the hit points.
    virtual bool allowDamage(uint32_t attackerId);
    // Once, when a hit brings the hit points to 0.
    virtual void onKilled(uint32_t /*attackerId*/) {}
    // Whenever a hit has lowered the hit points, on either side.
    virtual void onHitPointsLost() {}

    // Armour first, then the element's own say; statistics and the health
    // broadcast for players. Saturates at 0.
    void damage(uint32_t amount, uint32_t attackerId);
    // Saturates at the maximum.
    void heal(uint32_t amount);

    uint32_t hitPoints() const { return hitPoints_; }
    uint32_t maxHitPoints() const { return maxHitPoints_; }
    uint32_t armour() const { return armour_; }
    Weapon* weapon() const { return weapon_; }
    Kestrum::CollisionBox& collisionBox() { return collisionBox_; }
    const Kestrum::CollisionBox& collisionBox() const { return collisionBox_; }
    Kestrum::SoundSource* soundSource() const { return soundSource_.get(); }
    // The main sprite, null until buildPresentation made one.
    Kestrum::Drawable3D* sprite() const { return sprite_.get(); }
    void setSprite(std::unique_ptr<Kestrum::Drawable3D> sprite);
    // The sprite on the stage now: the main one unless the class shows
    // another of its own.
    Kestrum::Drawable3D* drawable() const { return shown_; }

    bool wasHit() const { return wasHit_; }
    bool healthChanged() const { return healthChanged_; }
    bool justDied() const { return justDied_; }
    void clearWasHit() { wasHit_ = false; }
    void clearHealthChanged() { healthChanged_ = false; }
    void clearJustDied() { justDied_ = false; }
    void markHealthChanged() { healthChanged_ = true; }

    // Whether this element is a player: players carry their peer's id,
    // which is below the player cap.
    bool isPlayerId() const;

protected:
    void setHitPointsValue(uint32_t value) { hitPoints_ = value; }
    void setWeapon(Weapon* weapon) { weapon_ = weapon; }
    // Swaps the staged sprite for another the class owns; nothing happens
    // outside a staged level.
    void showDrawable(Kestrum::Drawable3D* drawable);
    // A sound source at the element's position, for buildPresentation.
    void makeSoundSource();
    void setArmour(uint32_t armour) { armour_ = armour; }
    void broadcastHealth() const;

    std::unique_ptr<Kestrum::SoundSource> soundSource_;
    Kestrum::CollisionBox collisionBox_;

private:
    std::unique_ptr<Kestrum::Drawable3D> sprite_;
    Kestrum::Drawable3D* shown_ = nullptr;
    Weapon* weapon_ = nullptr;
    uint32_t hitPoints_;
    uint32_t maxHitPoints_;
    bool wasHit_ = false;
    bool healthChanged_ = false;
    bool justDied_ = false;
    uint32_t armour_;
};

}  // namespace CoglingGame
