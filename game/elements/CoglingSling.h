#pragma once
// The one concrete player: a Cogling robot with its four weapons and two
// sprites (plain, and holding the curry pot). A hit uses up its oldest
// effect; the shield absorbs one.

#include <memory>

#include "elements/Player.h"
#include "weapons/AirplaneArm.h"
#include "weapons/BbGun.h"
#include "weapons/Slingshot.h"
#include "weapons/SpicyCurry.h"

namespace Kestrum {
class DrawableSingle;
}

namespace CoglingGame {

class CoglingSling : public Player {
public:
    static constexpr float WalkSpeed = 0.0234375f;
    static constexpr float JumpSpeed = 0.03125f;

    CoglingSling(ENetPeer* peer, uint32_t id, Kestrum::Level* level, bool local, uint8_t state, glm::vec3 position,
                 glm::vec3 velocity);
    ~CoglingSling() override;

    // The plain sprite is the main one; the curry sprite is shown instead
    // while the Spicy Curry is held.
    void buildPresentation() override;
    void onEnterLevel(Kestrum::Level* level) override;
    bool allowDamage(uint32_t attackerId) override;
    void onKilled(uint32_t attackerId) override;
    bool equipWeapon(uint8_t weaponTypeId) override;

    Slingshot& slingshot() { return slingshot_; }
    BbGun& bbGun() { return bbGun_; }
    AirplaneArm& paperAirplane() { return paperAirplane_; }
    SpicyCurry& spicyCurry() { return spicyCurry_; }
    Kestrum::DrawableSingle* bodySprite() const { return bodySprite_; }
    Kestrum::DrawableSingle* currySprite() const { return currySprite_.get(); }

private:
    Weapon* weaponFor(uint8_t weaponTypeId);

    // The main sprite, owned by the element.
    Kestrum::DrawableSingle* bodySprite_ = nullptr;
    std::unique_ptr<Kestrum::DrawableSingle> currySprite_;
    Slingshot slingshot_;
    BbGun bbGun_;
    AirplaneArm paperAirplane_;
    SpicyCurry spicyCurry_;
};

}  // namespace CoglingGame
