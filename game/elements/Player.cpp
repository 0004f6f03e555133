/*
 * Carries a player's tick through its steps: localStep() turns keys and mouse into button bits and
 * an aim in the state record, simulate() moves the player from those bits, serverStep() handles
 * falls, deaths and shots, and clientStep() draws the result. With local authority, simulate()
 * also stores the movement state of each tick in a ring beside the state history, so that it can
 * resume from an earlier tick. Boosts change speed_ and jumpBonus_, which simulate() reads afresh
 * each time.
 */
#include "elements/Player.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>

#include "CoglingGame.h"
#include "Globals.h"
#include "audio/SoundSource.h"
#include "core/Bits.h"
#include "core/Game.h"
#include "elements/Buttons.h"
#include "input/InputState.h"
#include "levels/CoglingLevel.h"
#include "levels/FightLevel.h"
#include "render/DrawableSingle.h"
#include "weapons/Weapon.h"

namespace CoglingGame {

namespace {

constexpr uint8_t PlayerSendPeriod = 2;
constexpr uint8_t PlayerKeyframePeriod = 30;
constexpr int32_t HurtFlashTicks = 30;
// The fight level's arrival point: where a fall ends in whatever level.
const glm::vec3 FightSpawn{15.2578125f, 4.5f, -1.0f};

using Buttons::FireBit;
using Buttons::JumpBit;
using Buttons::LeftBit;
using Buttons::RightBit;

// Turns are undone by adding the same constant with the other sign, which is why angles can be
// compared with exactly 0.0f below.
constexpr float Pi = 3.14159265f;
constexpr float HalfPi = Pi / 2.0f;
constexpr float LyingDrop = 0.03125f;
constexpr uint32_t StandingFrameTicks = 30;
constexpr uint32_t RunningFrameTicks = 10;
constexpr int32_t LastColumn = 2;

bool keyDown(const Kestrum::InputState& input, std::initializer_list<int> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](int key) { return input.isKeyDown(key); });
}

}  // namespace

// baseSpeed_ keeps the unboosted speed for resetBoosts(), while speed_ takes the boosts.
Player::Player(ENetPeer* peer, uint32_t id, Kestrum::Level* level, bool local, float speed, float jumpSpeed,
               uint8_t state, glm::vec3 position, glm::vec3 velocity)
    : GameElement(id, 0, level, StartHitPoints, 0, local, true, PlayerSendPeriod, PlayerKeyframePeriod, state,
                  position, velocity),
      speed_(speed),
      baseSpeed_(speed),
      jumpSpeed_(jumpSpeed),
      peer_(peer) {
    collisionBox_.width = BoxWidth;
    collisionBox_.height = BoxHeight;
}

Player::~Player() = default;

bool Player::hasEffect(char effect) const {
    return effects_.find(effect) != std::string::npos;
}

// takeOldestEffect() removes the front character, so an effect added with atBack false is the next
// to go. Duplicates are kept.
void Player::addEffect(char effect, bool atBack) {
    if (atBack) {
        effects_.push_back(effect);
    } else {
        effects_.insert(effects_.begin(), effect);
    }
}

void Player::removeShield() {
    const size_t at = effects_.find(ShieldEffect);
    if (at != std::string::npos) {
        effects_.erase(at, 1);
    }
}

void Player::takeOldestEffect() {
    if (!effects_.empty()) {
        effects_.erase(effects_.begin());
    }
}

void Player::resetBoosts(bool jump, bool speed) {
    if (jump) {
        jumpBonus_ = 0.0f;
    }
    if (speed) {
        speed_ = baseSpeed_;
    }
}

// The comparison needs the old value, so it comes before the set. Going from 5 to 3 starts the
// flash, going from 3 to 5 does not.
void Player::setHitPoints(uint8_t hitPoints) {
    if (hitPoints < this->hitPoints()) {
        onHitPointsLost();
    }
    setHitPointsValue(std::min<uint32_t>(hitPoints, maxHitPoints()));
}

void Player::onHitPointsLost() {
    hurtFlash_ = HurtFlashTicks;
}

glm::vec3 Player::fallRespawnPoint() {
    return fightLevel ? fightLevel->spawnPoint(0) : FightSpawn;
}

Kestrum::DrawableSingle* Player::shownSprite() const {
    return static_cast<Kestrum::DrawableSingle*>(drawable());
}

Kestrum::CollisionGrid* Player::homeGrid(CoglingLevel& level) const {
    return level.playerGrid();
}

void Player::onLeaveLevel(Kestrum::Level* level) {
    GameElement::onLeaveLevel(level);
    // The list only speaks of players in the fight, so none of its entries
    // can outlive the player it names.
    if (fightLevel && level == static_cast<Kestrum::Level*>(fightLevel)) {
        fightLevel->removeDeadPlayer(this);
    }
}

