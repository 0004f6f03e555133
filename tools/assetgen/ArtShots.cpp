// Shots and the hit mark: a pebble (light, so the BB Gun's black tint makes
// it a dark pellet), a paper plane facing right, a curry fireball, a fused
// bomb, the Buster's plasma star and the four-frame spark of a hit.

#include <cmath>

#include "Art.h"
#include "AssetSizes.h"

namespace AssetGen {

namespace {

constexpr float Pi = 3.14159265f;

// Walks round the centre through points * 2 corners, alternating the outer and inner radius. With
// 4 points the corners are 45 degrees apart; phase is in radians, and at 0 the first tip points
// right.
Shape star(Vec2 c, float outer, float inner, int points, float phase) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float r = (i % 2 == 0) ? outer : inner;
        // i * Pi is worked out first, so the division by the integer points is done in float.
        v.push_back(c + rotate({r, 0.0f}, phase + i * Pi / points));
    }
    return polygon(v);
}

}  // namespace

Canvas pebbleShot() {
    Canvas c(PebbleSize.width, PebbleSize.height);
    part(c, ellipse({3.6f, 3.8f}, 2.7f, 2.5f), rgb(226, 224, 218), 0.9f, 1.5f);
    return c;
}

Canvas paperPlaneShot() {
    Canvas c(PaperPlaneSize.width, PaperPlaneSize.height);
    const Shape plane = polygon({{1.0f, 1.5f}, {14.0f, 4.2f}, {1.0f, 6.5f}, {4.0f, 4.2f}});
    part(c, plane, Palette::White, 0.8f, 1.2f);
    // Reuses three of the plane's four corners, so the shade falls exactly on the lower wing.
    c.fill(polygon({{1.0f, 6.5f}, {14.0f, 4.2f}, {4.0f, 4.2f}}), rgb(200, 210, 228));
    return c;
}

Canvas curryShot() {
    Canvas c(CurryShotSize.width, CurryShotSize.height);
    const Vec2 o{7.5f, 8.0f};
    // The gradient reaches zero alpha at the circle's own radius, so the glow has no hard rim;
    // keep the two radii equal.
    c.fill(circle(o, 7.0f), radial(o, 7.0f, withAlpha(rgb(255, 120, 30), 0.8f), withAlpha(rgb(255, 60, 20), 0.0f)));
    c.fill(star(o, 6.5f, 3.8f, 7, 0.3f), withAlpha(rgb(255, 90, 30), 0.95f));
    // At 4.2 the disc covers the star's inner corners at 3.8, leaving just the tips showing as
    // flames.
    c.fill(circle(o, 4.2f), rgb(255, 170, 40));
    c.fill(circle(o + Vec2{-0.8f, -0.8f}, 2.4f), rgb(255, 244, 170));
    return c;
}

Canvas bomb() {
    Canvas c(BombSize.width, BombSize.height);
    const Vec2 o{8.0f, 8.6f};
    part(c, capsule({8.0f, 3.5f}, {9.5f, 2.0f}, 0.9f), Palette::DarkBrass, 0.7f);
    part(c, box(6.0f, 2.8f, 10.0f, 5.0f, 0.8f), Palette::DarkSteel, 0.8f);
    // Drawn over the neck, whose middle shows for just 0.4 pixels: the neck starts at y = 2.8 and
    // the ball's top is at 8.6 - 5.4 = 3.2.
    part(c, circle(o, 5.4f), rgb(70, 74, 86), 1.0f, 2.5f);
    c.fill(circle(o + Vec2{-2.0f, -2.0f}, 1.4f), withAlpha(Palette::White, 0.6f));
    c.fill(circle({10.2f, 1.9f}, 1.6f), withAlpha(rgb(255, 200, 80), 0.9f));
    c.fill(circle({10.2f, 1.9f}, 0.8f), rgb(255, 255, 220));
    return c;
}

Canvas busterShot() {
    Canvas c(BusterShotSize.width, BusterShotSize.height);
    const Vec2 o{8.0f, 8.0f};
    c.fill(circle(o, 6.8f), radial(o, 6.8f, withAlpha(Palette::Glow, 0.9f), withAlpha(rgb(60, 160, 255), 0.0f)));
    // Four points at phase 0 put the tips straight right, down, left and up.
    c.fill(star(o, 6.8f, 2.2f, 4, 0.0f), withAlpha(rgb(220, 255, 255), 0.95f));
    c.fill(circle(o, 2.6f), Palette::White);
    return c;
}

Canvas hitSheet() {
    Canvas sheet(HitCell.width * 4, HitCell.height);
    const Vec2 o{11.5f, 12.0f};
    const Colour flash = rgb(255, 250, 210), spark = rgb(255, 200, 80);
    for (int f = 0; f < 4; ++f) {
        // Each frame gets its own canvas, so wide shapes cannot spill into the neighbouring frame:
        // the last ring has radius 12.5 about x = 11.5 and passes the left edge.
        Canvas c(HitCell.width, HitCell.height);
        const float t = static_cast<float>(f) / 3.0f;
        // The flash grows and fades over frames 0 to 2, with outer at 4, 5.67 and 7.33. Frames 1
        // and 2 also carry the ring and sparks.
        if (f < 3) {
            const float outer = 4.0f + 5.0f * t;
            c.fill(circle(o, outer + 2.0f), radial(o, outer + 2.0f, withAlpha(flash, 0.9f - 0.3f * t), withAlpha(spark, 0.0f)));
            c.fill(star(o, outer + 2.0f, outer * 0.35f, 4, 0.3f + t * 0.4f), withAlpha(flash, 1.0f - 0.35f * t));
        }
        if (f >= 1) {
            // For frames 1 to 3 the radius is 6.5, 9.5 and 12.5 and the alpha 0.7, 0.4 and 0.1. A
            // fifth frame would make the alpha negative, so the fade would need a new slope.
            c.fill(ring(o, 3.5f + 3.0f * f, 0.9f), withAlpha(spark, 1.0f - 0.3f * f));
            for (int i = 0; i < 6; ++i) {
                const float a = i * Pi / 3.0f + 0.5f;
                // The six sparks fly out just behind or near the ring, at 6.6, 9.2 and 11.8 from
                // the centre, shrinking as they go.
                const Vec2 p = o + rotate({4.0f + 2.6f * f, 0.0f}, a);
                c.fill(circle(p, 1.3f - 0.2f * f), withAlpha(spark, 1.0f - 0.25f * f));
            }
        }
        if (f == 3) {
            for (int i = 0; i < 5; ++i) {
                // Neighbouring puffs are about 4.7 apart with radius 3, so they overlap into one
                // uneven ring of smoke.
                const Vec2 p = o + rotate({4.0f, 0.0f}, i * 2.0f * Pi / 5.0f);
                c.fill(circle(p, 3.0f), withAlpha(rgb(210, 210, 214), 0.45f));
            }
        }
        sheet.draw(c, f * HitCell.width, 0);
    }
    return sheet;
}

}  // namespace AssetGen
