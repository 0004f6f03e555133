#include "elements/Player.h"

#include <algorithm>

#include "audio/SoundSource.h"
#include "render/Drawable.h"

namespace CoglingGame {

namespace {
constexpr uint8_t PlayerSendPeriod = 2;
constexpr uint8_t PlayerKeyframePeriod = 30;
constexpr int32_t HurtFlashTicks = 30;
}  // namespace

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

void Player::setHitPoints(uint8_t hitPoints) {
    if (hitPoints < this->hitPoints()) {
        hurtFlash_ = HurtFlashTicks;
    }
    setHitPointsValue(std::min<uint32_t>(hitPoints, maxHitPoints()));
}

void Player::localStep(Kestrum::StateRecord& record, glm::vec3&, glm::vec3&) {
    record.state = 0;
}

void Player::simulate(Kestrum::StateRecord&, glm::vec3&, glm::vec3&) {}

void Player::serverStep(Kestrum::StateRecord&, glm::vec3&, glm::vec3&) {}

void Player::clientStep(Kestrum::StateRecord&, glm::vec3& position, glm::vec3&) {
    if (soundSource()) {
        soundSource()->setPosition(position.x, position.y, position.z);
    }
    if (Kestrum::Drawable* sprite = drawable()) {
        sprite->setX(position.x);
        sprite->setY(position.y);
        sprite->setZ(position.z);
    }
}

}  // namespace CoglingGame
