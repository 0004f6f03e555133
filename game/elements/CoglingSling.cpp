/*
 * Keeps a player's weapons, sprites and effects in step. All four weapons live as long as the
 * player, and the base class only points to the one in use, so switching moves that pointer and
 * carries the upgrades across. Effects are used up from the oldest, one for each hit that reaches
 * allowDamage. Entering a level runs the same reset as a death, after choosing the weapon for that
 * level.
 */
#include "elements/CoglingSling.h"

#include <algorithm>

#include "Globals.h"
#include "Resources.h"
#include "render/DrawableSingle.h"
#include "render/Spriteset3D.h"
#include "world/Level.h"

namespace CoglingGame {

namespace {

// Player sprites take depth offsets 205 to 254, handed out in turn; the
// enemies use those below.
float nextDepthOffset() {
    static int counter = 205;
    const int offset = counter;
    ++counter;
    if (counter >= 255) {
        // 255 becomes 205, so offsets repeat after 50 sprites; buildPresentation takes two for a
        // player.
        counter -= 50;
    }
    return static_cast<float>(offset);
}

std::unique_ptr<Kestrum::DrawableSingle> makeSprite(const Kestrum::Spriteset* sheet, glm::vec3 position) {
    auto sprite = std::make_unique<Kestrum::DrawableSingle>(sheet, position.x, position.y, position.z);
    sprite->setDepthOffset(nextDepthOffset());
    sprite->setPivot(sprite->width() / 2.0f, sprite->height() / 2.0f);
    return sprite;
}

}  // namespace

CoglingSling::CoglingSling(ENetPeer* peer, uint32_t id, Kestrum::Level* level, bool local, uint8_t state,
                           glm::vec3 position, glm::vec3 velocity)
    : Player(peer, id, level, local, WalkSpeed, JumpSpeed, state, position, velocity) {
    // Gives equipWeapon a current weapon to read from its first call on.
    setWeapon(&slingshot_);
}

CoglingSling::~CoglingSling() = default;

void CoglingSling::buildPresentation() {
    auto body = makeSprite(cogSheet, position());
    // Taken before the move, which leaves body empty and the element as owner.
    bodySprite_ = body.get();
    setSprite(std::move(body));
    currySprite_ = makeSprite(cog2Sheet, position());
    makeSoundSource();
}

void CoglingSling::onEnterLevel(Kestrum::Level* level) {
    Player::onEnterLevel(level);
    equipWeapon(level->id() == static_cast<uint32_t>(WaitLevelId) ? TypeId::PaperAirplane : TypeId::Slingshot);
    // Comes after equipWeapon, which may have carried upgrades over: the reset wipes them, but the
    // weapon stays in hand.
    onKilled(0);
    // A client builds every arrival afresh at full health; so does the
    // server, lest a fall to death in the lobby carry into the match.
    heal(maxHitPoints());
}

bool CoglingSling::allowDamage(uint32_t /*attackerId*/) {
    if (effects_.empty()) {
        return true;
    }
    // Copied before the removal takes it out of effects_. Spring and shoes are lost and the hit
    // still counts; the shield is lost and refuses it.
    const char oldest = effects_.front();
    takeOldestEffect();
    switch (oldest) {
    case SpringEffect:
        setJumpBonus(0.0f);
        return true;
    case ShoesEffect:
        setSpeed(baseSpeed());
        return true;
    case ShieldEffect:
        return false;
    default:
        return true;
    }
}

void CoglingSling::onKilled(uint32_t /*attackerId*/) {
    for (Weapon* w : {static_cast<Weapon*>(&slingshot_), static_cast<Weapon*>(&bbGun_),
                      static_cast<Weapon*>(&spicyCurry_), static_cast<Weapon*>(&paperAirplane_)}) {
        w->resetStats();
    }
    setJumpBonus(0.0f);
    setSpeed(baseSpeed());
    clearEffects();
}

Weapon* CoglingSling::weaponFor(uint8_t weaponTypeId) {
    switch (weaponTypeId) {
    case TypeId::Slingshot: return &slingshot_;
    case TypeId::BbGun: return &bbGun_;
    case TypeId::SpicyCurry: return &spicyCurry_;
    case TypeId::PaperAirplane: return &paperAirplane_;
    default: return nullptr;
    }
}

bool CoglingSling::equipWeapon(uint8_t weaponTypeId) {
    Weapon* next = weaponFor(weaponTypeId);
    if (!next) {
        return false;
    }
    // Done before the early return, so the sprite is set even when the weapon is already held.
    showDrawable(weaponTypeId == TypeId::SpicyCurry ? currySprite_.get() : bodySprite_);
    Weapon* current = weapon();
    if (next == current) {
        return false;
    }
    // Upgrades carry over as far as the new weapon's limits allow; a value
    // below its base is no upgrade (as a byte it would wrap to the limit).
    const int upPower = std::max(0, current->power() - current->basePower());
    const int upSpeed = std::max(0, current->speed() - current->baseSpeed());
    const int upShots = std::max(0, current->shots() - current->baseShots());
    const int downDelay = std::max(0, current->baseDelay() - current->delay());
    next->resetStats();
    // With a gain of 3, a base of 5 and a maximum of 6, the new power is 6, not 8. The sum is an
    // int, so it cannot wrap before the limit applies.
    next->setPower(static_cast<uint8_t>(std::min<int>(next->maxPower(), next->basePower() + upPower)));
    next->setSpeed(static_cast<uint8_t>(std::min<int>(next->maxSpeed(), next->baseSpeed() + upSpeed)));
    next->setShots(static_cast<uint8_t>(std::min<int>(next->maxShots(), next->baseShots() + upShots)));
    // Delay improves downwards, so the gain is subtracted and the limit is a minimum.
    next->setDelay(static_cast<uint8_t>(std::max<int>(next->minDelay(), next->baseDelay() - downDelay)));
    setWeapon(next);
    return true;
}

}  // namespace CoglingGame