// --- Owning client ---------------------------------------------------------------

PlayerControls Player::readControls() const {
    if (controlReader_) {
        return controlReader_();
    }
    PlayerControls controls;
    const Kestrum::InputState* input = Kestrum::Game::input();
    if (!input) {
        return controls;
    }
    controls.left = keyDown(*input, {GLFW_KEY_LEFT, GLFW_KEY_A});
    controls.right = keyDown(*input, {GLFW_KEY_RIGHT, GLFW_KEY_D});
    controls.jump = keyDown(*input, {GLFW_KEY_UP, GLFW_KEY_W, GLFW_KEY_SPACE});
    controls.fire = input->isLeftMouseDown() || input->isRightMouseDown();
    // The aim is looked up only for a shot and otherwise stays at (0, 0). The plane is z = -1, the
    // z of FightSpawn.
    if (controls.fire) {
        controls.aim = input->mouseOnPlane(-1.0f);
    }
    return controls;
}

void Player::localStep(Kestrum::StateRecord& record, glm::vec3& /*position*/, glm::vec3& /*velocity*/) {
    Weapon* current = weapon();
    // The server counts its copy once per tick; this one runs every send period.
    for (uint8_t i = 0; current && i < sendPeriod(); ++i) {
        current->tickCooldown();
    }
    // Comes after the cooldown loop, so the weapon keeps cooling while input is off or the player
    // is dead. A zero state releases every button; bits left set would keep the player walking.
    if (!CoglingGame::inputEnabled() || hitPoints() == 0) {
        record.state = 0;
        return;
    }
    const PlayerControls controls = readControls();
    // Left, right and jump go in bit order, since writing a bit clears the ones above it: a jump
    // written before left would be lost.
    uint8_t buttons = Kestrum::withBit(record.state, LeftBit, controls.left);
    buttons = Kestrum::withBit(buttons, RightBit, controls.right);
    buttons = Kestrum::withBit(buttons, JumpBit, controls.jump);
    // A ray parallel to the plane gives no aim: the server would drop the
    // whole input for a non-finite one.
    const bool aimed = std::isfinite(controls.aim.x) && std::isfinite(controls.aim.y);
    if (controls.fire && aimed && current && current->canFire()) {
        buttons = Kestrum::withBit(buttons, FireBit, true);
        // Restarting the client's own count at once keeps a held button from raising the fire bit
        // again before the cooldown is over.
        current->resetCooldown();
        record.aimX = controls.aim.x;
        record.aimY = controls.aim.y;
    } else {
        buttons = Kestrum::withBit(buttons, FireBit, false);
    }
    record.state = buttons;
}

// --- Both sides --------------------------------------------------------------------

void Player::simulate(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) {
    const bool predicting = hasLocalAuthority();
    // Position and velocity come in as arguments, but the jump state and the box's x do not, so
    // after a rewind they are taken from the snapshot in the head's slot. Their newest values
    // could make the replay jump or collide differently. The box's y needs no copy, as
    // stepMovement() sets it before its first query.
    if (predicting && history().head() != expectedHead_) {
        const MovementSnapshot& acknowledged = snapshots_[history().head()];
        movement_ = acknowledged.state;
        collisionBox_.x = acknowledged.boxX;
        ++replays_;
    }
    const MovementLimits limits{collisionBox_.width, collisionBox_.height, speed_, jumpSpeed_, jumpBonus_};
    auto* gameLevel = static_cast<CoglingLevel*>(level());
    stepMovement(movement_, position, velocity, record.state, limits, collisionBox_, *gameLevel->geometryGrid());
    if (predicting) {
        // The result belongs to the slot after the head, wrapping to 0 at the ring's end. As long
        // as the head moves on by one per tick, the test above stays false.
        expectedHead_ = (history().head() + 1) % Kestrum::StateHistory::Size;
        snapshots_[expectedHead_] = {movement_, collisionBox_.x};
    }
}

// --- Server ------------------------------------------------------------------------

void Player::serverStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& /*velocity*/) {
    // Runs before the wasHit() test so that the damage of a fall can be handled in this same tick.
    if (position.y <= 0.0f) {
        damage(1, 0);
        position = fallRespawnPoint();
    }
    // A death is looked for only after a hit, and each flag is cleared once read so that it counts
    // once. A tick with a pending hit does not reach fire(), so the weapon does not cool in it
    // either.
    if (wasHit()) {
        clearWasHit();
        if (justDied()) {
            clearJustDied();
            // A death anywhere else (a fall in the lobby) must not count
            // towards the next match's all-dead test.
            if (fightLevel && level() == static_cast<Kestrum::Level*>(fightLevel)) {
                fightLevel->addDeadPlayer(this);
            }
        }
    } else {
        fire(record, position);
    }
    if (healthChanged()) {
        broadcastHealth();
        clearHealthChanged();
    }
}

