#pragma once
// The game's process-wide pointers: its levels, the client's screen elements
// and sound sources. Null until the game's initialisation sets them; the
// game object owns what they point to.

#include <cstdint>

#include <glm/vec3.hpp>

namespace Kestrum {
class DrawableInterface;
class DrawableText;
class SoundSource;
}  // namespace Kestrum

namespace CoglingGame {

class ChatLog;
class ClientInitLevel;
class FightLevel;
class Player;
class WaitLevel;

extern WaitLevel* waitLevel;
extern FightLevel* fightLevel;
extern ClientInitLevel* clientInitLevel;
extern ChatLog* chatLog;

extern Kestrum::DrawableText* statusText;
extern Kestrum::DrawableText* gameOverText;
extern Kestrum::DrawableInterface* gameOverBackground;
extern Kestrum::DrawableText* debugText;
extern Kestrum::DrawableInterface* coverBanner;

extern Kestrum::SoundSource* musicSource;
extern Kestrum::SoundSource* effectsSource;

// Server: the tanks and battleships that have left the fight level dead
// since start-up, the start of the match or the last match statistics.
extern uint32_t tanksDestroyed;
extern uint32_t battleshipsDestroyed;

// The client's own player, or null; cleared when that object is deleted.
Player* localPlayer();
// Whether the own player stands close enough (in x and in y) for an effect
// at the position to show; false without one.
bool isNearLocalPlayer(const glm::vec3& position);

// Level ids.
constexpr int ClientInitLevelId = 0;
constexpr int WaitLevelId = 1;
constexpr int FightLevelId = 2;

}  // namespace CoglingGame
