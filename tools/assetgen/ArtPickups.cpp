// Pick-up tokens: one tall rounded token per kind, coloured by what the kind
// does (blue: weapon stats, gold: weapons, green: lasting effects, rose:
// heals), with the kind's symbol on it. The heads-up display shows the same
// cells as its weapon and effect icons.

#include <cmath>
#include <functional>

#include "Art.h"
#include "AssetSizes.h"
#include "PixelFont.h"

namespace AssetGen {

namespace {

// Given in the symbols' own coordinates, before pickupSheet moves them down 2 pixels. It lands at
// y = 18 in the cell, close to the middle of the token box at 17.6.
const Vec2 C{8.5f, 16.0f};  // token centre

const Colour StatBlue = rgb(92, 152, 240);
const Colour EquipGold = rgb(250, 176, 60);
const Colour EffectGreen = rgb(104, 198, 92);
const Colour HealRose = rgb(238, 104, 128);
const Colour Mystery = rgb(160, 120, 220);

// Fixes the last two arguments of part, so the main shapes of the symbols share one finish. Small
// details go straight to c.fill instead and stay flat.
void symbol(Canvas& c, const Shape& s, Colour colour) {
    part(c, s, colour, 1.0f, 1.6f);
}

void powerBolt(Canvas& c) {
    symbol(c, polygon({{10.5f, 6.0f}, {4.0f, 17.5f}, {8.0f, 17.5f}, {6.0f, 26.0f}, {13.0f, 13.5f}, {9.0f, 13.5f}}),
           rgb(255, 236, 96));
}

void speedChevrons(Canvas& c) {
    // The chevrons sit 7 pixels apart and are 3.5 thick at the tip, so the upper one covers y 8 to
    // 11.5 there and the lower one starts at 15.
    for (const float y : {8.0f, 15.0f}) {
        symbol(c, polygon({{3.5f, y + 6.0f}, {8.5f, y}, {13.5f, y + 6.0f}, {13.5f, y + 9.0f}, {8.5f, y + 3.5f},
                           {3.5f, y + 9.0f}}),
               Palette::White);
    }
    // The dark disc goes first; the 1.3 disc on top leaves a rim 0.7 wide.
    c.fill(circle({8.5f, 26.0f}, 2.0f), Palette::Outline);
    c.fill(circle({8.5f, 26.0f}, 1.3f), rgb(255, 236, 96));
}

void delayHourglass(Canvas& c) {
    symbol(c, box(3.0f, 6.0f, 14.0f, 8.5f, 1.0f), Palette::DarkBrass);
    symbol(c, box(3.0f, 23.5f, 14.0f, 26.0f, 1.0f), Palette::DarkBrass);
    // The two sides pinch to a waist 1.6 wide at y = 16, from x 7.7 to 9.3.
    const Shape glass = polygon({{4.5f, 8.5f}, {12.5f, 8.5f}, {9.3f, 16.0f}, {12.5f, 23.5f}, {4.5f, 23.5f}, {7.7f, 16.0f}});
    symbol(c, glass, rgb(220, 240, 255));
    // Clipping to the glass keeps the sand inside the sloping sides: at y = 19.5 the glass ends
    // near x = 10.8, while the heap is given out to 11.
    c.fill(glass & polygon({{6.0f, 19.5f}, {11.0f, 19.5f}, {12.5f, 23.5f}, {4.5f, 23.5f}}), rgb(255, 214, 110));
    // The falling stream runs down to y = 20, half a pixel into the heap, so no gap shows between
    // them.
    c.fill(glass & box(8.0f, 15.0f, 9.0f, 20.0f), rgb(255, 214, 110));
}

void multiShot(Canvas& c) {
    for (const Vec2 p : {Vec2{8.5f, 8.0f}, Vec2{4.5f, 15.5f}, Vec2{12.5f, 15.5f}}) {
        symbol(c, circle(p, 2.7f), Palette::Steel);
    }
    // Both bars centre on (8.5, 23) and are joined before drawing, so the plus is finished as one
    // shape with no edge across its middle.
    symbol(c, box(7.3f, 19.0f, 9.7f, 27.0f, 0.6f) | box(4.5f, 21.8f, 12.5f, 24.2f, 0.6f), Palette::White);
}

void slingshot(Canvas& c) {
    const Shape fork = capsule({8.5f, 27.0f}, {8.5f, 17.0f}, 1.7f) | capsule({8.5f, 18.0f}, {4.0f, 8.0f}, 1.5f) |
                       capsule({8.5f, 18.0f}, {13.0f, 8.0f}, 1.5f);
    symbol(c, fork, Palette::Wood);
    c.fill(capsule({4.0f, 9.0f}, {8.5f, 13.5f}, 0.6f), Palette::Red);
    c.fill(capsule({13.0f, 9.0f}, {8.5f, 13.5f}, 0.6f), Palette::Red);
    // Drawn last, so that the pellet hides the point where the two halves of the band meet.
    symbol(c, circle({8.5f, 13.5f}, 1.6f), Palette::Steel);
}

void bbGun(Canvas& c) {
    // A toy pistol pointing up and to the right, orange muzzle cap.
    const Vec2 o{8.5f, 16.0f};
    // Radians, about 29 degrees. The parts are laid out level and then turned about the same point
    // by this angle, which keeps them aligned; a new part needs the same turn.
    const float a = -0.5f;
    const Shape slide = rotated(box(2.0f, 10.5f, 15.5f, 15.0f, 1.2f), o, a);
    const Shape grip = rotated(polygon({{3.0f, 14.0f}, {8.0f, 14.0f}, {7.0f, 23.5f}, {2.0f, 23.0f}}), o, a);
    symbol(c, grip, Palette::Wood);
    symbol(c, slide, Palette::DarkSteel);
    // The trigger guard is a ring cut off above y = 15, the underside of the level slide, so that
    // just its lower part hangs below.
    c.fill(rotated(ring({9.5f, 16.5f}, 2.0f, 0.6f) & box(6.0f, 15.0f, 13.0f, 20.0f), o, a), Palette::Outline);
    // Shares the slide's right end and height, and has to follow the slide or it would be covered.
    c.fill(rotated(box(13.5f, 10.5f, 15.5f, 15.0f, 0.6f), o, a), rgb(255, 150, 50));
}

void chili(Canvas& c) {
    const Shape pepper = cone({7.0f, 10.0f}, {11.0f, 26.5f}, 3.6f, 1.0f) | circle({7.3f, 11.0f}, 3.6f);
    symbol(c, pepper, Palette::Red);
    symbol(c, capsule({6.5f, 7.5f}, {4.5f, 4.5f}, 1.1f), Palette::Leaf);
    c.fill(circle({13.0f, 9.0f}, 2.6f), withAlpha(rgb(255, 190, 60), 0.9f));
    c.fill(circle({13.0f, 9.5f}, 1.4f), rgb(255, 246, 180));
}

void chefHat(Canvas& c) {
    const Shape puff = circle({5.0f, 13.0f}, 3.6f) | circle({8.5f, 10.5f}, 4.2f) | circle({12.0f, 13.0f}, 3.6f) |
                       box(4.0f, 13.0f, 13.0f, 21.0f, 1.0f);
    symbol(c, puff, Palette::White);
    // Starts half a pixel above the lower end of the puff and is drawn after it, which hides the
    // join.
    symbol(c, box(3.5f, 20.5f, 13.5f, 25.5f, 1.5f), rgb(240, 236, 228));
    c.fill(box(7.0f, 15.0f, 7.8f, 20.0f), withAlpha(Palette::Outline, 0.25f));
    c.fill(box(10.0f, 15.0f, 10.8f, 20.0f), withAlpha(Palette::Outline, 0.25f));
}

void wrench(Canvas& c) {
    const Shape head = circle({8.5f, 9.0f}, 4.6f) - box(7.0f, 3.0f, 10.0f, 8.5f);
    // The handle is added after the jaw is cut, so it must stay out of the notch: its rounded top
    // reaches y = 11 - 2 = 9, just below the notch floor at 8.5.
    const Shape tool = head | capsule({8.5f, 11.0f}, {8.5f, 25.0f}, 2.0f) | circle({8.5f, 25.5f}, 2.8f);
    symbol(c, rotated(tool, C, 0.35f), Palette::Steel);
    // The hole belongs at the centre of the end knob, 9.5 below C (16 + 9.5 = 25.5). It is turned
    // by the same 0.35 as the tool, so the two angles must change together.
    c.fill(circle(C + rotate({0.0f, 9.5f}, 0.35f), 1.1f), Palette::Outline);
}

void spring(Canvas& c) {
    symbol(c, box(3.0f, 24.0f, 14.0f, 27.0f, 1.0f), Palette::DarkSteel);
    // Coils go from the bottom up, at y = 21.5, 18, 14.5, 11 and 7.5, and the dark edge of each
    // new coil lies over the one below. The red cap comes afterwards and covers part of the top
    // coil.
    for (int i = 0; i < 5; ++i) {
        const float y = 21.5f - i * 3.5f;
        c.fill(grow(capsule({4.0f, y + 1.2f}, {13.0f, y - 1.2f}, 0.9f), 1.0f), Palette::Outline);
        c.fill(capsule({4.0f, y + 1.2f}, {13.0f, y - 1.2f}, 0.9f), rgb(235, 240, 250));
    }
    symbol(c, box(3.0f, 4.5f, 14.0f, 7.5f, 1.0f), Palette::Red);
}

void wingedShoe(Canvas& c) {
    const Shape wing = polygon({{1.8f, 9.0f}, {7.5f, 13.0f}, {7.5f, 19.0f}, {2.2f, 17.5f}, {3.5f, 15.0f}, {1.5f, 13.0f}});
    symbol(c, wing, Palette::White);
    c.fill(capsule({3.0f, 12.0f}, {6.5f, 14.5f}, 0.4f), withAlpha(Palette::Outline, 0.4f));
    // The boot starts at x = 5.5 and the wing ends at 7.5, so drawing the boot second hides the
    // wing's root.
    const Shape boot = box(5.5f, 10.0f, 11.0f, 22.0f, 2.0f) | box(5.5f, 17.0f, 15.5f, 23.5f, 3.2f);
    symbol(c, boot, Palette::Red);
    c.fill(box(5.0f, 22.0f, 15.8f, 25.5f, 1.5f), Palette::Outline);
    c.fill(box(5.8f, 22.2f, 15.2f, 24.8f, 1.2f), Palette::White);
    c.fill(capsule({7.5f, 14.0f}, {10.0f, 14.0f}, 0.5f), Palette::White);
    c.fill(capsule({7.5f, 16.5f}, {10.5f, 16.5f}, 0.5f), Palette::White);
}

void gearSymbol(Canvas& c) {
    const Shape cog = gear(C, 6.8f, 4.8f, 8, 0.2f) - circle(C, 2.0f);
    symbol(c, cog, Palette::Brass);
}

void curryBowl(Canvas& c) {
    // Each wisp is two arcs bulging opposite ways, the lower to the right and the upper to the
    // left.
    for (const float x : {6.0f, 11.0f}) {
        c.fill(arc({x - 1.0f, 10.0f}, 1.6f, -1.4f, 1.4f, 0.55f), withAlpha(Palette::White, 0.85f));
        c.fill(arc({x + 1.0f, 7.0f}, 1.6f, 1.7f, 4.5f, 0.55f), withAlpha(Palette::White, 0.85f));
    }
    // Keeps the lower half of the circle, which gives the bowl a flat rim at y = 15 for the curry
    // ellipse to cover.
    const Shape bowl = circle({8.5f, 15.0f}, 6.5f) & box(0.0f, 15.0f, 17.0f, 28.0f);
    symbol(c, bowl | box(5.5f, 20.0f, 11.5f, 22.5f, 1.0f), Palette::White);
    c.fill(ellipse({8.5f, 15.2f}, 6.0f, 1.6f), rgb(230, 140, 30));
    c.fill(circle({6.5f, 14.8f}, 0.9f), Palette::Leaf);
    // A little heart: it heals.
    const Shape heart = circle({7.2f, 24.6f}, 1.5f) | circle({9.8f, 24.6f}, 1.5f) |
                        polygon({{5.8f, 25.2f}, {11.2f, 25.2f}, {8.5f, 28.0f}});
    // The grown tip reaches y = 28.8, or 30.8 after the shift in pickupSheet, just inside the
    // token's lower edge at 31.
    c.fill(grow(heart, 0.8f), Palette::Outline);
    c.fill(heart, Palette::Red);
}

void paperPlane(Canvas& c) {
    const Shape plane = polygon({{3.0f, 21.0f}, {14.5f, 7.0f}, {9.5f, 24.0f}});
    // The shaded wing and the crease below use unturned coordinates, so they fit the plane at
    // angle 0; any other angle must be applied to them too.
    symbol(c, rotated(plane, C, 0.0f), Palette::White);
    c.fill(polygon({{14.5f, 7.0f}, {7.0f, 19.5f}, {9.5f, 24.0f}}), rgb(210, 220, 236));
    c.fill(capsule({14.5f, 7.0f}, {7.0f, 19.5f}, 0.45f), withAlpha(Palette::Outline, 0.6f));
}

void binoculars(Canvas& c) {
    for (const float x : {5.2f, 11.8f}) {
        symbol(c, box(x - 3.0f, 10.0f, x + 3.0f, 24.0f, 2.0f), Palette::Slate);
        c.fill(circle({x, 22.0f}, 2.0f), Palette::Glow);
    }
    // The barrels end at x = 8.2 and begin again at 8.8; this bridge covers the gap.
    symbol(c, box(7.0f, 13.0f, 10.0f, 18.0f, 1.0f), Palette::DarkSteel);
    c.fill(box(2.5f, 9.0f, 8.0f, 11.5f, 1.0f), Palette::DarkSteel);
    c.fill(box(9.0f, 9.0f, 14.5f, 11.5f, 1.0f), Palette::DarkSteel);
}

void shield(Canvas& c) {
    const Shape s = box(3.0f, 6.5f, 14.0f, 17.0f, 1.5f) | polygon({{3.0f, 16.0f}, {14.0f, 16.0f}, {8.5f, 27.0f}});
    symbol(c, s, Palette::Steel);
    // The bars are longer than the shield and are clipped to it, so the cross follows its outline
    // if the shape changes.
    c.fill(s & box(7.5f, 0.0f, 9.5f, 32.0f), Palette::Red);
    c.fill(s & box(0.0f, 11.0f, 17.0f, 13.0f), Palette::Red);
}

void mystery(Canvas& c) {
    symbol(c, textShape("?", {1.5f, 7.0f}, 2.4f, 2.4f, 0.3f), Palette::White);
}

// Pairs a token's background with the function that draws its symbol on a separate canvas of cell
// size.
struct Token {
    Colour colour;
    std::function<void(Canvas&)> draw;
};

}  // namespace

Canvas pickupSheet() {
    // The position in this list is the column in the sheet, so reordering entries changes which
    // picture a column shows. There are 17 entries: a smaller PickupColumns does not compile, and
    // a larger one leaves tokens with an empty draw, which throws std::bad_function_call when
    // called.
    const Token tokens[PickupColumns] = {
        {StatBlue, powerBolt},       {StatBlue, speedChevrons},   {StatBlue, delayHourglass},
        {StatBlue, multiShot},       {EquipGold, slingshot},      {EquipGold, bbGun},
        {EquipGold, chili},          {EffectGreen, chefHat},      {EffectGreen, wrench},
        {EffectGreen, spring},       {EffectGreen, wingedShoe},   {HealRose, gearSymbol},
        {HealRose, curryBowl},       {EquipGold, paperPlane},     {EffectGreen, binoculars},
        {EffectGreen, shield},       {Mystery, mystery},
    };
    Canvas sheet(PickupCell.width * PickupColumns, PickupCell.height);
    for (int i = 0; i < PickupColumns; ++i) {
        // The top rows stay clear: the heads-up display's weapon icon stands
        // so high that the window's top edge cuts about four of them.
        Canvas cell(PickupCell.width, PickupCell.height);
        const Shape token = box(1.2f, 4.2f, 15.8f, 31.0f, 5.5f);
        part(cell, token, tokens[i].colour, 1.1f, 3.0f);
        // Subtracting a box inset by 0.8 leaves a thin light line just inside the token's edge.
        cell.fill(box(3.0f, 5.7f, 14.0f, 29.5f, 4.5f) - box(3.8f, 6.5f, 13.2f, 28.7f, 3.8f),
                  withAlpha(Palette::White, 0.35f));
        // This local name hides the symbol function for the rest of the loop body.
        Canvas symbol(PickupCell.width, PickupCell.height);
        tokens[i].draw(symbol);
        // Moves the whole symbol down to suit the token, whose box starts at y = 4.2, so the draw
        // functions need not allow for the clear rows.
        cell.draw(symbol, 0, 2);
        sheet.draw(cell, i * PickupCell.width, 0);
    }
    return sheet;
}

}  // namespace AssetGen
