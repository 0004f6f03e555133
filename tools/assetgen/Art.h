#pragma once
// The painters of every image, grouped by what they show, and the palette and
// stroke they share so that the whole game reads as one style: light shapes
// with a dark outline, lit from the upper left.

#include "Canvas.h"

namespace AssetGen {

namespace Palette {
const Colour Outline = rgb(38, 30, 40);
const Colour Cream = rgb(242, 234, 216);
const Colour Brass = rgb(250, 206, 104);
const Colour DarkBrass = rgb(190, 134, 52);
const Colour Copper = rgb(222, 140, 84);
const Colour Slate = rgb(44, 56, 72);
const Colour Glow = rgb(150, 242, 255);
const Colour Steel = rgb(196, 204, 214);
const Colour DarkSteel = rgb(110, 118, 132);
const Colour Wood = rgb(176, 112, 60);
const Colour DarkWood = rgb(112, 64, 32);
const Colour Leaf = rgb(98, 178, 74);
const Colour DarkLeaf = rgb(52, 118, 50);
const Colour Red = rgb(226, 64, 52);
const Colour White = rgb(255, 255, 255);
}  // namespace Palette

constexpr float Line = 1.1f;  // outline width of small sprites, in pixels

// Outline and lit fill in one call.
void part(Canvas& canvas, const Shape& shape, Colour colour, float line = Line, float rim = 3.0f);

// Players (Cogling robots, facing right).
Canvas playerSheet(bool holdingCurry);

// Enemies (facing left, light so that vertex colour can darken them).
Canvas walkerSheet();
Canvas tankSheet();
Canvas aircraft();
Canvas battleship();

// Pick-ups and shots.
Canvas pickupSheet();
Canvas pebbleShot();
Canvas paperPlaneShot();
Canvas curryShot();
Canvas hitSheet();
Canvas bomb();
Canvas busterShot();

// Surfaces and decoration.
Canvas lobbyFloor();     // tile0
Canvas grassFringe();    // tile1
Canvas deckPlanks();     // tile2
Canvas hullPlanks();     // tile3
Canvas wallCogs();       // tile4
Canvas engineAndPanel(); // tile5
Canvas ledgePlank();     // tile6
Canvas hangingLamp();    // tile7
Canvas lobbyWall();      // tile8
Canvas airshipGauge();   // tile9
Canvas steamPipe();      // tile10
Canvas lobbyDoor();      // tile11
Canvas deckCabin();      // tile12

// Screen images.
Canvas fontSheet();
Canvas whitePixel();
Canvas healthPip();      // tile13
Canvas titleImage();
Canvas waveCompleteBanner();

}  // namespace AssetGen
