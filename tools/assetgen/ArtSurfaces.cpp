// Repeating surfaces: the lobby's floor and wall, the airship's grassy deck,
// its hull, the ledge plank and the deck cabin. Every texture that repeats is
// built from noise that wraps at the tile's edges, so the seams do not show.

#include <stb/stb_perlin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Art.h"
#include "AssetSizes.h"

namespace AssetGen {

namespace {

// Fractal noise over a tile: u and v in [0, 1) wrap, with cells × cells of
// base noise; about -1 to 1.
float tileNoise(float u, float v, int cellsX, int cellsY, int seed, int octaves = 3) {
    float sum = 0.0f, amplitude = 1.0f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        const int wx = cellsX << o, wy = cellsY << o;
        sum += amplitude * stb_perlin_noise3_seed(u * wx, v * wy, 0.5f + o, wx, wy, 0, seed + o);
        norm += amplitude;
        amplitude *= 0.5f;
    }
    return sum / norm;
}

// A small deterministic generator for scattering details.
class Scatter {
public:
    explicit Scatter(uint32_t seed) : state_(seed) {}
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>((state_ >> 8) & 0xFFFFFF) / 16777216.0f;
    }

private:
    uint32_t state_;
};

// Noise wraps only over a power-of-two number of cells.
int powerOfTwoAtLeast(int n) {
    int p = 1;
    while (p < n) {
        p *= 2;
    }
    return p;
}

// Wood: long grain along x.
Colour woodAt(int x, int y, int w, int h, Colour base, int seed, float grainScale = 1.0f) {
    const float u = static_cast<float>(x) / w, v = static_cast<float>(y) / h;
    const int along = powerOfTwoAtLeast(std::max(1, w / 64));
    const int across = powerOfTwoAtLeast(std::max(2, static_cast<int>(h / 4 * grainScale)));
    const float grain = tileNoise(u, v, along, across, seed, 3);
    const float knot = tileNoise(u, v, along * 2, powerOfTwoAtLeast(std::max(1, h / 16)), seed + 7, 2);
    return shade(base, 0.18f * grain + 0.1f * knot);
}

// Boards seen from the side, as the floors, the deck and the hull show them:
// an optional lit edge band on top, then courses of boards whose joints are
// staggered from course to course.
struct Planking {
    int edge;        // rows of the top band (0: none)
    Colour band;     // the top band's wood
    int course;      // rows per course of boards
    int stagger;     // joint offset per course, pixels
    Colour boards;
    int seed;
};

Colour plankingAt(int x, int y, int w, int h, const Planking& p) {
    if (y < p.edge) {
        const Colour wood = woodAt(x, y, w, h, p.band, p.seed);
        return y < 2 ? shade(wood, 0.28f) : (y >= p.edge - 1 ? shade(wood, -0.4f) : wood);
    }
    const int course = (y - p.edge) / p.course;
    const int local = (y - p.edge) % p.course;
    const int joint = (x + course * p.stagger) % w;
    const Colour wood = woodAt(x, y, w, h, p.boards, p.seed + 1 + course % 3);
    if (local == 0 || joint == 0) {
        return shade(wood, -0.42f);
    }
    if (local == 1 || joint == 1) {
        return shade(wood, 0.13f);
    }
    return local == p.course - 1 ? shade(wood, -0.2f) : wood;
}

void rivet(Canvas& c, Vec2 p, float r, Colour colour) {
    c.fill(circle(p + Vec2{0.5f, 0.6f}, r), withAlpha(Palette::Outline, 0.45f));
    c.fill(circle(p, r), radial(p + Vec2{-r * 0.4f, -r * 0.4f}, r * 1.4f, shade(colour, 0.5f), shade(colour, -0.2f)));
}

}  // namespace

Canvas lobbyFloor() {
    const int w = FloorTile.width, h = FloorTile.height;
    Canvas c(w, h);
    const Planking floor{12, rgb(214, 160, 98), 26, 32, rgb(132, 82, 44), 11};
    c.paintPixels([&](int x, int y) { return plankingAt(x, y, w, h, floor); });
    for (int course = 0; course < 2; ++course) {
        for (int i = 0; i < 2; ++i) {
            const float x = 10.0f + i * 32.0f + course * 32.0f;
            rivet(c, {std::fmod(x, 64.0f), 25.0f + course * 26.0f}, 1.7f, Palette::Brass);
        }
    }
    return c;
}

Canvas grassFringe() {
    const int w = GrassTile.width, h = GrassTile.height;
    Canvas c(w, h);
    // Turf along the bottom, blades above it; blades near an edge are drawn
    // again one tile over so that the strip repeats without a seam.
    c.fill(box(-1.0f, 11.0f, w + 1.0f, h + 1.0f), linear({0, 11}, Palette::Leaf, {0, 16}, Palette::DarkLeaf));
    Scatter s(5);
    for (int i = 0; i < 16; ++i) {
        const float x = s.next() * w;
        const float top = 1.5f + s.next() * 7.0f;
        const float lean = (s.next() - 0.5f) * 5.0f;
        const Colour colour = mix(Palette::Leaf, rgb(150, 214, 96), s.next());
        for (const float shift : {-static_cast<float>(w), 0.0f, static_cast<float>(w)}) {
            const Shape blade = cone({x + shift, 13.0f}, {x + shift + lean, top}, 1.5f, 0.3f);
            c.fill(grow(blade, 0.7f), withAlpha(Palette::DarkLeaf, 0.9f));
            c.fill(blade, linear({0, top}, shade(colour, 0.25f), {0, 13.0f}, colour));
        }
    }
    return c;
}

