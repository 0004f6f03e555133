#pragma once
// Base of the pick-ups that fall out of destroyed enemies: an icon that hops
// up, falls and bounces off the level's tiles, and is taken by the first
// live player touching it who can use it, or expires after four seconds.
// The server decides everything; a client draws the icon, runs the same fall
// and shows a burst when the server removes it.

#include <cstdint>
#include <memory>

#include "ObjectKinds.h"
#include "physics/CollisionBox.h"
#include "world/NetworkedObject.h"

namespace Kestrum {
class DrawableSingle;
}

namespace CoglingGame {

class CoglingLevel;
class Player;

class Powerup : public Kestrum::NetworkedObject {
public:
    static constexpr int32_t Lifetime = 240;
    static constexpr float UpwardSpeed = 0.025f;
    // Sideways speeds at spawn, in 1/256 units per tick: -3 to +2.
    static constexpr int32_t SidewaysDraws = 6;
    static constexpr int32_t SidewaysOffset = 3;
    // The state byte's bit 0: a player took it.
    static constexpr uint8_t CollectedBit = 0;

    ~Powerup() override;

    // The client's icon: a tile of the power sheet, made once on each
    // replica before it enters its level.
    void buildPresentation();

    // The effect on the collecting player (alive); false leaves it lying.
    virtual bool apply(Player& player) = 0;

    void deathEffect() override;
    void onEnterLevel(Kestrum::Level* level) override;
    void onLeaveLevel(Kestrum::Level* level) override;
    void localStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
    void simulate(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
    void serverStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
    void clientStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
    void serverLiveStep(Kestrum::StateRecord&, glm::vec3&, glm::vec3&) override {}

    bool isCollected() const { return collected_; }
    int32_t lifetime() const { return lifetime_; }
    const Kestrum::CollisionBox& box() const { return box_; }
    Kestrum::DrawableSingle* icon() const { return icon_.get(); }
    const KindRow& kind() const { return kindOf(kindId_); }

    // The sideways speed of a spawn for one draw of the generator.
    static float sidewaysSpeed(int32_t draw);

protected:
    // Replica: the client's copy of an announced pick-up.
    Powerup(uint8_t typeId, uint32_t id, Kestrum::Level* level, glm::vec3 position, glm::vec3 velocity);
    // Spawning (server): one sideways draw, an upward hop, local authority.
    Powerup(uint8_t typeId, uint32_t id, Kestrum::Level* level, glm::vec3 position);

    // What the groups of kinds do; each returns whether it took effect.
    enum class WeaponStat { Power, Speed, Delay, Shots };
    bool boostWeapon(Player& player, WeaponStat stat);
    bool equipWeapon(Player& player);
    bool gainEffect(Player& player);
    bool healPlayer(Player& player);
    bool repairAirship(Player& player);

    // PickupNotice to the collector's own peer, when the level holds it.
    void notifyCollector(const Player& player);

private:
    Powerup(uint8_t typeId, uint32_t id, Kestrum::Level* level, bool local, glm::vec3 position, glm::vec3 velocity);

    CoglingLevel* gameLevel() const;
    void placeBox(const glm::vec3& position);
    bool isInsideLevel(const glm::vec3& position) const;
    // The first live player in the grid's result order for whom apply
    // succeeds takes it.
    void tryCollect();
    // The powerups statistic of the collector's peer.
    void countPowerup(const Player& player);

    std::unique_ptr<Kestrum::DrawableSingle> icon_;
    Kestrum::CollisionBox box_;
    bool collected_ = false;
    int32_t lifetime_ = Lifetime;
    uint8_t kindId_;
};

}  // namespace CoglingGame
