/*
 * Composes one large picture for judging the generated art: mock game scenes first, then the
 * images one by one, enlarged and labelled. Each scene function fills a Screenshot or a plain
 * Canvas from images looked up by file name. Screenshot turns world quads into window rectangles
 * through project and copies texels in blit; there is no depth test, so the order of the calls
 * decides what covers what. contactSheet then places the finished panels in rows, sizes the sheet
 * to fit and draws them.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "PixelFont.h"

namespace AssetGen {

namespace {

constexpr int Window = 700;
// World depth runs towards negative z, so anything drawn must have a z below this value.
constexpr float CameraZ = -0.343709f;  // the follow camera's z
constexpr float PlayZ = -1.0f;
constexpr float Unit = 1.0f / 256.0f;  // world units per image pixel

using Images = std::map<std::string, const Canvas*>;

// AboutLeftEdge flips a quad over its left edge, so it ends up to the left of x; InPlace flips the
// picture but keeps the rectangle.
enum class Mirror { None, AboutLeftEdge, InPlace };

// A 700 × 700 picture of what the client shows: world quads through the
// game's perspective (half height 2.0202 × distance), screen quads in window
// pixels from the bottom left, images sampled nearest like the game's
// magnified textures.
class Screenshot {
public:
    Screenshot(Colour clear, float cameraX, float cameraY) : canvas_(Window, Window), cx_(cameraX), cy_(cameraY) {
        // The background is forced opaque because blit writes an alpha of 1 and blends on that
        // assumption.
        canvas_.paintPixels([clear](int, int) { return withAlpha(clear, 1.0f); });
    }

    // One cell of a sheet (row 0 at the bottom, as the game counts).
    void cell(const Canvas& sheet, int rows, int columns, int row, int column, float x, float y, float z,
              Mirror mirror = Mirror::None, Colour tint = {1, 1, 1, 1}, float scale = 1.0f) {
        const int cw = sheet.width() / columns, ch = sheet.height() / rows;
        // Only sheets with several rows and columns are drawn smaller, while the whole cell is
        // still sampled. A 117 × 104 sheet of 2 × 3 has cells of 39 × 52, drawn as 36 × 50 image
        // pixels.
        const bool shrink = rows != 1 && columns != 1;
        const float w = (cw - (shrink ? columns : 0)) * Unit * scale, h = (ch - (shrink ? rows : 0)) * Unit * scale;
        // Image rows run downwards, so the game's row 0 of a two-row sheet starts one cell height
        // down the image.
        world(sheet, column * cw, (rows - 1 - row) * ch, cw, ch, 1.0f, 1.0f, x, y, z, w, h, mirror, tint);
    }

    void tiled(const Canvas& image, float repeatX, float repeatY, float x, float y, float z,
               Mirror mirror = Mirror::None, Colour tint = {1, 1, 1, 1}) {
        // The quad grows with the repeat count: 64 pixels repeated 12 times span 3 world units. A
        // fractional count shows only part of the last repeat.
        world(image, 0, 0, image.width(), image.height(), repeatX, repeatY, x, y, z, image.width() * Unit * repeatX,
              image.height() * Unit * repeatY, mirror, tint);
    }

    void rectangle(float x, float y, float z, float w, float h, Colour colour) {
        const Vec2 a = project(x, y, z), b = project(x + w, y + h, z);
        // Projected y runs upwards and canvas y downwards, so the upper corner b supplies the top
        // edge.
        canvas_.fill(box(a.x, Window - b.y, b.x, Window - a.y), colour);
    }

    // A screen image at window pixel (x, y), scaled.
    void screen(const Canvas& image, float x, float y, float sx = 1.0f, float sy = 1.0f, Colour tint = {1, 1, 1, 1}) {
        // The y given is the image's lower edge. The 96-pixel title at 600 therefore starts 700 -
        // 600 - 96 = 4 pixels below the top.
        blit(image, 0, 0, image.width(), image.height(), 1.0f, 1.0f, x, Window - y - image.height() * sy,
             image.width() * sx, image.height() * sy, false, tint);
    }

    // Text as the game lays it out: the box's top-left at (x, y + top).
    void text(const Canvas& font, const std::string& s, float x, float y, float wrapWidth, float top,
              float glyphExtra, float spaceAdvance, Colour colour) {
        // Glyphs are 21 × 24 plus glyphExtra, with one pixel between them. An extra of -10 gives
        // 11 × 14 glyphs, advancing 12 across and 15 down.
        const float advance = 21.0f + glyphExtra + 1.0f, lineAdvance = 24.0f + glyphExtra + 1.0f;
        // The pen wraps once it reaches this limit, so another full advance still fits before
        // wrapWidth. At width 250 and advance 12 the limit is 238, and a run without spaces breaks
        // after 20 glyphs. The check follows each printed character or space, so words may split.
        const float limit = wrapWidth - advance;
        float penX = 0.0f, penY = top;
        for (const char ch : s) {
            if (ch == '\n') {
                penX = 0.0f;
                penY -= lineAdvance;
                continue;
            }
            if (ch == ' ') {
                penX += spaceAdvance;
            } else {
                // Glyphs follow character order from the space, ten to a row on a 25-pixel pitch.
                // 'A' is 65 - 32 = 33, so it is read from (75, 75). Text must stay within codes 32
                // to 126 apart from the newline, since other values point outside the glyph grid.
                const int i = static_cast<unsigned char>(ch) - 32;
                const float gw = 21.0f + glyphExtra, gh = 24.0f + glyphExtra;
                blit(font, (i % 10) * 25, (i / 10) * 25, 21, 24, 1.0f, 1.0f, x + penX, Window - (y + penY), gw, gh,
                     false, colour);
                penX += advance;
            }
            if (penX >= limit) {
                penX = 0.0f;
                penY -= lineAdvance;
            }
        }
    }

    Canvas& canvas() { return canvas_; }

private:
    Vec2 project(float x, float y, float z) const {
        // Half the visible height at this depth. At PlayZ the distance is 0.656291, giving about
        // 1.326, so one world unit covers about 264 window pixels and an image pixel slightly more
        // than one.
        const float half = 2.0202f * (CameraZ - z);
        return {Window * 0.5f + Window * 0.5f * (x - cx_) / half, Window * 0.5f + Window * 0.5f * (y - cy_) / half};
    }

    void world(const Canvas& image, int sx, int sy, int sw, int sh, float repeatX, float repeatY, float x, float y,
               float z, float w, float h, Mirror mirror, Colour tint) {
        float left = x;
        // The rectangle moves here, and blit flips the sampling; InPlace needs only the second
        // step.
        if (mirror == Mirror::AboutLeftEdge) {
            left = x - w;
        }
        const Vec2 a = project(left, y, z), b = project(left + w, y + h, z);
        blit(image, sx, sy, sw, sh, repeatX, repeatY, a.x, Window - b.y, b.x - a.x, b.y - a.y,
             mirror != Mirror::None, tint);
    }

    // Draws the source cell (sx, sy, sw, sh) into a canvas rectangle with its top-left at (dx,
    // dy).
    void blit(const Canvas& image, int sx, int sy, int sw, int sh, float repeatX, float repeatY, float dx, float dy,
              float dw, float dh, bool flip, Colour tint) {
        const int x0 = std::max(0, static_cast<int>(std::floor(dx))), x1 = std::min(Window, static_cast<int>(std::ceil(dx + dw)));
        const int y0 = std::max(0, static_cast<int>(std::floor(dy))), y1 = std::min(Window, static_cast<int>(std::ceil(dy + dh)));
        for (int py = y0; py < y1; ++py) {
            for (int px = x0; px < x1; ++px) {
                float u = (px + 0.5f - dx) / dw, v = (py + 0.5f - dy) / dh;
                // The loop bounds are rounded outwards, so this test keeps just the pixels whose
                // centre lies in the rectangle.
                if (u < 0.0f || u >= 1.0f || v < 0.0f || v >= 1.0f) {
                    continue;
                }
                if (flip) {
                    u = 1.0f - u;
                }
                u *= repeatX;
                v *= repeatY;
                // Keeping the fraction repeats the texture: u of 0.55 with 12 repeats gives 6.6,
                // then 0.6, which is column 38 of a 64-pixel image.
                u -= std::floor(u);
                v -= std::floor(v);
                // The min guards against rounding that would step into the neighbouring cell.
                const int ix = sx + std::min(sw - 1, static_cast<int>(u * sw));
                const int iy = sy + std::min(sh - 1, static_cast<int>(v * sh));
                const Colour s = image.pixel(ix, iy);
                const Colour d = canvas_.pixel(px, py);
                // Source colours are premultiplied, so the tint's alpha has to scale them as well
                // as the coverage. An opaque white texel tinted black at alpha 0.5 halves the
                // brightness behind it.
                const float a = s.a * tint.a;
                canvas_.setPixel(px, py, {s.r * tint.r * tint.a + d.r * (1.0f - a), s.g * tint.g * tint.a + d.g * (1.0f - a),
                                          s.b * tint.b * tint.a + d.b * (1.0f - a), 1.0f});
            }
        }
    }

    Canvas canvas_;
    float cx_, cy_;
};

const Colour Sky{0.6751055f, 0.7974684f, 1.0f, 1.0f};
const Colour Black{0, 0, 0, 1};
const Colour Green{0.3f, 0.5f, 0.3f, 1.0f};

void clouds(Screenshot& s) {
    // Each row holds x, y, z and width; the height is half the width. Call this before drawing
    // nearer things, or the clouds will cover them.
    const float c[][4] = {{15.0f, 7.2f, -4.0f, 5.0f}, {19.5f, 5.2f, -6.5f, 4.0f}, {12.0f, 3.5f, -2.5f, 4.5f},
                          {22.0f, 8.6f, -5.0f, 5.0f}};
    for (const auto& k : c) {
        s.rectangle(k[0], k[1], k[2], k[3], k[3] / 2.0f, {1, 1, 1, 1});
    }
}

Canvas connectScreen(const Images& img) {
    const float w = 39.0625f;
    Screenshot s(Sky, w / 2.0f, 5.75f);
    clouds(s);
    // The ground is centred on the camera: 12 tiles of 0.25 reach 1.5 to either side, less the
    // offset between 1.5 and 1.3671875. The grass strip starts where the deck strip ends, at 4.5.
    const float groundX = w / 2.0f - 1.3671875f, tile2h = img.at("tile2.png")->height() * Unit;
    s.tiled(*img.at("tile2.png"), 12, 1, groundX, 4.0f + tile2h, PlayZ);
    s.tiled(*img.at("tile1.png"), 24, 1, groundX, 4.0f + 2 * tile2h, PlayZ);
    s.screen(*img.at("title.png"), 70, 600);
    s.text(*img.at("PressStart.png"), "Enter name:", 300, 150, 150, 25, -10, 10, Black);
    s.text(*img.at("PressStart.png"), "Cogling", 175, 100, 350, 25, 0, 10, Black);
    // The smallest size the font must stay legible at: 9 × 12.
    s.text(*img.at("PressStart.png"), "9 x 12: The quick brown fox jumps over the lazy dog. 0123456789 !?#%&()",
           20, 40, 660, 30, -12, 8, Black);
    return s.canvas();
}

Canvas lobby(const Images& img) {
    const Canvas& t0 = *img.at("tile0.png");
    // These return the size of the whole image, so a sheet's cell size still needs dividing by its
    // grid, as cogW does.
    auto wu = [&](const char* name) { return img.at(name)->width() * Unit; };
    auto hu = [&](const char* name) { return img.at(name)->height() * Unit; };
    Screenshot s({0.453125f, 0.26953125f, 0.06640625f, 1.0f}, 19.6640625f, 5.5f);
    // The decoration in the lobby's order, the back wall (depth -3) first.
    const float x1 = 39.0625f / 2.0f - 1.3671875f, y1 = 4.0f + hu("tile0.png");
    const float w1 = 12 * wu("tile0.png"), h1 = hu("tile0.png");
    const float y2 = y1, h2 = 3 * hu("tile8.png");
    // With the generated sizes the wall runs from 4.25 to 5.75, which puts the rail at 5.65 and
    // the lamp's lower edge at 5.35.
    const float y3 = y2 + h2 - 0.1f;
    const float x4 = x1 + (w1 - wu("tile7.png")) / 2.0f, y4 = y3 - 0.3f;
    const float w5 = wu("tile5.png");
    const float x5 = x1 + (w1 - w5) / 2.0f, y5 = y1 + h1;
    // The wall panel sits a third of the spare width in, the engine half. With 3 - 0.75 = 2.25 to
    // spare, that is 0.75 and 1.125 from the left wall.
    const float x6 = x1 + (w1 - w5) / 3.0f, y6 = y1 + h1 + 0.3f;
    const float cogW = wu("tile4.png") / 2.0f;
    const float x9 = x6 + w5, y9 = y6 - 0.15f;
    s.tiled(*img.at("tile8.png"), 6, 3, x1, y2, PlayZ);
    s.tiled(t0, 12, 1, x1, y1, PlayZ);
    s.tiled(*img.at("tile6.png"), 3, 1, x1, y3, PlayZ);
    s.cell(*img.at("tile7.png"), 1, 1, 0, 0, x4, y4, PlayZ);
    s.cell(*img.at("tile5.png"), 2, 1, 0, 0, x5, y5, PlayZ);
    s.cell(*img.at("tile5.png"), 2, 1, 1, 0, x6, y6, PlayZ);
    s.cell(*img.at("tile4.png"), 1, 2, 0, 0, x6 - 0.1f, y6 + 0.1f, PlayZ);
    s.cell(*img.at("tile4.png"), 1, 2, 0, 1, x6 - 0.2f, y6 + 0.15f, PlayZ);
    s.cell(*img.at("tile4.png"), 1, 2, 0, 1, x9, y9, PlayZ);
    // Mirrored about its left edge, this cog fills the quarter unit to the left of the given x,
    // from x9 + 0.2 to x9 + 0.45.
    s.cell(*img.at("tile4.png"), 1, 2, 0, 0, x9 + cogW + 0.2f, y9 + 0.1f, PlayZ, Mirror::AboutLeftEdge);
    // With cogs 0.25 wide this one ends at 21.1640625, exactly x1 + 3.
    s.cell(*img.at("tile4.png"), 1, 2, 0, 0, x9 + cogW + 1.0f, y9 + 0.1f, PlayZ);
    s.tiled(*img.at("tile9.png"), 1, 1, x1 + (w1 - wu("tile9.png")) / 2.0f, y4 - 0.15f, PlayZ);
    s.tiled(*img.at("tile10.png"), 1, 1, x5 - wu("tile10.png"), y5, PlayZ);
    s.tiled(*img.at("tile10.png"), 1, 1, x5 + w5 - 0.1f, y5, PlayZ, Mirror::AboutLeftEdge);
    s.tiled(*img.at("tile11.png"), 1, 1, x1 + 0.25f, y1 + h1, PlayZ);
    // Three robots waiting, one of them turned left.
    const Canvas& cog = *img.at("cog.png");
    s.cell(cog, 2, 3, 1, 0, 19.1640625f, 4.5f, PlayZ);
    s.cell(cog, 2, 3, 1, 2, 19.9f, 4.5f, PlayZ, Mirror::InPlace);
    s.cell(*img.at("cog2.png"), 2, 3, 0, 1, 20.5f, 4.62f, PlayZ);
    s.cell(*img.at("power.png"), 1, 17, 0, 13, 20.27f, 4.5f, PlayZ);
    s.text(*img.at("PressStart.png"), "Waiting. F4 = Ready.Your Status: Scared\n1 / 3 are ready.", 5, 640, 250, 55,
           -10, 12.8f, Black);
    return s.canvas();
}

Canvas fightDeck(const Images& img) {
    auto hu = [&](const char* name) { return img.at(name)->height() * Unit; };
    const float cameraX = 16.3f, cameraY = 5.5f;
    Screenshot s(Sky, cameraX, cameraY);
    clouds(s);
    // This white bank lies just behind the play plane and has to come before the platform that
    // stands in front of it.
    s.rectangle(10.0f, 2.0f, -1.25f, 15.0f, 2.0f, {1, 1, 1, 1});
    const float bx = 14.2578125f;
    const float upperY = 4.0f + hu("tile2.png");
    s.tiled(*img.at("tile2.png"), 20, 1, bx, upperY, PlayZ);
    // Two rows of 0.375 hang below the deck strip, from 4.25 down to 3.5.
    s.tiled(*img.at("tile3.png"), 20, 2, bx, upperY - 2 * hu("tile3.png"), PlayZ);
    s.tiled(*img.at("tile12.png"), 1, 1, 18.5078125f, 4.5f, PlayZ);
    // A layout the lobby could draw: ledges climbing from the left.
    const float ledges[4][3] = {{14.5f, 1.0f, 4.995f}, {14.75f, 0.5f, 5.49f}, {15.1f, 1.2f, 5.985f}, {15.35f, 1.9f, 6.48f}};
    for (const auto& l : ledges) {
        s.tiled(*img.at("tile6.png"), l[1], 1, l[0], l[2] + 0.005f, PlayZ);
    }
    for (const float y : {5.49f, 5.985f, 6.48f}) {
        // The steps start at the cabin's right edge, 18.5078125 + 0.75. The short one after the
        // loop ends at its left edge, 18.4078125 + 0.1.
        s.tiled(*img.at("tile6.png"), 0.25f, 1, 19.2578125f, y, PlayZ);
    }
    s.tiled(*img.at("tile6.png"), 0.1f, 1, 18.4078125f, 4.995f, PlayZ);
    // Enemies in their strength tints, one hurt.
    s.tiled(*img.at("enemy3.png"), 1, 1, 14.9f, 6.61f, PlayZ, Mirror::None, {0.75f, 0.75f, 0.75f, 1});
    s.cell(*img.at("enemy1.png"), 1, 8, 0, 2, 17.35f, 4.5f, PlayZ);
    s.cell(*img.at("enemy1.png"), 1, 8, 0, 6, 16.2f, 6.01f, PlayZ, Mirror::InPlace, {1, 0, 0, 1});
    s.cell(*img.at("enemy1.png"), 1, 8, 0, 4, 14.8f, 4.5f, PlayZ, Mirror::None, {0.5f, 0.5f, 0.5f, 1});
    // Pick-ups lying on the deck (equip and effect kinds drawn 1.5 times).
    s.cell(*img.at("power.png"), 1, 17, 0, 5, 16.6f, 4.5f, PlayZ, Mirror::None, {1, 1, 1, 1}, 1.5f);
    s.cell(*img.at("power.png"), 1, 17, 0, 15, 16.85f, 4.5f, PlayZ, Mirror::None, {1, 1, 1, 1}, 1.5f);
    s.cell(*img.at("power.png"), 1, 17, 0, 0, 17.1f, 4.5f, PlayZ);
    // Players: one running, one jumping, one hurt.
    s.cell(*img.at("cog.png"), 2, 3, 0, 0, 15.7f, 4.5f, PlayZ);
    s.cell(*img.at("cog.png"), 2, 3, 0, 1, 15.95f, 5.515f, PlayZ, Mirror::InPlace);
    s.cell(*img.at("cog2.png"), 2, 3, 1, 0, 16.9f, 4.5f, PlayZ, Mirror::None, {1, 0.4f, 0.4f, 1});
    // Shots and a hit mark.
    s.cell(*img.at("ammo1.png"), 1, 1, 0, 0, 16.2f, 4.75f, PlayZ);
    s.cell(*img.at("ammo3.png"), 1, 1, 0, 0, 16.05f, 5.8f, PlayZ);
    s.tiled(*img.at("ammo5.png"), 1, 1, 17.1f, 4.62f, PlayZ);
    s.tiled(*img.at("ammo4.png"), 1, 1, 15.4f, 6.3f, PlayZ);
    s.cell(*img.at("ammo6.png"), 1, 1, 0, 0, 17.5f, 5.0f, PlayZ);
    s.cell(*img.at("ammo0.png"), 1, 4, 0, 1, 17.28f, 4.6f, PlayZ);
    // Drawn after the characters so the blades cover their feet. The 33 repeats span 4.125 units
    // and stop at 18.3828125, just before the small step by the cabin.
    s.tiled(*img.at("tile1.png"), 33, 1, bx, upperY + hu("tile2.png"), PlayZ);
    // The heads-up display: weapon and effect icons close to the camera,
    // both bars, the status text.
    const float iconZ = CameraZ - 0.34f;
    s.cell(*img.at("power.png"), 1, 17, 0, 4, cameraX + 0.6f, cameraY + 0.575f, iconZ);
    s.cell(*img.at("power.png"), 1, 17, 0, 15, cameraX + 0.35f, cameraY + 0.45f, iconZ);
    s.cell(*img.at("power.png"), 1, 17, 0, 9, cameraX + 0.43f, cameraY + 0.45f, iconZ);
    const Canvas& frame = *img.at("tile9.png");
    // The single white pixel is stretched into the bar: 144 of the slot's 200 pixels, so 72
    // percent full. It starts at 242 + 208 = 450 and is 14 high. The frame follows, so its opaque
    // parts lie over the bar.
    s.screen(*img.at("white.png"), 242 + frame.width() / 2.0f, 660 + frame.height() / 4.0f, 2.0f * 72,
             frame.height() / 2.0f, Green);
    s.screen(frame, 242, 660);
    // Three full pips, then two tinted black at half alpha, which darken what is behind them to
    // show lost health.
    for (int i = 0; i < 5; ++i) {
        s.screen(*img.at("tile13.png"), 270.0f + i * img.at("tile13.png")->width(), 618,  1.0f, 1.0f,
                 i < 3 ? Colour{1, 1, 1, 1} : Colour{0, 0, 0, 0.5f});
    }
    s.text(*img.at("PressStart.png"), "Wave: 7\nWave complete.\nNext wave incoming.", 5, 640, 250, 55, -10, 12.8f, Black);
    s.screen(*img.at("complete.png"), 215, 450);
    return s.canvas();
}

Canvas strengthTints(const Images& img) {
    // In column order: the four strengths, then the red of a hurt enemy.
    const Colour tints[] = {{1, 1, 1, 1}, {0.75f, 0.75f, 0.75f, 1}, {0.5f, 0.5f, 0.5f, 1}, {0, 0, 0, 1}, {1, 0, 0, 1}};
    const Canvas& walker = *img.at("enemy1.png");
    const Canvas& tank = *img.at("enemy2.png");
    const Canvas& air = *img.at("enemy3.png");
    const Canvas& ship = *img.at("enemy4.png");
    const int cellW = 260, cellH = 240;
    Canvas out(cellW * 5, cellH);
    out.paintPixels([](int, int) { return Sky; });
    for (int i = 0; i < 5; ++i) {
        auto place = [&](const Canvas& src, int sx, int sw, int dx, int dy, int scaleDown) {
            // Works on a copy of the cut-out, so the tint never reaches the original image.
            Canvas part(sw, src.height());
            for (int y = 0; y < src.height(); ++y) {
                for (int x = 0; x < sw; ++x) {
                    part.setPixel(x, y, src.pixel(sx + x, y));
                }
            }
            part.tint(tints[i]);
            const Canvas small = scaleDown > 1 ? part.downsampled(scaleDown) : part;
            out.draw(small, i * cellW + dx, dy);
        };
        // The offsets fit the four enemies into a 260 × 240 cell: the halved tank, for example,
        // covers 130 to 258 across and 110 to 238 down. Only the first frame of the tank and
        // walker sheets is cut, by the fixed widths 256 and 65, which must match their cells.
        place(ship, 0, ship.width(), 5, 0, 2);
        place(air, 0, air.width(), 130, 10, 1);
        place(tank, 0, 256, 130, 110, 2);
        place(walker, 0, 65, 30, 130, 1);
    }
    return out;
}

// Backs a panel with grey squares of 8 pixels so that transparency is visible. Only the right and
// bottom borders are checked, so the corner must not be negative.
void checkerboard(Canvas& c, int x0, int y0, int w, int h) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float v = ((x / 8) + (y / 8)) % 2 == 0 ? 0.62f : 0.78f;
            if (x0 + x < c.width() && y0 + y < c.height()) {
                c.setPixel(x0 + x, y0 + y, {v, v, v, 1.0f});
            }
        }
    }
}

// Picks a whole factor, as enlarged requires, that makes small art readable without letting large
// art fill the sheet: 8 pixels grow to 48, 256 to 512, and a 1536-pixel strip stays as it is.
int zoomFor(const Canvas& c) {
    const int longest = std::max(c.width(), c.height());
    if (longest <= 16) return 6;
    if (longest <= 40) return 4;
    if (longest <= 130) return 3;
    if (longest <= 300) return 2;
    return 1;
}

}  // namespace

Canvas contactSheet(const std::vector<PaintedImage>& images) {
    Images byName;
    for (const PaintedImage& p : images) {
        // Stores pointers, so the images must outlive the previews. The scenes look names up with
        // at, which throws if an image they use is absent.
        byName[p.asset->file] = &p.canvas;
    }
    const int sheetWidth = 2200, pad = 16, labelHeight = 26;
    struct Panel {
        const Canvas* canvas;
        std::string label;
        int zoom;
        int x = 0, y = 0;
    };
    // Filled completely before panels take addresses into it; adding a preview later could move
    // the canvases and leave those pointers dangling.
    std::vector<Canvas> previews = {connectScreen(byName), lobby(byName), fightDeck(byName), strengthTints(byName)};
    const char* previewNames[] = {"connect screen", "lobby", "fight deck", "enemy strengths 1-4 and hurt"};
    std::vector<Panel> panels;
    for (size_t i = 0; i < previews.size(); ++i) {
        panels.push_back({&previews[i], previewNames[i], 1});
    }
    for (const PaintedImage& p : images) {
        panels.push_back({&p.canvas, p.asset->file, zoomFor(p.canvas)});
    }
    int x = pad, y = pad, rowHeight = 0;
    for (Panel& p : panels) {
        // The label is measured at the same factor of 2 that it is drawn with below, so a long
        // name under a tiny image cannot run into the next panel.
        const int w = std::max(p.canvas->width() * p.zoom, textBlocks(p.label) * 2);
        const int h = p.canvas->height() * p.zoom + labelHeight;
        // Starts a new row below the tallest panel so far. The 700-pixel scenes begin at 16, 732
        // and 1448, and the third ends at 2148, within the limit of 2184. The 1300-pixel strip of
        // tints then moves to the next row, at y = 16 + 726 + 16 = 758.
        if (x + w > sheetWidth - pad) {
            x = pad;
            y += rowHeight + pad;
            rowHeight = 0;
        }
        p.x = x;
        p.y = y;
        x += w + pad;
        rowHeight = std::max(rowHeight, h);
    }
    // The height is known only after the layout, so placing and drawing are separate passes.
    Canvas sheet(sheetWidth, y + rowHeight + pad);
    sheet.paintPixels([](int, int) { return rgb(40, 44, 52); });
    for (const Panel& p : panels) {
        const Canvas big = p.zoom > 1 ? p.canvas->enlarged(p.zoom) : *p.canvas;
        // The squares go down first, because draw composites the panel over them.
        checkerboard(sheet, p.x, p.y, big.width(), big.height());
        sheet.draw(big, p.x, p.y);
        drawLabel(sheet, p.label, p.x, p.y + big.height() + 7, 2, rgb(236, 236, 236));
    }
    return sheet;
}

}  // namespace AssetGen
