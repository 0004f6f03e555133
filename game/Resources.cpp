/*
 * Loads the client's images and sounds and publishes each through a global pointer. Ownership and
 * access are split: Resources keeps the objects in two lists, and the globals only borrow them. A
 * loaded sheet carries a callback that nulls its global, while sounds are set and nulled through
 * one table that also names their files. The destructor runs release, so the globals do not
 * outlast what they point to.
 */
#include "Resources.h"

#include <string>

#include "audio/SoundBuffer.h"
#include "render/DrawableText.h"
#include "render/Spriteset2D.h"
#include "render/Spriteset3D.h"
#include "render/SpritesetTiled.h"

namespace CoglingGame {

Kestrum::Spriteset2D* fontSheet = nullptr;
Kestrum::Spriteset3D* cogSheet = nullptr;
Kestrum::Spriteset3D* cog2Sheet = nullptr;
Kestrum::Spriteset3D* powerSheet = nullptr;
Kestrum::Spriteset3D* ammo1Sheet = nullptr;
Kestrum::Spriteset3D* ammo6Sheet = nullptr;
Kestrum::Spriteset3D* ammo3Sheet = nullptr;
Kestrum::Spriteset3D* ammo0Sheet = nullptr;
Kestrum::SpritesetTiled* ammo4Sheet = nullptr;
Kestrum::SpritesetTiled* ammo5Sheet = nullptr;
Kestrum::Spriteset3D* enemy1Sheet = nullptr;
Kestrum::Spriteset3D* enemy2Sheet = nullptr;
Kestrum::SpritesetTiled* enemy3Sheet = nullptr;
Kestrum::SpritesetTiled* enemy4Sheet = nullptr;
Kestrum::Spriteset2D* whiteSheet = nullptr;
Kestrum::SpritesetTiled* tile0Sheet = nullptr;
Kestrum::SpritesetTiled* tile1Sheet = nullptr;
Kestrum::SpritesetTiled* tile2Sheet = nullptr;
Kestrum::SpritesetTiled* tile3Sheet = nullptr;
Kestrum::SpritesetTiled* tile8Sheet = nullptr;
Kestrum::SpritesetTiled* tile12Sheet = nullptr;
Kestrum::SpritesetTiled* tile6Sheet = nullptr;
Kestrum::Spriteset3D* tile4Sheet = nullptr;
Kestrum::Spriteset3D* tile5Sheet = nullptr;
Kestrum::Spriteset3D* tile7Sheet = nullptr;
Kestrum::SpritesetTiled* tile9Sheet = nullptr;
Kestrum::SpritesetTiled* tile10Sheet = nullptr;
Kestrum::SpritesetTiled* tile11Sheet = nullptr;
Kestrum::Spriteset2D* tile9Panel = nullptr;
Kestrum::Spriteset2D* tile13Panel = nullptr;

Kestrum::SoundBuffer* balloonSound = nullptr;
Kestrum::SoundBuffer* beginSound = nullptr;
Kestrum::SoundBuffer* birdsSound = nullptr;
Kestrum::SoundBuffer* enemy1Sound = nullptr;
Kestrum::SoundBuffer* enemy2Sound = nullptr;
Kestrum::SoundBuffer* enemy3Sound = nullptr;
Kestrum::SoundBuffer* exp1Sound = nullptr;
Kestrum::SoundBuffer* exp2Sound = nullptr;
Kestrum::SoundBuffer* exp3Sound = nullptr;
Kestrum::SoundBuffer* hurtSound = nullptr;
Kestrum::SoundBuffer* loseSound = nullptr;
Kestrum::SoundBuffer* missSound = nullptr;
Kestrum::SoundBuffer* powerupSound = nullptr;
Kestrum::SoundBuffer* equipSound = nullptr;
Kestrum::SoundBuffer* healSound = nullptr;
Kestrum::SoundBuffer* sys1Sound = nullptr;
Kestrum::SoundBuffer* sys2Sound = nullptr;
Kestrum::SoundBuffer* sys3Sound = nullptr;
Kestrum::SoundBuffer* winSound = nullptr;
Kestrum::SoundBuffer* flameSound = nullptr;

namespace {

// Holds the address of the global pointer, not its value, so the same row serves to set it on
// loading and to null it on release.
struct SoundEntry {
    Kestrum::SoundBuffer** global;
    const char* name;
};

// Loading and releasing both walk this table, so a new sound needs its pointer above and one row
// here.
const SoundEntry soundTable[] = {
    {&balloonSound, "balloon"}, {&beginSound, "begin"},   {&birdsSound, "birds"},     {&enemy1Sound, "enemy1"},
    {&enemy2Sound, "enemy2"},   {&enemy3Sound, "enemy3"}, {&exp1Sound, "exp1"},       {&exp2Sound, "exp2"},
    {&exp3Sound, "exp3"},       {&hurtSound, "hurt"},     {&loseSound, "lose"},       {&missSound, "miss"},
    {&powerupSound, "powerup"}, {&equipSound, "equip"},   {&healSound, "heal"},       {&sys1Sound, "sys1"},
    {&sys2Sound, "sys2"},       {&sys3Sound, "sys3"},     {&winSound, "win"},         {&flameSound, "flame"},
};

}  // namespace

Resources::Resources() = default;

// The lists would free their contents unaided; release is needed to null the globals and the
// text's font as well.
Resources::~Resources() {
    release();
}

// The global's type selects the sheet class, and the grid numbers go straight to its constructor:
// the Spriteset3D sheets pass two, the others none.
template <typename Sheet, typename... Grid>
void Resources::load(Sheet*& global, const char* path, Grid... grid) {
    auto sheet = std::make_unique<Sheet>(path, grid...);
    global = sheet.get();
    // Capturing the reference binds to the global itself, not to this call's parameter, so the
    // callback stays valid after load returns.
    spritesets_.push_back({std::move(sheet), [&global] { global = nullptr; }});
}

void Resources::loadSpritesets() {
    load(fontSheet, "img/PressStart.png");
    load(cogSheet, "img/cog.png", 2, 3);
    load(cog2Sheet, "img/cog2.png", 2, 3);
    // Seventeen tiles cover the pick-up columns of the kinds table, which run from 0 to 15.
    load(powerSheet, "img/power.png", 1, 17);
    load(ammo1Sheet, "img/ammo1.png", 1, 1);
    load(ammo6Sheet, "img/ammo6.png", 1, 1);
    load(ammo3Sheet, "img/ammo3.png", 1, 1);
    load(ammo0Sheet, "img/ammo0.png", 1, 4);
    load(ammo4Sheet, "img/ammo4.png");
    load(ammo5Sheet, "img/ammo5.png");
    load(enemy1Sheet, "img/enemy1.png", 1, 8);
    load(enemy2Sheet, "img/enemy2.png", 1, 6);
    load(enemy3Sheet, "img/enemy3.png");
    load(enemy4Sheet, "img/enemy4.png");
    load(whiteSheet, "img/white.png");
    load(tile0Sheet, "img/tile0.png");
    load(tile1Sheet, "img/tile1.png");
    load(tile2Sheet, "img/tile2.png");
    load(tile3Sheet, "img/tile3.png");
    load(tile8Sheet, "img/tile8.png");
    load(tile12Sheet, "img/tile12.png");
    load(tile6Sheet, "img/tile6.png");
    load(tile4Sheet, "img/tile4.png", 1, 2);
    load(tile5Sheet, "img/tile5.png", 2, 1);
    load(tile7Sheet, "img/tile7.png", 1, 1);
    load(tile9Sheet, "img/tile9.png");
    load(tile10Sheet, "img/tile10.png");
    load(tile11Sheet, "img/tile11.png");
    // The image of tile9Sheet is loaded a second time as a Spriteset2D; the two are separate
    // objects with separate globals.
    load(tile9Panel, "img/tile9.png");
    load(tile13Panel, "img/tile13.png");
    // Must come after the font's load above, since the pointer's current value is passed.
    Kestrum::DrawableText::setFontSheet(fontSheet);
}

void Resources::loadSounds() {
    for (const SoundEntry& entry : soundTable) {
        // The row's name becomes the path: "balloon" gives sound/balloon.wav.
        auto buffer = std::make_unique<Kestrum::SoundBuffer>(std::string("sound/") + entry.name + ".wav");
        *entry.global = buffer.get();
        // The global is set before this move, which leaves buffer empty. Growth of the list moves
        // only the owning pointers, so the published address stays valid.
        sounds_.push_back(std::move(buffer));
    }
}

void Resources::release() {
    // With no sheets loaded, or after an earlier release, the text's font is left alone.
    if (!spritesets_.empty()) {
        Kestrum::DrawableText::setFontSheet(nullptr);
    }
    // Runs before the clear below, which destroys the callbacks along with the sheets.
    for (LoadedSheet& loaded : spritesets_) {
        loaded.clearGlobal();
    }
    spritesets_.clear();
    sounds_.clear();
    // Works from the table, not the list, so it also runs when no sound was loaded and then just
    // writes null again.
    for (const SoundEntry& entry : soundTable) {
        *entry.global = nullptr;
    }
}

}  // namespace CoglingGame
