// The Cogling: a small cream robot with a brass cog for a head and a screen
// face, facing right. Sheet rows: the top row is the standing cycle (columns
// 0-1-2-1-0), the bottom row holds two running frames (column 1 also shows a
// jump) and the knocked-out pose that the game lays on its side.

#include <cmath>

#include "Art.h"
#include "AssetSizes.h"

namespace AssetGen {

namespace {

enum class Eyes { Open, Happy, Crossed };

struct Pose {
    float bob = 0.0f;            // whole body down, pixels
    float headBob = 0.0f;        // head further down
    float headTilt = 0.0f;       // radians
    float gearTurn = 0.0f;       // radians
    Vec2 backFoot{15.0f, 48.0f}, frontFoot{23.5f, 48.0f};
    Vec2 backHand{12.0f, 38.0f}, frontHand{28.5f, 38.0f};
    Eyes eyes = Eyes::Open;
};

void drawLeg(Canvas& c, Vec2 hip, Vec2 foot, float darken) {
    part(c, capsule(hip, foot + Vec2{0.0f, -2.0f}, 2.3f), shade(Palette::DarkSteel, darken));
    part(c, box(foot.x - 4.2f, foot.y - 3.2f, foot.x + 4.6f, foot.y + 1.6f, 2.2f), shade(Palette::Brass, darken));
}

void drawArm(Canvas& c, Vec2 shoulder, Vec2 hand, float darken) {
    part(c, capsule(shoulder, hand, 2.0f), shade(Palette::Cream, darken));
    part(c, circle(hand, 2.5f), shade(Palette::Brass, darken));
}

void drawCurryPot(Canvas& c, Vec2 hand) {
    const Vec2 centre = hand + Vec2{4.0f, -2.5f};
    // Steam first, behind the pot.
    c.fill(capsule(centre + Vec2{-1.5f, -6.0f}, centre + Vec2{-0.5f, -9.5f}, 1.1f), withAlpha(Palette::White, 0.75f));
    c.fill(capsule(centre + Vec2{2.0f, -6.5f}, centre + Vec2{3.0f, -10.5f}, 1.1f), withAlpha(Palette::White, 0.75f));
    const Shape pot = box(centre.x - 5.5f, centre.y - 3.0f, centre.x + 5.5f, centre.y + 4.0f, 3.0f) |
                      box(centre.x - 6.5f, centre.y - 4.0f, centre.x + 6.5f, centre.y - 2.2f, 1.0f);
    part(c, pot, Palette::Copper);
    c.fill(ellipse(centre + Vec2{0.0f, -3.2f}, 5.0f, 1.1f), rgb(214, 120, 28));
    c.fill(circle(centre + Vec2{-2.0f, -3.6f}, 1.0f), Palette::Red);
    c.fill(circle(centre + Vec2{2.2f, -3.4f}, 0.9f), Palette::Leaf);
}

void drawHead(Canvas& c, const Pose& p) {
    const Vec2 centre{19.5f, 15.0f + p.bob + p.headBob};
    const Shape cog = gear(centre, 12.6f, 10.4f, 8, p.gearTurn + 0.2f, 0.55f);
    part(c, rotated(cog, centre, p.headTilt), Palette::Brass, Line, 3.5f);
    // Rivet ring between the teeth and the face.
    const Shape screen = rotated(box(centre.x - 6.0f, centre.y - 5.5f, centre.x + 9.0f, centre.y + 5.5f, 4.0f),
                                 centre, p.headTilt);
    c.fill(grow(screen, 0.9f), Palette::Outline);
    c.fill(screen, linear(centre + Vec2{0, -6}, rgb(62, 78, 98), centre + Vec2{0, 6}, Palette::Slate));
    // A glint in the upper left corner of the screen.
    c.fill(rotated(capsule(centre + Vec2{-4.5f, -3.5f}, centre + Vec2{-2.0f, -4.5f}, 0.8f), centre, p.headTilt),
           withAlpha(Palette::White, 0.35f));
    const Vec2 eyeA = centre + rotate({0.8f, -1.2f}, p.headTilt);
    const Vec2 eyeB = centre + rotate({6.0f, -1.2f}, p.headTilt);
    switch (p.eyes) {
    case Eyes::Open:
        for (const Vec2 e : {eyeA, eyeB}) {
            c.fill(circle(e, 2.6f), withAlpha(Palette::Glow, 0.25f));
            c.fill(capsule(e + Vec2{0, -1.0f}, e + Vec2{0, 0.9f}, 1.3f), Palette::Glow);
            c.fill(circle(e + Vec2{-0.4f, -0.9f}, 0.5f), Palette::White);
        }
        break;
    case Eyes::Happy:
        for (const Vec2 e : {eyeA, eyeB}) {
            c.fill(arc(e + Vec2{0, 1.2f}, 2.0f, 3.6f, 5.8f, 0.8f), Palette::Glow);
        }
        break;
    case Eyes::Crossed:
        for (const Vec2 e : {eyeA, eyeB}) {
            c.fill(capsule(e + Vec2{-1.6f, -1.6f}, e + Vec2{1.6f, 1.6f}, 0.7f), Palette::Glow);
            c.fill(capsule(e + Vec2{-1.6f, 1.6f}, e + Vec2{1.6f, -1.6f}, 0.7f), Palette::Glow);
        }
        break;
    }
    // The smile (a flat line when knocked out).
    const Vec2 mouth = centre + rotate({3.4f, 3.3f}, p.headTilt);
    if (p.eyes == Eyes::Crossed) {
        c.fill(capsule(mouth + Vec2{-2.0f, 0.5f}, mouth + Vec2{2.0f, 0.0f}, 0.6f), Palette::Glow);
    } else {
        c.fill(arc(mouth + Vec2{0, -1.2f}, 1.8f, 0.6f, 2.55f, 0.55f), Palette::Glow);
    }
}

void drawCogling(Canvas& c, const Pose& p, bool curry) {
    const float y = p.bob;
    const Vec2 backShoulder{13.5f, 31.0f + y}, frontShoulder{25.0f, 31.0f + y};
    const Vec2 backHip{15.5f, 40.0f + y}, frontHip{22.5f, 40.0f + y};

    drawArm(c, backShoulder, p.backHand + Vec2{0, y}, -0.18f);
    drawLeg(c, backHip, p.backFoot, -0.15f);
    drawLeg(c, frontHip, p.frontFoot, 0.0f);

    // Neck and body.
    part(c, box(16.5f, 24.0f + y, 22.5f, 30.0f + y, 1.0f), Palette::DarkSteel);
    const Shape body = box(11.5f, 27.5f + y, 27.5f, 42.0f + y, 5.0f);
    part(c, body, Palette::Cream, Line, 4.0f);
    const Vec2 emblem{19.5f, 35.0f + y};
    part(c, gear(emblem, 4.2f, 3.0f, 6, p.gearTurn * -1.5f), Palette::Copper, 0.7f, 1.5f);
    c.fill(circle(emblem, 1.1f), Palette::Outline);

    drawHead(c, p);

    if (curry) {
        const Vec2 hand{26.0f, 33.5f + y};
        drawArm(c, frontShoulder, hand, 0.0f);
        drawCurryPot(c, hand);
    } else {
        drawArm(c, frontShoulder, p.frontHand + Vec2{0, y}, 0.0f);
    }
}

Pose standing(int frame) {
    Pose p;
    p.gearTurn = 0.13f * static_cast<float>(frame);
    if (frame >= 1) {
        p.bob = 0.8f;
        p.headBob = 0.3f;
        p.backHand = {11.8f, 37.5f};
        p.frontHand = {28.8f, 37.5f};
    }
    if (frame == 2) {
        p.eyes = Eyes::Happy;
        p.headTilt = 0.06f;
    }
    return p;
}

Pose running(int frame) {
    Pose p;
    if (frame == 0) {
        // Mid-stride: front foot out ahead, back foot pushing off.
        p.backFoot = {10.5f, 47.0f};
        p.frontFoot = {28.0f, 48.0f};
        p.backHand = {17.0f, 38.5f};
        p.frontHand = {24.0f, 39.0f};
        p.headTilt = 0.08f;
        p.bob = -0.5f;
        p.gearTurn = 0.2f;
    } else if (frame == 1) {
        // Feet tucked, arms up: the passing step and the jump.
        p.backFoot = {16.0f, 45.5f};
        p.frontFoot = {24.5f, 46.5f};
        p.backHand = {9.0f, 29.0f};
        p.frontHand = {31.5f, 28.0f};
        p.headTilt = -0.04f;
        p.bob = -1.5f;
        p.eyes = Eyes::Happy;
        p.gearTurn = 0.35f;
    } else {
        // Knocked out: slumped, arms hanging, eyes crossed.
        p.bob = 1.5f;
        p.headBob = 1.0f;
        p.headTilt = -0.35f;
        p.gearTurn = 0.5f;
        p.backHand = {11.0f, 41.0f};
        p.frontHand = {27.0f, 41.5f};
        p.backFoot = {13.0f, 48.0f};
        p.frontFoot = {26.0f, 48.0f};
        p.eyes = Eyes::Crossed;
    }
    return p;
}

}  // namespace

Canvas playerSheet(bool holdingCurry) {
    const int cw = PlayerCell.width, ch = PlayerCell.height;
    Canvas sheet(cw * 3, ch * 2);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            Canvas cell(cw, ch);
            // Image row 0 is the sheet's top: the standing cycle.
            drawCogling(cell, row == 0 ? standing(column) : running(column), holdingCurry);
            // Keep a clear border: the sheet's cells are cut and filtered edge to edge.
            cell.clearColumn(0);
            cell.clearColumn(cw - 1);
            cell.clearRow(0);
            cell.clearRow(ch - 1);
            sheet.draw(cell, column * cw, row * ch);
        }
    }
    return sheet;
}

}  // namespace AssetGen
