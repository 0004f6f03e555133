#pragma once
// The synthesized sounds: each function renders one sound as mono samples in
// -1 to 1 at SampleRate, already levelled against the others.

#include <vector>

namespace AssetGen {

// One rate for every sound: CD rate keeps the cymbal and birdsong highs that
// 22050 would cut, and OpenAL resamples nothing.
constexpr int SampleRate = 44100;

std::vector<float> marchLoop();       // balloon: battleship waves, looping
std::vector<float> waveStartJingle(); // begin
std::vector<float> birdsongLoop();    // birds: connect screen, looping
std::vector<float> battleshipHorn();  // enemy1: a battleship wave starts
std::vector<float> tankStep();        // enemy2
std::vector<float> enemyHit();        // enemy3: restarted on every hurt step
std::vector<float> mediumExplosion(); // exp1: aircraft
std::vector<float> largeExplosion();  // exp2: tanks
std::vector<float> smallExplosion();  // exp3: bombs and expiring pick-ups
std::vector<float> playerHurt();      // hurt
std::vector<float> loseJingle();      // lose
std::vector<float> shotImpact();      // miss: every shot's hit mark
std::vector<float> powerupChime();    // powerup
std::vector<float> equipChime();      // equip
std::vector<float> healChime();       // heal
std::vector<float> menuConfirm();     // sys1
std::vector<float> menuBack();        // sys2
std::vector<float> readyToggle();     // sys3
std::vector<float> winJingle();       // win
std::vector<float> flameWhoosh();     // flame

}  // namespace AssetGen
