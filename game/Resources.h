#pragma once
// The client's images and sounds: one global per sprite set and per sound
// buffer, loaded once at start in a fixed order and kept for the whole run.
// A missing image ends the program; a missing sound only stays silent.

#include <functional>
#include <memory>
#include <vector>

namespace Kestrum {
class SoundBuffer;
class Spriteset;
class Spriteset2D;
class Spriteset3D;
class SpritesetTiled;
}  // namespace Kestrum

namespace CoglingGame {

extern Kestrum::Spriteset2D* fontSheet;
extern Kestrum::Spriteset3D* cogSheet;
extern Kestrum::Spriteset3D* cog2Sheet;
extern Kestrum::Spriteset3D* powerSheet;
extern Kestrum::Spriteset3D* ammo1Sheet;
extern Kestrum::Spriteset3D* ammo6Sheet;
extern Kestrum::Spriteset3D* ammo3Sheet;
extern Kestrum::Spriteset3D* ammo0Sheet;
extern Kestrum::SpritesetTiled* ammo4Sheet;
extern Kestrum::SpritesetTiled* ammo5Sheet;
extern Kestrum::Spriteset3D* enemy1Sheet;
extern Kestrum::Spriteset3D* enemy2Sheet;
extern Kestrum::SpritesetTiled* enemy3Sheet;
extern Kestrum::SpritesetTiled* enemy4Sheet;
extern Kestrum::Spriteset2D* whiteSheet;
extern Kestrum::SpritesetTiled* tile0Sheet;
extern Kestrum::SpritesetTiled* tile1Sheet;
extern Kestrum::SpritesetTiled* tile2Sheet;
extern Kestrum::SpritesetTiled* tile3Sheet;
extern Kestrum::SpritesetTiled* tile8Sheet;
extern Kestrum::SpritesetTiled* tile12Sheet;
extern Kestrum::SpritesetTiled* tile6Sheet;
extern Kestrum::Spriteset3D* tile4Sheet;
extern Kestrum::Spriteset3D* tile5Sheet;
extern Kestrum::Spriteset3D* tile7Sheet;
extern Kestrum::SpritesetTiled* tile9Sheet;
extern Kestrum::SpritesetTiled* tile10Sheet;
extern Kestrum::SpritesetTiled* tile11Sheet;
extern Kestrum::Spriteset2D* tile9Panel;
extern Kestrum::Spriteset2D* tile13Panel;

extern Kestrum::SoundBuffer* balloonSound;
extern Kestrum::SoundBuffer* beginSound;
extern Kestrum::SoundBuffer* birdsSound;
extern Kestrum::SoundBuffer* enemy1Sound;
extern Kestrum::SoundBuffer* enemy2Sound;
extern Kestrum::SoundBuffer* enemy3Sound;
extern Kestrum::SoundBuffer* exp1Sound;
extern Kestrum::SoundBuffer* exp2Sound;
extern Kestrum::SoundBuffer* exp3Sound;
extern Kestrum::SoundBuffer* hurtSound;
extern Kestrum::SoundBuffer* loseSound;
extern Kestrum::SoundBuffer* missSound;
extern Kestrum::SoundBuffer* powerupSound;
extern Kestrum::SoundBuffer* equipSound;
extern Kestrum::SoundBuffer* healSound;
extern Kestrum::SoundBuffer* sys1Sound;
extern Kestrum::SoundBuffer* sys2Sound;
extern Kestrum::SoundBuffer* sys3Sound;
extern Kestrum::SoundBuffer* winSound;
extern Kestrum::SoundBuffer* flameSound;

// Owns what the globals above point to, in loading order.
class Resources {
public:
    Resources();
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    // The 30 sprite sets (needs the client's GL context).
    void loadSpritesets();
    // The 20 sound buffers.
    void loadSounds();
    // Deletes everything and clears the globals: sprite sets, then sounds.
    void release();

private:
    // Each sheet with the way to clear the global that points to it, so that
    // release clears exactly what loading set.
    struct LoadedSheet {
        std::unique_ptr<Kestrum::Spriteset> sheet;
        std::function<void()> clearGlobal;
    };
    template <typename Sheet, typename... Grid>
    void load(Sheet*& global, const char* path, Grid... grid);

    std::vector<LoadedSheet> spritesets_;
    std::vector<std::unique_ptr<Kestrum::SoundBuffer>> sounds_;
};

}  // namespace CoglingGame
