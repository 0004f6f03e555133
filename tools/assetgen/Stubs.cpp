// TEMPORARY
#include "Art.h"
#include "AssetSizes.h"
#include "Sounds.h"
namespace AssetGen {
// Each use defines one sound function that returns 100 zero samples, about 2.3 ms of silence at a
// rate of 44100.
#define S(n) std::vector<float> n() { return std::vector<float>(100, 0.0f); }
S(marchLoop) S(waveStartJingle) S(birdsongLoop) S(battleshipHorn) S(tankStep) S(enemyHit) S(mediumExplosion)
S(largeExplosion) S(smallExplosion) S(playerHurt) S(loseJingle) S(shotImpact) S(powerupChime) S(equipChime)
S(healChime) S(menuConfirm) S(menuBack) S(readyToggle) S(winJingle) S(flameWhoosh)
}