Canvas deckPlanks() {
    const int w = DeckTile.width, h = DeckTile.height;
    Canvas c(w, h);
    const Planking deck{9, rgb(206, 148, 86), 18, 21, rgb(160, 102, 56), 31};
    c.paintPixels([&](int x, int y) { return plankingAt(x, y, w, h, deck); });
    for (int strake = 0; strake < 3; ++strake) {
        const float x = std::fmod(5.0f + strake * 21.0f, 64.0f);
        rivet(c, {x, 18.0f + strake * 18.0f}, 1.4f, Palette::Brass);
    }
    return c;
}

Canvas hullPlanks() {
    const int w = HullTile.width, h = HullTile.height;
    Canvas c(w, h);
    const Planking hull{0, Colour{}, 16, 27, rgb(150, 96, 56), 41};
    c.paintPixels([&](int x, int y) {
        // A copper band across the middle of each tile.
        if (y >= 46 && y < 52) {
            return shade(Palette::Copper, y == 46 ? 0.3f : (y == 51 ? -0.4f : -0.05f));
        }
        return plankingAt(x, y, w, h, hull);
    });
    for (int i = 0; i < 4; ++i) {
        rivet(c, {8.0f + i * 16.0f, 49.0f}, 1.3f, Palette::Brass);
    }
    return c;
}

Canvas ledgePlank() {
    const int w = PlankTile.width, h = PlankTile.height;
    Canvas c(w, h);
    const Colour plank = rgb(224, 170, 104);
    c.paintPixels([&](int x, int y) {
        Colour wood = woodAt(x, y, w, 64, plank, 53, 4.0f);
        if (y == 0) {
            wood = shade(wood, 0.35f);
        } else if (y == h - 1) {
            wood = shade(wood, -0.5f);
        } else if (y == h - 2) {
            wood = shade(wood, -0.2f);
        }
        if (x % 64 == 0) {
            wood = shade(wood, -0.45f);
        }
        return wood;
    });
    for (int i = 0; i < 4; ++i) {
        for (const float dx : {4.0f, 60.0f}) {
            c.fill(circle({i * 64.0f + dx, 3.5f}, 1.1f), rgb(120, 110, 100));
        }
    }
    return c;
}

Canvas lobbyWall() {
    const int w = WallTile.width, h = WallTile.height;
    Canvas c(w, h);
    const Colour panel = rgb(196, 138, 84);
    c.paintPixels([&](int x, int y) {
        const int board = x / 32, local = x % 32;
        Colour wood = woodAt(y, x, h, w, shade(panel, board % 2 == 0 ? 0.0f : -0.06f), 61 + board % 2);
        if (local == 0) {
            wood = shade(wood, -0.45f);
        } else if (local == 1) {
            wood = shade(wood, 0.15f);
        }
        // A dark rail along the top and bottom of each panel.
        if (y < 5 || y >= h - 5) {
            wood = shade(rgb(120, 74, 40), (y == 0 || y == h - 5) ? 0.2f : 0.0f);
        }
        return wood;
    });
    for (int i = 0; i < 4; ++i) {
        rivet(c, {16.0f + i * 32.0f, 2.5f}, 1.5f, Palette::Brass);
    }
    return c;
}

Canvas deckCabin() {
    const int w = CabinSize.width, h = CabinSize.height;
    Canvas c(w, h);
    // A cargo crate: planks inside a frame, a cross brace and brass corners.
    c.paintPixels([&](int x, int y) {
        Colour wood = woodAt(x, y, w, h, rgb(204, 146, 84), 71);
        if ((y % 32) == 0) {
            wood = shade(wood, -0.4f);
        }
        return wood;
    });
    const Colour frame = rgb(150, 96, 52);
    const float t = 16.0f;
    for (const Shape& bar : {box(0, 0, w, t), box(0, h - t, w, h), box(0, 0, t, h), box(w - t, 0, w, h)}) {
        c.ink(bar, shaded(bar, frame, 4.0f), 1.2f, Palette::Outline);
    }
    const Shape brace = polygon({{t, t + 10.0f}, {t + 10.0f, t}, {w - t, h - t - 10.0f}, {w - t - 10.0f, h - t}});
    c.ink(brace, shaded(brace, frame, 4.0f), 1.2f, Palette::Outline);
    for (const Vec2 corner : {Vec2{0, 0}, Vec2{static_cast<float>(w), 0}, Vec2{0, static_cast<float>(h)},
                              Vec2{static_cast<float>(w), static_cast<float>(h)}}) {
        const Shape plate = box(corner.x - 26.0f, corner.y - 26.0f, corner.x + 26.0f, corner.y + 26.0f, 4.0f);
        c.ink(plate, shaded(plate, Palette::Brass, 3.0f), 1.2f, Palette::Outline);
        const Vec2 in{corner.x == 0 ? 12.0f : w - 12.0f, corner.y == 0 ? 12.0f : h - 12.0f};
        rivet(c, in, 2.4f, Palette::DarkBrass);
    }
    // The airship company's cog stencilled on the side.
    const Vec2 mid{w * 0.5f, h * 0.5f};
    const Shape cog = gear(mid, 30.0f, 23.0f, 10, 0.15f) - circle(mid, 9.0f);
    c.fill(cog, withAlpha(rgb(90, 52, 26), 0.55f));
    // Frame edges stay on the tile's border so that repeat wrapping matches.
    return c;
}

}  // namespace AssetGen
