#include "Globals.h"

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

Player* localPlayer() {
    // The object factory registers only players as the local player.
    return static_cast<Player*>(Kestrum::NetworkedGame::localPlayer());
}

}  // namespace CoglingGame