void Player::fire(const Kestrum::StateRecord& record, const glm::vec3& position) {
    Weapon* current = weapon();
    if (!current) {
        return;
    }
    current->tickCooldown();
    // The owning client sends no fire while dead; the server does not take
    // it from anyone else either.
    if (hitPoints() == 0 || !current->canFire() || !Kestrum::testBit(record.state, FireBit)) {
        return;
    }
    const glm::vec3 origin(position.x + collisionBox_.width / 2.0f, position.y + collisionBox_.height / 2.0f,
                           position.z);
    // Runs from the box's centre to the aim point, so its length is their distance, not 1. At (15,
    // 4.5) the centre is (15.0703125, 4.59765625), and an aim of (16, 5) gives (0.9296875,
    // 0.40234375).
    const glm::vec3 direction(record.aimX - origin.x, record.aimY - origin.y, 0.0f);
    current->fire(id(), level(), origin, direction);
}

// --- Client ------------------------------------------------------------------------

void Player::clientStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& /*velocity*/) {
    if (Kestrum::SoundSource* source = soundSource()) {
        source->setPosition(position.x, position.y, position.z);
    }
    Kestrum::DrawableSingle* body = shownSprite();
    if (!body) {
        return;
    }
    // The dead skip everything below, so hurtFlash_ and animTicks_ stand still until the player
    // lives again.
    if (hitPoints() == 0) {
        showDead(position);
        return;
    }
    if (body->rotationZ() != 0.0f) {
        body->rotate(0.0f, 0.0f, HalfPi);
    }
    body->setX(position.x);
    body->setY(position.y);
    body->setZ(position.z);
    if (hurtFlash_ > 0) {
        body->setColour(1.0f, 0.4f, 0.4f, 1.0f);
        --hurtFlash_;
    } else {
        body->setColour(1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (movement_.airborne) {
        body->setRow(0);
        body->setColumn(1);
    } else {
        animate(record.state);
    }
    ++animTicks_;
}

void Player::showDead(const glm::vec3& position) {
    Kestrum::DrawableSingle* body = shownSprite();
    body->setX(position.x);
    body->setY(position.y - LyingDrop);
    body->setZ(position.z);
    // Each rotate() adds to the current angle, so the body is laid down on the first dead step
    // only; without the test it would spin. A mirrored sprite is turned back first, so that all
    // lie the same way.
    if (body->rotationZ() == 0.0f) {
        body->setRow(0);
        body->setColumn(LastColumn);
        if (body->rotationY() != 0.0f) {
            body->rotate(0.0f, -Pi, 0.0f);
        }
        body->rotate(0.0f, 0.0f, -HalfPi);
    }
    body->setColour(1.0f, 0.4f, 0.4f, 1.0f);
}

void Player::animate(uint8_t buttons) {
    Kestrum::DrawableSingle* body = shownSprite();
    // The angle itself records the facing, and the sprite turns only when the buttons disagree
    // with it. With left and right both held, right wins; with neither, the facing stays.
    const bool mirrored = body->rotationY() != 0.0f;
    const bool right = Kestrum::testBit(buttons, RightBit);
    if (right || Kestrum::testBit(buttons, LeftBit)) {
        body->setRow(0);
        if (right && mirrored) {
            body->rotate(0.0f, -Pi, 0.0f);
        } else if (!right && !mirrored) {
            body->rotate(0.0f, Pi, 0.0f);
        }
        if (body->column() == LastColumn) {
            body->setColumn(0);
        }
    } else {
        body->setRow(1);
    }
    if (body->row() == 1) {
        // Standing: 0-1-2-1-0.
        if (animTicks_ % StandingFrameTicks == 0) {
            body->setColumn(body->column() + (animForward_ ? 1 : -1));
            if (body->column() == 0) {
                animForward_ = true;
            } else if (body->column() == LastColumn) {
                animForward_ = false;
            }
        }
    } else if (animTicks_ % RunningFrameTicks == 0) {
        // Running: back to the first frame, then 0 and 1 in turn.
        if (!animForward_) {
            body->setColumn(body->column() - 1);
            if (body->column() == 0) {
                animForward_ = true;
            }
        } else {
            // Swaps the two frames: 0 gives -1 & 1 = 1, and 1 gives 0.
            body->setColumn((body->column() - 1) & 1);
        }
    }
}

}  // namespace CoglingGame
