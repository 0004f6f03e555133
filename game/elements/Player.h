#pragma once
// What every player character has: movement against the level geometry,
// jumping, the effect list, the buttons and aim read on the owning client,
// firing, falling out of the arena and death. One per connected client, with
// its peer's network id.

#include <cstdint>
#include <string>

#include "elements/GameElement.h"

typedef struct _ENetPeer ENetPeer;

namespace CoglingGame {

// Effect characters: the type ids of the effect pick-ups.
constexpr char ChefEffect = ' ';
constexpr char SpringEffect = '!';
constexpr char ShoesEffect = '"';
constexpr char WrenchEffect = '#';
constexpr char BinocularsEffect = '$';
constexpr char ShieldEffect = '%';

class Player : public GameElement {
public:
    static constexpr uint8_t TypeId = 0;
    static constexpr uint32_t StartHitPoints = 5;
    static constexpr float BoxWidth = 0.140625f;
    static constexpr float BoxHeight = 0.1953125f;

    Player(ENetPeer* peer, uint32_t id, Kestrum::Level* level, bool local, float speed, float jumpSpeed,
           uint8_t state, glm::vec3 position, glm::vec3 velocity);
    ~Player() override;

    uint8_t typeId() const override { return TypeId; }
    void localStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
    void simulate(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
    void serverStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
    void clientStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
    void serverLiveStep(Kestrum::StateRecord&, glm::vec3&, glm::vec3&) override {}

    // Switches to the weapon of an equip type id (28 to 31); false when it
    // already was the current one.
    virtual bool equipWeapon(uint8_t weaponTypeId) = 0;

    // Oldest first; the shield goes to the front.
    const std::string& effects() const { return effects_; }
    bool hasEffect(char effect) const;
    void addEffect(char effect, bool atBack);
    void removeShield();
    void clearEffects() { effects_.clear(); }
    void resetBoosts(bool jump, bool speed);
    void addJumpBonus(float n) { jumpBonus_ += n; }
    void addSpeed(float n) { speed_ += n; }

    // Client: the server's value; a drop flashes the player red.
    void setHitPoints(uint8_t hitPoints);

    ENetPeer* peer() const { return peer_; }
    float speed() const { return speed_; }
    float baseSpeed() const { return baseSpeed_; }
    float jumpSpeed() const { return jumpSpeed_; }
    float jumpBonus() const { return jumpBonus_; }
    bool isAirborne() const { return airborne_; }
    int32_t hurtFlash() const { return hurtFlash_; }

protected:
    void takeOldestEffect();
    void setJumpBonus(float n) { jumpBonus_ = n; }
    void setSpeed(float n) { speed_ = n; }

    std::string effects_;
    bool jumpReady_ = false;
    float speed_;
    float baseSpeed_;
    float jumpSpeed_;
    float jumpBonus_ = 0.0f;
    int32_t jumpTicks_ = 0;
    bool jumping_ = false;
    bool airborne_ = false;
    uint32_t animTicks_ = 0;
    bool animForward_ = true;
    int32_t hurtFlash_ = 0;
    ENetPeer* peer_;
};

}  // namespace CoglingGame
