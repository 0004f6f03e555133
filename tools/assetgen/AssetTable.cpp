/*
 * Ties each image file name to its grid, texture use and painting function, and each sound file
 * name to its rendering function. The tables hold the functions rather than their results, so
 * building them paints and renders nothing; work starts when a caller invokes an entry's paint or
 * render. Grid and use describe how the finished picture will be cut, so they have to agree with
 * what the painter lays out.
 */
#include "AssetTable.h"

#include "Art.h"
#include "Sounds.h"

namespace AssetGen {

const std::vector<ImageAsset>& imageAssets() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Rows come before columns: the 2, 3 of cog.png cuts its 117 × 104 pixels into cells 39
    // wide and 52 high. Both player sheets share one painter; the lambdas supply its flag, because
    // paint takes no arguments.
    static const std::vector<ImageAsset> images = {
        {"PressStart.png", 1, 1, TextureUse::Screen, fontSheet},
        {"cog.png", 2, 3, TextureUse::Sprite, [] { return playerSheet(false); }},
        {"cog2.png", 2, 3, TextureUse::Sprite, [] { return playerSheet(true); }},
        {"power.png", 1, 17, TextureUse::Sprite, pickupSheet},
        {"ammo0.png", 1, 4, TextureUse::Sprite, hitSheet},
        {"ammo1.png", 1, 1, TextureUse::Sprite, pebbleShot},
        {"ammo3.png", 1, 1, TextureUse::Sprite, paperPlaneShot},
        {"ammo4.png", 1, 1, TextureUse::Tiled, bomb},
        {"ammo5.png", 1, 1, TextureUse::Tiled, busterShot},
        {"ammo6.png", 1, 1, TextureUse::Sprite, curryShot},
        {"enemy1.png", 1, 8, TextureUse::Sprite, walkerSheet},
        {"enemy2.png", 1, 6, TextureUse::Sprite, tankSheet},
        {"enemy3.png", 1, 1, TextureUse::Tiled, aircraft},
        {"enemy4.png", 1, 1, TextureUse::Tiled, battleship},
        {"white.png", 1, 1, TextureUse::Screen, whitePixel},
        {"tile0.png", 1, 1, TextureUse::Tiled, lobbyFloor},
        {"tile1.png", 1, 1, TextureUse::Tiled, grassFringe},
        {"tile2.png", 1, 1, TextureUse::Tiled, deckPlanks},
        {"tile3.png", 1, 1, TextureUse::Tiled, hullPlanks},
        {"tile4.png", 1, 2, TextureUse::Sprite, wallCogs},
        {"tile5.png", 2, 1, TextureUse::Sprite, engineAndPanel},
        {"tile6.png", 1, 1, TextureUse::Tiled, ledgePlank},
        {"tile7.png", 1, 1, TextureUse::Sprite, hangingLamp},
        {"tile8.png", 1, 1, TextureUse::Tiled, lobbyWall},
        // Loaded twice: a tiled wall plaque in the lobby and the airship bar's frame.
        {"tile9.png", 1, 1, TextureUse::Tiled, airshipGauge},
        {"tile10.png", 1, 1, TextureUse::Tiled, steamPipe},
        {"tile11.png", 1, 1, TextureUse::Tiled, lobbyDoor},
        {"tile12.png", 1, 1, TextureUse::Tiled, deckCabin},
        {"tile13.png", 1, 1, TextureUse::Screen, healthPip},
        {"title.png", 1, 1, TextureUse::Screen, titleImage},
        {"complete.png", 1, 1, TextureUse::Screen, waveCompleteBanner},
    };
    return images;
}

const std::vector<SoundAsset>& soundAssets() {
    // Lives as long as the image table. An entry's renderer must be callable without arguments and
    // return its sound as floats.
    static const std::vector<SoundAsset> sounds = {
        {"balloon.wav", marchLoop},
        {"begin.wav", waveStartJingle},
        {"birds.wav", birdsongLoop},
        {"enemy1.wav", battleshipHorn},
        {"enemy2.wav", tankStep},
        {"enemy3.wav", enemyHit},
        {"exp1.wav", mediumExplosion},
        {"exp2.wav", largeExplosion},
        {"exp3.wav", smallExplosion},
        {"hurt.wav", playerHurt},
        {"lose.wav", loseJingle},
        {"miss.wav", shotImpact},
        {"powerup.wav", powerupChime},
        {"equip.wav", equipChime},
        {"heal.wav", healChime},
        {"sys1.wav", menuConfirm},
        {"sys2.wav", menuBack},
        {"sys3.wav", readyToggle},
        {"win.wav", winJingle},
        {"flame.wav", flameWhoosh},
    };
    return sounds;
}

}  // namespace AssetGen
