#pragma once
// Base of the projectiles: short-lived game elements that the weapons create
// on the server. The server tests each for hits and moves it; the clients
// move it with the same motion, draw it and show its end when the server's
// removal arrives. A shot only queries the level's grids; its own box is in
// none of them (no home grid).

#include <cstdint>

#include "ObjectKinds.h"
#include "elements/GameElement.h"

namespace CoglingGame {

class CoglingLevel;

class Shot : public GameElement {
public:
    Shot(uint32_t id, uint32_t ownerId, bool local, Kestrum::Level* level, float boxWidth, float boxHeight,
         uint8_t damage, glm::vec3 position, glm::vec3 velocity, bool hitParticle);
    ~Shot() override;

    void deathEffect() override;
    void serverStep(Kestrum::StateRecord&, glm::vec3&, glm::vec3&) override {}
    void serverLiveStep(Kestrum::StateRecord&, glm::vec3&, glm::vec3&) override {}

    // What a hit deals: the weapon's power in the server, 0 in the clients.
    uint8_t hitDamage() const { return damage_; }

    // A push of a blast, in units per tick on each axis.
    static constexpr float BlastPush = 25.0f / 256.0f;
    static constexpr float BlastReach = 0.125f;

protected:
    CoglingLevel* gameLevel() const;
    void placeSprite(const glm::vec3& position, bool withZ);

    // One tick of straight flight; false (and nothing moves) once dead.
    bool advance(glm::vec3& position, const glm::vec3& velocity) const;
    void placeBox(const glm::vec3& position);
    // The element behind a box of the enemy or player grid, where only game
    // elements put boxes; null otherwise.
    static GameElement* elementOf(const Kestrum::CollisionBox* box);
    // The level's rectangle, its bounds included; a position that is not
    // finite lies outside.
    bool isInsideLevel(const glm::vec3& position) const;
    bool touchesGeometry();
    // The players' shots: the first live enemy met takes the hit and the
    // shooter the credit; a shot that meets nothing dies at the level's
    // edges and on its geometry.
    void hitEnemies(const glm::vec3& position);
    // Grows the box by the blast's reach and damages and pushes away every
    // live player in it.
    void blast(const glm::vec3& position);
    // The airship takes the shot's damage, during a match only: what is
    // still flying after the game over must not carry into the next one.
    void damageAirship();
    // The same when the box touches geometry.
    void damageAirshipOnGeometry();
    // Client: whether the own player is close enough for the end to show.
    bool nearLocalPlayer() const;
    // Client, near the own player: the bombs' end, a flash with its bang at
    // the shot's position.
    void explode();

private:
    uint8_t damage_;
    bool hitParticle_;
};

}  // namespace CoglingGame
