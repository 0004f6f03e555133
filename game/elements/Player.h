#pragma once
// What every player character has: movement against the level geometry,
// jumping, the effect list, the buttons and aim read on the owning client,
// firing, falling out of the arena and death. One per connected client, with
// its peer's network id.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include <glm/vec2.hpp>

#include "ObjectKinds.h"
#include "elements/GameElement.h"
#include "elements/PlayerMovement.h"
#include "world/StateHistory.h"

typedef struct _ENetPeer ENetPeer;

namespace Kestrum {
class DrawableSingle;
}

namespace CoglingGame {

// Effect characters: the type ids of the effect pick-ups.
constexpr char ChefEffect = static_cast<char>(TypeId::ChefBoost);
constexpr char SpringEffect = static_cast<char>(TypeId::SpringBoost);
constexpr char ShoesEffect = static_cast<char>(TypeId::ShoesBoost);
constexpr char WrenchEffect = static_cast<char>(TypeId::WrenchBoost);
constexpr char BinocularsEffect = static_cast<char>(TypeId::BinocularsBoost);
constexpr char ShieldEffect = static_cast<char>(TypeId::ShieldBoost);

// What the owning client's player reads from the keys and the mouse in one
// input step; the aim is the point under the mouse on the play plane.
struct PlayerControls {
    bool left = false;
    bool right = false;
    bool jump = false;
    bool fire = false;
    glm::vec2 aim{0.0f};
};

class Player : public GameElement {
public:
    static constexpr uint8_t TypeId = ::CoglingGame::TypeId::CoglingSling;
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
    // Off the fight level's dead-player list whenever it leaves that level.
    void onLeaveLevel(Kestrum::Level* level) override;
    Kestrum::CollisionGrid* homeGrid(CoglingLevel& level) const override;

    // Switches to the weapon of an equip type id; false when it already was
    // the current one.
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
    // However the hit points drop (the health event replays the drop as
    // damage before it sets the value), the player flashes red.
    void onHitPointsLost() override;

    // Replaces the keys and the mouse as the source of the owning client's
    // controls (scripted players); an empty function restores them.
    using ControlReader = std::function<PlayerControls()>;
    void setControlReader(ControlReader reader) { controlReader_ = std::move(reader); }

    ENetPeer* peer() const { return peer_; }
    float speed() const { return speed_; }
    float baseSpeed() const { return baseSpeed_; }
    float jumpSpeed() const { return jumpSpeed_; }
    float jumpBonus() const { return jumpBonus_; }
    bool isAirborne() const { return movement_.airborne; }
    int32_t hurtFlash() const { return hurtFlash_; }
    // Reconciliations replayed by the owning client so far.
    uint32_t replays() const { return replays_; }

    // Where a player who falls out of the level comes back.
    static glm::vec3 fallRespawnPoint();

protected:
    void takeOldestEffect();
    // The player's sprites are tiles of a sheet.
    Kestrum::DrawableSingle* shownSprite() const;
    void setJumpBonus(float n) { jumpBonus_ = n; }
    void setSpeed(float n) { speed_ = n; }

    std::string effects_;

private:
    // The movement's own state after a recorded tick, kept beside the state
    // history so that a replay starts from the state of the acknowledged tick.
    struct MovementSnapshot {
        MovementState state;
        float boxX = 0.0f;
    };

    PlayerControls readControls() const;
    void fire(const Kestrum::StateRecord& record, const glm::vec3& position);
    void animate(uint8_t buttons);
    void showDead(const glm::vec3& position);

    MovementState movement_;
    float speed_;
    float baseSpeed_;
    float jumpSpeed_;
    float jumpBonus_ = 0.0f;
    uint32_t animTicks_ = 0;
    bool animForward_ = true;
    int32_t hurtFlash_ = 0;
    ENetPeer* peer_;
    ControlReader controlReader_;
    std::array<MovementSnapshot, Kestrum::StateHistory::Size> snapshots_{};
    // The history head the next simulated tick is recorded after; any other
    // head means the framework rewound for a replay.
    uint32_t expectedHead_ = 0;
    uint32_t replays_ = 0;
};

}  // namespace CoglingGame
