/*
 * Defines the process-wide pointers and counters, null or zero at start, and answers questions
 * about the own player, who is asked for afresh from the networked game instead of being kept
 * here.
 */
#include "Globals.h"

#include <cmath>

#include "elements/Player.h"
#include "net/NetworkedGame.h"

namespace CoglingGame {

WaitLevel* waitLevel = nullptr;
FightLevel* fightLevel = nullptr;
ClientInitLevel* clientInitLevel = nullptr;
ChatLog* chatLog = nullptr;

Kestrum::DrawableText* statusText = nullptr;
Kestrum::DrawableText* gameOverText = nullptr;
Kestrum::DrawableInterface* gameOverBackground = nullptr;
Kestrum::DrawableText* debugText = nullptr;
Kestrum::DrawableInterface* coverBanner = nullptr;

Kestrum::SoundSource* musicSource = nullptr;
Kestrum::SoundSource* effectsSource = nullptr;

uint32_t tanksDestroyed = 0;
uint32_t battleshipsDestroyed = 0;

namespace {
constexpr float EffectRange = 3.234375f;
}

Player* localPlayer() {
    // The object factory registers only players as the local player.
    return static_cast<Player*>(Kestrum::NetworkedGame::localPlayer());
}

// Tests a square, not a circle, and ignores z: 3 away in both x and y still counts, 3.25 away in x
// alone does not.
bool isNearLocalPlayer(const glm::vec3& position) {
    const Player* own = localPlayer();
    if (!own) {
        return false;
    }
    const glm::vec3 d = own->position() - position;
    return std::fabs(d.x) <= EffectRange && std::fabs(d.y) <= EffectRange;
}

}  // namespace CoglingGame
