// The lobby's furniture: the airship's engine room, where the robots wait.
// A steam engine on the floor with a riveted wall panel above it, cogs on
// the wall, a hanging lamp, a steam pipe, the door, and the airship gauge
// (the same image frames the airship's health bar on the screen).

#include <cmath>

#include "Art.h"
#include "AssetSizes.h"
#include "PixelFont.h"

namespace AssetGen {

namespace {

constexpr float Pi = 3.14159265f;

// The count has to be two or more, because the spacing divides by count - 1. Both end points get a
// rivet: nine from x 14 to 178 stand 20.5 pixels apart.
void rivetRow(Canvas& c, Vec2 from, Vec2 to, int count, float r) {
    for (int i = 0; i < count; ++i) {
        const Vec2 p = lerp(from, to, static_cast<float>(i) / (count - 1));
        c.fill(circle(p + Vec2{0.5f, 0.5f}, r), withAlpha(Palette::Outline, 0.45f));
        c.fill(circle(p, r), radial(p + Vec2{-r * 0.4f, -r * 0.4f}, r * 1.5f, shade(Palette::Brass, 0.5f),
                                    Palette::DarkBrass));
    }
}

// Sizes follow from the glass radius: the rim reaches four pixels further and the bolts sit in the
// middle of that band, at r + 2. A radius of 18 therefore takes up 44 pixels across, plus the
// outline.
void porthole(Canvas& c, Vec2 centre, float r) {
    const Shape rim = circle(centre, r + 4.0f);
    part(c, rim, Palette::Brass, 1.2f, 3.0f);
    const Shape glass = circle(centre, r);
    c.fill(grow(glass, 1.0f), Palette::Outline);
    c.fill(glass, linear(centre + Vec2{0, -r}, rgb(150, 196, 255), centre + Vec2{0, r}, rgb(214, 234, 255)));
    // The two ellipses are joined before filling, since separate translucent fills would show a
    // brighter patch where they overlap. Intersecting with the glass keeps the cloud inside the
    // pane.
    c.fill(glass & (ellipse(centre + Vec2{r * 0.3f, r * 0.35f}, r * 0.6f, r * 0.25f) |
                    ellipse(centre + Vec2{-r * 0.1f, r * 0.2f}, r * 0.4f, r * 0.22f)),
           withAlpha(Palette::White, 0.9f));
    c.fill(glass & capsule(centre + Vec2{-r * 0.6f, -r * 0.1f}, centre + Vec2{-r * 0.1f, -r * 0.6f}, r * 0.12f),
           withAlpha(Palette::White, 0.6f));
    for (int i = 0; i < 8; ++i) {
        const Vec2 p = centre + rotate({r + 2.0f, 0.0f}, i * Pi / 4.0f);
        c.fill(circle(p, 0.9f), Palette::DarkBrass);
    }
}

// The needle is an angle in radians, with zero pointing right and positive values turning
// downwards, so the boiler's -0.6 points up and to the right.
void dial(Canvas& c, Vec2 centre, float r, float needle) {
    part(c, circle(centre, r + 2.0f), Palette::Brass, 1.0f, 2.0f);
    c.fill(circle(centre, r), rgb(250, 246, 230));
    for (int i = 0; i < 7; ++i) {
        // Seven ticks at 45-degree steps run from 135 to 405 degrees, which leaves the usual gap
        // at the bottom of the scale.
        const float a = Pi * 0.75f + i * Pi * 0.25f;
        c.fill(capsule(centre + rotate({r * 0.65f, 0.0f}, a), centre + rotate({r * 0.9f, 0.0f}, a), 0.4f),
               Palette::Outline);
    }
    c.fill(capsule(centre, centre + rotate({r * 0.8f, 0.0f}, needle), 0.6f), Palette::Red);
    c.fill(circle(centre, 1.2f), Palette::Outline);
}

// Painted from back to front: the drum later covers the flywheel's left side, between x 138 and
// 150, so the wheel appears to turn behind it.
void steamEngine(Canvas& c) {
    // Plinth.
    part(c, box(6.0f, 62.0f, 186.0f, 75.0f, 3.0f), rgb(96, 84, 80), 1.2f);
    rivetRow(c, {14.0f, 68.5f}, {178.0f, 68.5f}, 9, 1.3f);
    // Flywheel at the back.
    const Vec2 hub{160.0f, 38.0f};
    part(c, ring(hub, 22.0f, 3.5f), Palette::DarkSteel, 1.2f, 2.0f);
    for (int i = 0; i < 6; ++i) {
        const float a = 0.3f + i * Pi / 3.0f;
        part(c, capsule(hub, hub + rotate({20.0f, 0.0f}, a), 1.6f), Palette::DarkSteel, 0.9f);
    }
    part(c, circle(hub, 5.0f), Palette::Brass, 1.0f);
    // The boiler: a copper drum with brass bands, a steam dome and a gauge.
    part(c, box(84.0f, 6.0f, 108.0f, 22.0f, 8.0f), Palette::Brass, 1.2f);
    const Shape drum = box(18.0f, 16.0f, 150.0f, 62.0f, 22.0f);
    part(c, drum, Palette::Copper, 1.3f, 10.0f);
    for (const float x : {46.0f, 96.0f, 132.0f}) {
        // The bands are drawn far too tall and then cut to the drum, which makes them follow its
        // rounded outline. The thin white strip lights their left edge.
        c.fill(drum & box(x, 0.0f, x + 6.0f, 77.0f), shade(Palette::Brass, -0.1f));
        c.fill(drum & box(x, 0.0f, x + 1.0f, 77.0f), withAlpha(Palette::White, 0.4f));
    }
    dial(c, {72.0f, 38.0f}, 9.0f, -0.6f);
    // Firebox door at the front.
    part(c, box(110.0f, 30.0f, 128.0f, 56.0f, 3.0f), rgb(70, 66, 70), 1.0f);
    // The fire's gradient is centred low in the opening so that it looks brightest near the
    // bottom, and the grate bars go over it.
    c.fill(box(113.0f, 42.0f, 125.0f, 53.0f, 2.0f), radial({119.0f, 50.0f}, 9.0f, rgb(255, 230, 120), rgb(230, 90, 30)));
    for (int i = 0; i < 3; ++i) {
        c.fill(box(114.0f + i * 4.0f, 42.0f, 115.0f + i * 4.0f, 53.0f), withAlpha(Palette::Outline, 0.6f));
    }
}

void wallPanel(Canvas& c) {
    const Shape plate = box(3.0f, 3.0f, 189.0f, 73.0f, 6.0f);
    part(c, plate, rgb(176, 180, 186), 1.3f, 6.0f);
    rivetRow(c, {10.0f, 8.0f}, {182.0f, 8.0f}, 12, 1.3f);
    rivetRow(c, {10.0f, 68.0f}, {182.0f, 68.0f}, 12, 1.3f);
    porthole(c, {96.0f, 38.0f}, 18.0f);
    porthole(c, {152.0f, 38.0f}, 18.0f);
    dial(c, {46.0f, 34.0f}, 8.0f, 0.4f);
}

}  // namespace

Canvas wallCogs() {
    const int cw = WallCogCell.width;
    Canvas c(cw * 2, WallCogCell.height);
    // The second cog uses the same offset within its own cell, so its centre moves by one cell
    // width.
    const Vec2 big{31.5f, 32.0f}, small{cw + 31.5f, 32.0f};
    Shape cog = gear(big, 30.0f, 24.5f, 12, 0.0f);
    for (int i = 0; i < 4; ++i) {
        // The holes are cut from the shape before anything is painted, so the outline runs round
        // them too and the wall shows through. They lie on the diagonals, 14.5 pixels from the
        // centre.
        cog = cog - circle(big + rotate({14.5f, 0.0f}, Pi / 4.0f + i * Pi / 2.0f), 5.0f);
    }
    part(c, cog, Palette::Brass, 1.3f, 5.0f);
    part(c, circle(big, 6.0f), Palette::DarkBrass, 1.0f);
    c.fill(circle(big + Vec2{-1.5f, -1.5f}, 1.6f), withAlpha(Palette::White, 0.7f));
    const Shape cog2 = gear(small, 21.0f, 16.5f, 9, 0.2f) - circle(small, 5.0f);
    part(c, cog2, Palette::Steel, 1.3f, 4.0f);
    part(c, ring(small, 5.0f, 1.5f), Palette::DarkSteel, 0.8f);
    return c;
}

Canvas engineAndPanel() {
    const int w = EngineCell.width, ch = EngineCell.height;
    Canvas sheet(w, ch * 2);
    // Each half gets a canvas of its own, which lets both painters count from zero; the engine is
    // then placed one cell height down.
    Canvas panel(w, ch), engine(w, ch);
    wallPanel(panel);    // row 1, the top of the image
    steamEngine(engine); // row 0, standing on the floor
    sheet.draw(panel, 0, 0);
    sheet.draw(engine, 0, ch);
    return sheet;
}

Canvas hangingLamp() {
    Canvas c(LampSize.width, LampSize.height);
    const Vec2 bulb{31.5f, 53.0f};
    // The glow comes first so that the chain, bulb and shade stay crisp on top of it.
    c.fill(circle(bulb, 24.0f), radial(bulb, 24.0f, withAlpha(rgb(255, 236, 160), 0.6f), withAlpha(rgb(255, 210, 120), 0.0f)));
    for (int i = 0; i < 7; ++i) {
        const float y = 2.0f + i * 4.0f;
        // Links alternate between a ring seen from the front and a thin bar seen edge on, at a
        // pitch of four pixels. The last one starts at y 26 and runs under the cap painted at the
        // end.
        const Shape link = (i % 2 == 0) ? ring({31.5f, y + 1.5f}, 1.8f, 0.6f) : box(31.0f, y, 32.0f, y + 3.5f);
        c.fill(grow(link, 0.5f), Palette::Outline);
        c.fill(link, Palette::DarkBrass);
    }
    const Shape shadeShape = (ellipse({31.5f, 48.0f}, 19.0f, 17.0f) & box(0.0f, 30.0f, 64.0f, 48.0f)) |
                             box(12.0f, 46.0f, 51.0f, 50.0f, 2.0f);
    // The bulb reaches from y 46.5 to 59.5 and is painted before the shade, whose brim ends at y
    // 50, so only its lower part hangs out.
    c.fill(circle(bulb, 6.5f), radial(bulb + Vec2{-1.5f, -1.0f}, 7.0f, rgb(255, 255, 230), rgb(255, 214, 110)));
    part(c, shadeShape, Palette::Brass, 1.2f, 4.0f);
    part(c, box(28.0f, 27.0f, 35.0f, 32.0f, 1.5f), Palette::DarkBrass, 1.0f);
    return c;
}

Canvas airshipGauge() {
    const int w = GaugeSize.width, h = GaugeSize.height;
    Canvas c(w, h);
    const Shape plate = box(1.0f, 1.0f, w - 1.0f, h - 1.0f, 7.0f);
    part(c, plate, Palette::Brass, 1.2f, 4.0f);
    // An airship badge and the label.
    const Vec2 ship{22.0f, 12.5f};
    c.fill(grow(ellipse(ship, 13.0f, 6.5f), 1.0f), Palette::Outline);
    c.fill(ellipse(ship, 13.0f, 6.5f), shaded(ellipse(ship, 13.0f, 6.5f), rgb(236, 236, 244), 3.0f));
    c.fill(ellipse(ship, 13.0f, 6.5f) & box(0, 11.5f, 60, 13.5f), Palette::Red);
    part(c, box(16.0f, 19.0f, 28.0f, 23.5f, 1.5f), Palette::Wood, 0.9f);
    part(c, polygon({{33.0f, 12.5f}, {38.0f, 7.0f}, {38.0f, 18.0f}}), Palette::Red, 0.9f);
    const Shape label = textShape("AIRSHIP", {48.0f, 6.0f}, 2.0f, 2.0f, 0.2f);
    // A pale, grown copy beneath the letters gives them a soft edge against the brass.
    c.fill(grow(label, 1.0f), withAlpha(Palette::White, 0.45f));
    c.fill(label, rgb(92, 56, 24));
    // The slot the health bar shows through: transparent, in a dark bezel.
    const float x0 = w / 2.0f, y0 = h / 4.0f, x1 = x0 + 200.0f, y1 = y0 + h / 2.0f;
    c.fill(box(x0 - 3.0f, y0 - 3.0f, x1 + 3.0f, y1 + 3.0f, 3.0f), Palette::Outline);
    c.fill(box(x0 - 2.0f, y0 - 2.0f, x1 + 2.0f, y1 + 2.0f, 2.0f), rgb(86, 60, 34));
    // Erasing has to follow the two bezel fills, because they cover the whole slot and not just
    // its border.
    c.erase(box(x0, y0, x1, y1));
    for (int i = 1; i < 10; ++i) {
        c.fill(box(x0 + i * 20.0f - 0.5f, y1 + 2.0f, x0 + i * 20.0f + 0.5f, y1 + 3.0f), Palette::Outline);
    }
    return c;
}

Canvas steamPipe() {
    const int w = PipeSize.width, h = PipeSize.height;
    Canvas c(w, h);
    const float cx = 12.5f;
    const Shape pipe = box(cx - 5.0f, 18.0f, cx + 5.0f, h - 2.0f);
    part(c, pipe, Palette::Copper, 1.2f, 4.0f);
    // The strip spans the full image height and is cut to the pipe, so it ends exactly where the
    // pipe does.
    c.fill(pipe & box(cx - 3.5f, 0.0f, cx - 2.0f, static_cast<float>(h)), withAlpha(Palette::White, 0.35f));
    // The last collar is measured from the bottom edge, so it stays at the foot of the pipe if the
    // height changes.
    for (const float y : {60.0f, 104.0f, h - 10.0f}) {
        part(c, box(cx - 8.0f, y, cx + 8.0f, y + 7.0f, 1.5f), Palette::Brass, 1.0f, 2.0f);
    }
    // Steam whistle on top and a valve wheel.
    part(c, box(cx - 4.0f, 6.0f, cx + 4.0f, 20.0f, 2.0f), Palette::Brass, 1.0f, 2.0f);
    part(c, box(cx - 6.0f, 2.0f, cx + 6.0f, 7.0f, 2.0f), Palette::Brass, 1.0f, 2.0f);
    const Vec2 valve{cx, 38.0f};
    part(c, ring(valve, 8.0f, 1.6f), Palette::Red, 1.0f, 1.5f);
    for (int i = 0; i < 4; ++i) {
        // The spokes stop just short of the wheel's radius of 8, and the turn of 0.4 radians keeps
        // them from standing square.
        c.fill(capsule(valve, valve + rotate({7.5f, 0.0f}, i * Pi / 2.0f + 0.4f), 0.9f), shade(Palette::Red, -0.3f));
    }
    part(c, circle(valve, 2.2f), Palette::DarkSteel, 0.8f);
    return c;
}

Canvas lobbyDoor() {
    const int w = DoorSize.width, h = DoorSize.height;
    Canvas c(w, h);
    const float cx = w / 2.0f;
    auto arch = [&](float inset) {
        // The radius is half the width left inside the inset, so the circle meets the straight
        // sides at its widest point. An inset of 7 gives sides at 8 and w - 8 and a top at y 8.
        // The bottom ignores the inset, so frame and leaf end on the same line.
        const float r = cx - inset - 1.0f;
        return box(inset + 1.0f, inset + 1.0f + r, w - inset - 1.0f, h - 2.0f) | circle({cx, inset + 1.0f + r}, r);
    };
    part(c, arch(0.0f), Palette::DarkSteel, 1.3f, 4.0f);
    const Shape leaf = arch(7.0f);
    c.fill(grow(leaf, 1.0f), Palette::Outline);
    c.fill(leaf, [&](Vec2 p) {
        // Boards are 12 pixels wide, counted from the leaf's left edge at x 8. At x 32.5 the board
        // is 2, an even one with the lighter tone, and local is 0.5, which falls in the dark
        // groove.
        const int board = static_cast<int>((p.x - 8.0f) / 12.0f);
        const float local = std::fmod(p.x - 8.0f, 12.0f);
        Colour wood = shade(Palette::Wood, board % 2 == 0 ? 0.05f : -0.05f);
        if (local < 1.0f) {
            wood = shade(wood, -0.4f);
        }
        // The grain is a faint wave down the board, at most 0.045 either way. Shifting it by the
        // board number keeps the waves of neighbouring boards from lining up.
        return shade(wood, 0.15f * std::sin(p.y * 0.7f + board * 2.0f) * 0.3f);
    });
    for (const float y : {48.0f, 110.0f}) {
        part(c, box(8.0f, y, 30.0f, y + 6.0f, 1.5f), Palette::DarkSteel, 0.9f);
    }
    porthole(c, {cx, 44.0f}, 10.0f);
    part(c, circle({w - 18.0f, 90.0f}, 3.5f), Palette::Brass, 1.0f);
    // The rivets climb from near the floor to y 48, in the strip of frame left between the door's
    // edge and the leaf.
    rivetRow(c, {4.0f, h - 8.0f}, {4.0f, 48.0f}, 6, 1.1f);
    rivetRow(c, {w - 4.0f, h - 8.0f}, {w - 4.0f, 48.0f}, 6, 1.1f);
    return c;
}

}  // namespace AssetGen
