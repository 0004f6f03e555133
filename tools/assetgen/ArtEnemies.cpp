// The enemies, all facing left and painted light (pale steel with orange
// trim and red eyes) so that the strength tints darken them to grey and black
// and the hurt flash turns them red. Each family has its own silhouette: the
// walker is a tall reverse-kneed biped with an arm cannon, the tank a tracked
// fortress with a mortar, the aircraft a biplane bomber and the battleship an
// airship with a gunboat slung under its envelope.

#include <algorithm>
#include <cmath>

#include "Art.h"
#include "AssetSizes.h"

namespace AssetGen {

namespace {

constexpr float Pi = 3.14159265f;

const Colour EnemySteel = rgb(222, 228, 236);
const Colour EnemyTrim = rgb(255, 156, 64);
const Colour EnemyEye = rgb(255, 70, 60);
const Colour EnemyDark = rgb(120, 128, 142);
const Colour Glass = rgb(150, 200, 230);

// Knee of a two-bone leg from hip to foot; bendRight picks the side.
Vec2 knee(Vec2 hip, Vec2 foot, float upper, float lower, bool bendRight) {
    const Vec2 d = foot - hip;
    // The clamp keeps the triangle of the two bones solvable: the lower bound keeps the next line
    // from dividing by zero, and the upper one stops just short of a straight leg. A foot out of
    // reach gives a nearly straight knee, and the caller's lower limb, drawn from the knee to the
    // foot, stretches to make up the rest.
    const float dist = std::clamp(length(d), 0.1f, upper + lower - 0.01f);
    // By the law of cosines, a is how far along the hip-foot line the knee's perpendicular falls.
    // With the hip at (36, 64.5), the foot at (24, 93) and bones of 17 and 19, dist is about 30.9,
    // a 14.3 and h 9.2, which puts the right-bending knee near (38.9, 81.2).
    const float a = (upper * upper - lower * lower + dist * dist) / (2.0f * dist);
    // When dist is shorter than the difference of the bones, the expression turns negative. The
    // floor of zero keeps the square root real and puts the knee on the hip-foot line.
    const float h = std::sqrt(std::max(upper * upper - a * a, 0.0f));
    const Vec2 dir = d * (1.0f / length(d));
    const Vec2 mid = hip + dir * a;
    const Vec2 perp{-dir.y, dir.x};
    const Vec2 k1 = mid + perp * h, k2 = mid - perp * h;
    // Both mirrored knees fit the bones, so bendRight takes the one with the larger x and
    // otherwise the smaller is taken, whichever way the leg points.
    return (k1.x > k2.x) == bendRight ? k1 : k2;
}

// The halo of twice the radius goes first, then a one-pixel dark rim, then the iris, so the glow
// spills onto the surroundings without washing out the eye. It blends with what is already there,
// so the visor or panel behind it has to be painted beforehand.
void eyeGlow(Canvas& c, Vec2 centre, float r) {
    c.fill(circle(centre, r * 2.0f), radial(centre, r * 2.0f, withAlpha(EnemyEye, 0.45f), withAlpha(EnemyEye, 0.0f)));
    c.fill(grow(circle(centre, r), 1.0f), Palette::Outline);
    c.fill(circle(centre, r), radial(centre + Vec2{-r * 0.3f, -r * 0.3f}, r, rgb(255, 220, 200), EnemyEye));
}

void rivets(Canvas& c, Vec2 from, Vec2 to, int count, float r) {
    for (int i = 0; i < count; ++i) {
        // Both end points get a rivet: three from (42, 28) to (50, 34) put the middle one at (46,
        // 31). A single rivet goes to the midpoint, which also avoids dividing zero by zero.
        const Vec2 p = lerp(from, to, count == 1 ? 0.5f : static_cast<float>(i) / (count - 1));
        c.fill(circle(p + Vec2{0.4f, 0.4f}, r), withAlpha(Palette::Outline, 0.5f));
        c.fill(circle(p, r), shade(EnemySteel, 0.3f));
    }
}

void smokePuff(Canvas& c, Vec2 p, float r, float alpha) {
    // Both gradient stops carry the same alpha, so a puff is evenly see-through up to its edge
    // instead of fading out.
    c.fill(circle(p, r), radial(p + Vec2{-r * 0.3f, -r * 0.3f}, r * 1.2f, withAlpha(rgb(200, 200, 204), alpha),
                                withAlpha(rgb(120, 120, 128), alpha)));
}

// ---- Walker -------------------------------------------------------------

void walkerLeg(Canvas& c, Vec2 hip, Vec2 foot, float darken) {
    // The knee is solved for the ankle, six pixels above the sole, which leaves room for a flat
    // foot beneath it. Bending right puts the knee behind a walker that faces left.
    const Vec2 k = knee(hip, foot + Vec2{0.0f, -6.0f}, 17.0f, 19.0f, true);
    const Vec2 ankle = foot + Vec2{0.0f, -6.0f};
    const Colour limb = shade(EnemySteel, darken - 0.08f);
    // The bones come before the joints, so that the knee circle hides where they meet and the
    // ankle circle, painted last, hides the join with the foot.
    part(c, capsule(hip, k, 3.6f), limb);
    part(c, cone(k, ankle, 3.2f, 2.4f), limb);
    part(c, circle(k, 3.4f), shade(EnemyTrim, darken));
    // Foot with the toes forward (left) and a heel spur.
    const Shape foot1 = box(foot.x - 10.0f, foot.y - 5.0f, foot.x + 4.0f, foot.y, 2.5f) |
                        polygon({{foot.x + 2.0f, foot.y - 4.5f}, {foot.x + 8.0f, foot.y}, {foot.x + 2.0f, foot.y}});
    part(c, foot1, shade(EnemyDark, darken + 0.35f));
    part(c, circle(ankle, 2.8f), shade(EnemyDark, darken + 0.25f));
}

// Frames 0 to 5 are the walk, 6 aims and 7 is the wreck. Parts are painted from the far side to
// the near side, so the order of the calls decides what covers what.
Canvas walkerFrame(int frame) {
    Canvas c(WalkerCell.width, WalkerCell.height);
    const bool aiming = frame == 6, dead = frame == 7;
    // The six walking frames share one full turn, 60 degrees each, so frame 5 leads back to frame
    // 0 without a jump.
    const float phase = (aiming || dead) ? 0.6f : static_cast<float>(frame) * 2.0f * Pi / 6.0f;
    auto footAt = [&](float ph) {
        // Only the positive half of the sine lifts the foot; in the other half it stays at y 99.
        // At 60 degrees the foot is at x 26.5, raised 5.2 pixels, while the other one, half a turn
        // away, stands at x 35.5.
        const float lift = std::max(0.0f, std::sin(ph)) * 6.0f;
        return Vec2{31.0f - 9.0f * std::cos(ph), 99.0f - lift};
    };
    // Since y grows downwards, the negative value raises the body, and the absolute value makes it
    // rise twice in a cycle, once for each foot. Aiming lowers it by 1.5 and the wreck by 5, while
    // their feet stay at y 99, so the legs fold further.
    float bob = (aiming || dead) ? 1.5f : -1.5f * std::fabs(std::sin(phase));
    if (dead) {
        bob = 5.0f;
    }
    const Vec2 hip{36.0f, 63.0f + bob};
    const Vec2 backFoot = dead ? Vec2{40.0f, 99.0f} : aiming ? Vec2{42.0f, 99.0f} : footAt(phase + Pi);
    const Vec2 frontFoot = dead ? Vec2{27.0f, 99.0f} : aiming ? Vec2{24.0f, 99.0f} : footAt(phase);

    // The far leg starts three pixels behind the near hip and is darker, which keeps the two apart
    // where they cross.
    walkerLeg(c, hip + Vec2{3.0f, 0.0f}, backFoot, -0.22f);

    // Backpack with vents.
    part(c, box(47.0f, 28.0f + bob, 60.0f, 54.0f + bob, 4.0f), shade(EnemyDark, 0.35f));
    for (int i = 0; i < 3; ++i) {
        c.fill(box(50.0f, 33.0f + bob + i * 6.0f, 57.0f, 35.0f + bob + i * 6.0f, 1.0f), withAlpha(Palette::Outline, 0.7f));
    }
    // Antenna.
    const Vec2 tip = dead ? Vec2{54.0f, 14.0f + bob} : Vec2{43.0f, 8.0f + bob};
    // The wreck's antenna leans back over the backpack, and the lamp at its tip loses the red of
    // the eye.
    part(c, capsule({38.0f, 24.0f + bob}, tip, 1.3f), EnemyDark, 0.9f);
    part(c, circle(tip, 2.6f), dead ? EnemyDark : EnemyEye, 0.9f);

    // Egg-shaped body.
    const Vec2 bodyCentre{34.0f, 43.0f + bob};
    const Shape body = ellipse(bodyCentre, 21.0f, 20.0f);
    part(c, body, EnemySteel, Line, 6.0f);
    // Intersecting with the body trims the over-wide band to the curve of the egg, so the trim
    // cannot spill past the silhouette.
    c.fill(body & box(0.0f, 49.0f + bob, 65.0f, 54.0f + bob), EnemyTrim);
    c.fill(body & box(0.0f, 54.0f + bob, 65.0f, 55.0f + bob), withAlpha(Palette::Outline, 0.6f));
    rivets(c, {42.0f, 28.0f + bob}, {50.0f, 34.0f + bob}, 3, 0.9f);

    // Visor band with the single eye, on the front (left).
    const Shape visor = box(13.0f, 30.0f + bob, 33.0f, 44.0f + bob, 6.5f);
    // A grown copy serves as the outline here because part shades from a single colour, while the
    // visor needs its own gradient.
    c.fill(grow(visor, 1.1f), Palette::Outline);
    c.fill(visor, linear({0, 30.0f + bob}, rgb(70, 80, 98), {0, 44.0f + bob}, Palette::Slate));
    const Vec2 eye{21.5f, 37.0f + bob};
    if (dead) {
        c.fill(capsule(eye + Vec2{-3, -3}, eye + Vec2{3, 3}, 1.0f), EnemyDark);
        c.fill(capsule(eye + Vec2{-3, 3}, eye + Vec2{3, -3}, 1.0f), EnemyDark);
        // Cracks and smoke.
        c.fill(capsule({40.0f, 30.0f + bob}, {45.0f, 38.0f + bob}, 0.6f), Palette::Outline);
        c.fill(capsule({45.0f, 38.0f + bob}, {43.0f, 44.0f + bob}, 0.6f), Palette::Outline);
        // The smoke takes fixed cell coordinates without bob, which works because it appears in
        // the dead frame alone, where bob is constant.
        smokePuff(c, {47.0f, 17.0f}, 5.0f, 0.75f);
        smokePuff(c, {53.0f, 9.0f}, 4.0f, 0.6f);
    } else {
        eyeGlow(c, eye, aiming ? 4.6f : 4.0f);
    }

    // The near leg waits until the body is finished so that the thigh overlaps it.
    walkerLeg(c, hip, frontFoot, 0.0f);

    // Arm cannon at the Buster's height, pointing left.
    const float cy = 57.5f + bob + (dead ? 3.0f : 0.0f);
    const float recoil = aiming ? 2.0f : 0.0f;
    // Recoil moves the front end and the muzzle band but not the rear end at x 32, so the barrel
    // seems pushed into the shoulder, whose circle then covers that end.
    part(c, box(4.0f + recoil, cy - 5.0f, 32.0f, cy + 5.0f, 3.0f), shade(EnemyDark, 0.3f));
    part(c, box(2.0f + recoil, cy - 6.5f, 9.0f + recoil, cy + 6.5f, 2.0f), EnemyTrim);
    c.fill(box(12.0f, cy - 5.0f, 30.0f, cy - 3.5f), withAlpha(Palette::White, 0.35f));
    part(c, circle({32.0f, cy}, 6.0f), EnemySteel);
    c.fill(circle({32.0f, cy}, 2.0f), EnemyDark);
    if (aiming) {
        const Vec2 muzzle{3.0f, cy};
        c.fill(circle(muzzle, 7.0f), radial(muzzle, 7.0f, withAlpha(rgb(220, 255, 255), 0.95f), withAlpha(Palette::Glow, 0.0f)));
    }
    return c;
}

// ---- Tank ---------------------------------------------------------------

void treadWheels(Canvas& c, float y, float turn) {
    for (int i = 0; i < 5; ++i) {
        const Vec2 w{62.0f + i * 33.0f, y};
        part(c, circle(w, 14.0f), shade(EnemyDark, 0.35f));
        c.fill(ring(w, 9.5f, 1.2f), withAlpha(Palette::Outline, 0.6f));
        for (int s = 0; s < 3; ++s) {
            // Three spokes look the same after 120 degrees. The tank turns them 30 degrees a
            // frame, so its four rolling frames make exactly one repeat and the loop closes.
            const float a = turn + s * 2.0f * Pi / 3.0f;
            c.fill(capsule(w, w + rotate({8.0f, 0.0f}, a), 1.6f), withAlpha(Palette::Outline, 0.7f));
        }
        c.fill(circle(w, 3.5f), EnemyTrim);
    }
}

// Frames 0 to 3 roll, 4 is in the air and 5 fires. The sum of lift and bob in y has to go into the
// vertical coordinates of the parts below, or they would come loose from the tank as it moves.
Canvas tankFrame(int frame) {
    Canvas c(TankCell.width, TankCell.height);
    const bool airborne = frame == 4, firing = frame == 5;
    const float lift = airborne ? -16.0f : 0.0f;
    const float bob = (frame == 1 || frame == 3) ? 1.5f : 0.0f;
    const float y = lift + bob;
    const float turn = static_cast<float>(frame % 4) * (Pi / 6.0f);

    // Smoke stack at the back with a puff.
    part(c, box(178.0f, 44.0f + y, 198.0f, 100.0f + y, 3.0f), EnemyDark);
    part(c, box(174.0f, 38.0f + y, 202.0f, 48.0f + y, 3.0f), EnemyTrim);
    smokePuff(c, {192.0f + frame * 2.0f, 24.0f + y - frame * 2.0f}, 9.0f + frame, 0.55f);

    // Mortar barrel, up and to the front (left); it kicks back when firing.
    const Vec2 pivot{118.0f, 84.0f + y};
    // At rest the muzzle is at about (64.3, 45.7), 66 pixels from the pivot. Firing adds (8, 6),
    // which lies nearly on the barrel's own axis, so the barrel shortens without seeming to swing.
    const Vec2 muzzle = pivot + rotate({-66.0f, 0.0f}, 0.62f) + (firing ? Vec2{8.0f, 6.0f} : Vec2{});
    part(c, cone(pivot, muzzle, 15.0f, 12.0f), shade(EnemyDark, 0.45f), 1.6f, 6.0f);
    // This unit vector points from the muzzle back to the pivot, so subtracting it moves outwards.
    // Six pixels out is the front edge of the muzzle band, which is where the dark bore belongs.
    const Vec2 along = rotate({1.0f, 0.0f}, 0.62f);
    // The band is built upright around the muzzle and then turned about that same point, which
    // sets it square across the barrel without moving it.
    part(c, rotated(box(muzzle.x - 6.0f, muzzle.y - 15.5f, muzzle.x + 6.0f, muzzle.y + 15.5f, 3.0f), muzzle, 0.62f),
         EnemyTrim, 1.6f, 4.0f);
    c.fill(rotated(ellipse(muzzle - along * 6.0f, 3.0f, 9.0f), muzzle - along * 6.0f, 0.62f), Palette::Outline);
    if (firing) {
        const Vec2 flash = muzzle + rotate({-16.0f, 0.0f}, 0.62f);
        c.fill(circle(flash, 26.0f), radial(flash, 26.0f, withAlpha(rgb(255, 250, 200), 0.95f), withAlpha(rgb(255, 150, 40), 0.0f)));
        for (int i = 0; i < 7; ++i) {
            // Pi is added because the barrel points left. With i - 3 running from -3 to 3, the
            // seven spikes fan out evenly to 1.05 radians on either side of the barrel's line.
            const float a = Pi + 0.62f + (i - 3) * 0.35f;
            c.fill(cone(flash, flash + rotate({28.0f, 0.0f}, a), 5.0f, 0.5f), withAlpha(rgb(255, 210, 90), 0.9f));
        }
        smokePuff(c, flash + Vec2{-6.0f, -20.0f}, 10.0f, 0.6f);
    }

    // Turret / cabin with a viewing slit and two eyes.
    const Shape cabin = box(80.0f, 64.0f + y, 190.0f, 140.0f + y, 22.0f);
    part(c, cabin, EnemySteel, 1.6f, 8.0f);
    const Shape slit = box(90.0f, 86.0f + y, 150.0f, 106.0f + y, 8.0f);
    c.fill(grow(slit, 1.5f), Palette::Outline);
    c.fill(slit, linear({0, 86.0f + y}, rgb(70, 80, 98), {0, 106.0f + y}, Palette::Slate));
    eyeGlow(c, {104.0f, 96.0f + y}, 5.0f);
    eyeGlow(c, {126.0f, 96.0f + y}, 5.0f);
    rivets(c, {96.0f, 72.0f + y}, {176.0f, 72.0f + y}, 6, 1.6f);
    c.fill(gear({168.0f, 112.0f + y}, 14.0f, 10.5f, 8, 0.1f), withAlpha(EnemyTrim, 0.9f));
    c.fill(circle({168.0f, 112.0f + y}, 4.0f), withAlpha(Palette::Outline, 0.8f));

    // Hull with sloped front armour.
    const Shape hull = polygon({{30.0f, 150.0f + y}, {56.0f, 128.0f + y}, {214.0f, 128.0f + y},
                                {228.0f, 144.0f + y}, {228.0f, 196.0f + y}, {36.0f, 196.0f + y}});
    part(c, hull, EnemySteel, 1.6f, 8.0f);
    c.fill(hull & box(0.0f, 160.0f + y, 256.0f, 172.0f + y), EnemyTrim);
    c.fill(hull & box(0.0f, 172.0f + y, 256.0f, 174.0f + y), withAlpha(Palette::Outline, 0.6f));
    rivets(c, {50.0f, 184.0f + y}, {216.0f, 184.0f + y}, 9, 1.6f);
    rivets(c, {64.0f, 140.0f + y}, {210.0f, 140.0f + y}, 8, 1.5f);

    // Tracks.
    const float ty = 190.0f + y;
    // A corner radius of half the height turns the ends into full half circles.
    const Shape track = box(30.0f, ty, 226.0f, ty + 60.0f, 30.0f);
    part(c, track, rgb(150, 156, 166), 1.6f, 5.0f);
    c.fill(box(42.0f, ty + 8.0f, 214.0f, ty + 52.0f, 22.0f), rgb(96, 102, 114));
    // Track links move with the frame.
    for (int i = -1; i < 17; ++i) {
        // Links are 12 pixels apart and shift by 3 a frame, so four frames close the loop just as
        // the spokes do. Running from -1 to 16 keeps both ends filled at each shift, and the
        // intersection with the track cuts off the excess.
        const float x = 40.0f + i * 12.0f + static_cast<float>(frame % 4) * 3.0f;
        c.fill(track & box(x, ty, x + 5.0f, ty + 4.0f), withAlpha(Palette::Outline, 0.55f));
        c.fill(track & box(x, ty + 56.0f, x + 5.0f, ty + 60.0f), withAlpha(Palette::Outline, 0.55f));
    }
    treadWheels(c, ty + 30.0f, turn);
    if (airborne) {
        // Landing jets under the tracks.
        for (const float jx : {76.0f, 180.0f}) {
            const Vec2 top{jx, ty + 60.0f};
            // The jets hang from the lifted track and have no outline, so they read as light. The
            // shorter, paler core has to follow the orange cone to stay visible.
            c.fill(cone(top, top + Vec2{0.0f, 22.0f}, 11.0f, 2.0f), withAlpha(rgb(255, 170, 60), 0.85f));
            c.fill(cone(top, top + Vec2{0.0f, 13.0f}, 6.0f, 1.0f), withAlpha(rgb(255, 250, 210), 0.95f));
        }
    }
    return c;
}

}  // namespace

// Frame f fills column f of a single row. The count of 8 has to agree with the frame numbers that
// walkerFrame tests for.
Canvas walkerSheet() {
    Canvas sheet(WalkerCell.width * 8, WalkerCell.height);
    for (int f = 0; f < 8; ++f) {
        sheet.draw(walkerFrame(f), f * WalkerCell.width, 0);
    }
    return sheet;
}

Canvas tankSheet() {
    Canvas sheet(TankCell.width * 6, TankCell.height);
    for (int f = 0; f < 6; ++f) {
        sheet.draw(tankFrame(f), f * TankCell.width, 0);
    }
    return sheet;
}

// The depth of the biplane comes from paint order alone: tail, lower wing and gear precede the
// fuselage, and the upper wing and propeller follow it.
Canvas aircraft() {
    Canvas c(AircraftSize.width, AircraftSize.height);
    // Tail fin and stabiliser behind the fuselage.
    part(c, polygon({{98.0f, 44.0f}, {112.0f, 14.0f}, {122.0f, 14.0f}, {124.0f, 46.0f}}), EnemyTrim);
    part(c, ellipse({112.0f, 47.0f}, 13.0f, 3.5f), shade(EnemySteel, -0.05f));
    // Lower wing behind, struts, landing gear.
    part(c, box(36.0f, 58.0f, 88.0f, 65.0f, 3.5f), shade(EnemySteel, -0.1f));
    for (const float x : {46.0f, 76.0f}) {
        part(c, capsule({x, 30.0f}, {x + 2.0f, 60.0f}, 1.4f), EnemyDark, 0.9f);
    }
    // Bombs on their rack under the belly, then the main gear in front of them.
    for (const float x : {66.0f, 80.0f}) {
        const Vec2 b{x, 67.5f};
        // The tail triangle goes first so that the bomb's body, 5.5 pixels long on each side of
        // its centre, covers the triangle's tip at 4.
        part(c, polygon({b + Vec2{4.0f, 0.0f}, b + Vec2{8.5f, -3.0f}, b + Vec2{8.5f, 3.0f}}), EnemyDark, 0.8f);
        part(c, ellipse(b, 5.5f, 3.0f), shade(EnemyDark, -0.2f), 0.9f);
    }
    part(c, capsule({48.0f, 62.0f}, {44.0f, 80.0f}, 1.7f), EnemyDark, 0.9f);
    part(c, capsule({60.0f, 62.0f}, {45.0f, 80.0f}, 1.5f), EnemyDark, 0.9f);
    part(c, circle({44.0f, 82.0f}, 7.0f), rgb(90, 96, 108));
    c.fill(circle({44.0f, 82.0f}, 2.6f), EnemySteel);
    part(c, capsule({108.0f, 48.0f}, {112.0f, 56.0f}, 1.3f), EnemyDark, 0.8f);
    // Fuselage: round nose at the front (left), tapering to the tail.
    const Shape fuselage = cone({24.0f, 50.0f}, {114.0f, 44.0f}, 14.0f, 4.0f);
    part(c, fuselage, EnemySteel, Line, 6.0f);
    c.fill(fuselage & box(0.0f, 52.0f, 129.0f, 56.0f), EnemyTrim);
    // Engine cowling with exhaust stubs.
    part(c, box(12.0f, 37.0f, 30.0f, 63.0f, 7.0f), shade(EnemyDark, 0.3f));
    for (int i = 0; i < 3; ++i) {
        c.fill(box(18.0f + i * 4.0f, 39.0f, 20.0f + i * 4.0f, 61.0f), withAlpha(Palette::Outline, 0.5f));
    }
    // Cockpit with the robot pilot's eye.
    part(c, circle({62.0f, 37.0f}, 8.0f), Glass);
    part(c, circle({62.0f, 38.0f}, 4.5f), EnemyDark, 0.8f);
    eyeGlow(c, {60.0f, 38.0f}, 1.8f);
    // Upper wing in front, with the enemy cog.
    part(c, box(30.0f, 24.0f, 92.0f, 32.0f, 4.0f), EnemySteel, Line, 4.0f);
    c.fill(gear({80.0f, 28.0f}, 4.5f, 3.2f, 6), rgb(90, 96, 108));
    c.fill(circle({80.0f, 28.0f}, 1.6f), EnemyEye);
    // Propeller: red spinner and a blurred disc.
    c.fill(grow(ellipse({9.0f, 50.0f}, 3.5f, 24.0f), 0.8f), withAlpha(Palette::Outline, 0.35f));
    c.fill(ellipse({9.0f, 50.0f}, 3.5f, 24.0f), withAlpha(rgb(235, 240, 245), 0.6f));
    c.fill(box(7.0f, 27.0f, 11.0f, 31.0f, 2.0f), withAlpha(Palette::Outline, 0.35f));
    c.fill(box(7.0f, 69.0f, 11.0f, 73.0f, 2.0f), withAlpha(Palette::Outline, 0.35f));
    part(c, ellipse({10.0f, 50.0f}, 5.0f, 6.0f), EnemyEye);
    return c;
}

Canvas battleship() {
    Canvas c(BattleshipSize.width, BattleshipSize.height);
    const Colour envelopeColour = rgb(228, 228, 238);
    // Tail fins behind the envelope.
    part(c, polygon({{188.0f, 50.0f}, {222.0f, 8.0f}, {238.0f, 8.0f}, {232.0f, 62.0f}}), EnemyTrim, 1.4f);
    part(c, polygon({{188.0f, 96.0f}, {232.0f, 84.0f}, {238.0f, 136.0f}, {222.0f, 136.0f}}), EnemyTrim, 1.4f);
    // Rigging between envelope and gondola.
    for (int i = 0; i < 5; ++i) {
        const float x = 70.0f + i * 26.0f;
        // The lines fan out from the upright middle one at x 122. They start at y 118 and end at y
        // 154, just inside the envelope and the hull, which are painted later and hide both ends.
        c.fill(capsule({x, 118.0f}, {x + (i - 2) * 6.0f, 154.0f}, 0.9f), Palette::Outline);
    }
    // The envelope, with seams and the enemy's cog.
    const Shape envelope = ellipse({116.0f, 70.0f}, 108.0f, 58.0f);
    part(c, envelope, envelopeColour, 1.5f, 14.0f);
    for (int i = 1; i < 6; ++i) {
        const float x = 8.0f + i * 36.0f;
        // A ring of radius 150 centred 150 pixels to the right touches x with its left side,
        // giving a shallow curve there. Its far side lies well beyond the envelope, so the
        // intersection leaves one seam per ring.
        c.fill(envelope & ring({x + 150.0f, 70.0f}, 150.0f, 0.6f), withAlpha(Palette::Outline, 0.3f));
    }
    c.fill(envelope & box(0.0f, 66.0f, 246.0f, 74.0f), withAlpha(EnemyTrim, 0.85f));
    // The cap's ellipse starts at x 7 but the envelope at x 8, so the intersection keeps the nose
    // within the silhouette.
    part(c, ellipse({16.0f, 70.0f}, 9.0f, 22.0f) & envelope, shade(EnemyDark, 0.35f), 1.0f);
    const Vec2 emblem{120.0f, 42.0f};
    c.fill(grow(gear(emblem, 19.0f, 14.0f, 10, 0.1f), 1.2f), Palette::Outline);
    c.fill(gear(emblem, 19.0f, 14.0f, 10, 0.1f), rgb(100, 106, 120));
    eyeGlow(c, emblem, 6.0f);

    // Gondola: a gunboat hull with portholes.
    const Shape hull = polygon({{40.0f, 152.0f}, {210.0f, 152.0f}, {202.0f, 190.0f}, {180.0f, 208.0f},
                                {72.0f, 208.0f}, {48.0f, 188.0f}});
    // Rear propeller behind the hull.
    c.fill(ellipse({222.0f, 176.0f}, 4.0f, 24.0f), withAlpha(rgb(235, 240, 245), 0.5f));
    part(c, capsule({204.0f, 176.0f}, {222.0f, 176.0f}, 3.0f), EnemyDark);
    part(c, ellipse({223.0f, 176.0f}, 4.0f, 5.0f), EnemyEye);
    // Bow guns, pointing forward and down.
    part(c, capsule({62.0f, 192.0f}, {30.0f, 212.0f}, 5.0f), shade(EnemyDark, 0.3f), 1.4f);
    part(c, capsule({60.0f, 172.0f}, {22.0f, 180.0f}, 5.0f), shade(EnemyDark, 0.3f), 1.4f);
    part(c, hull, rgb(238, 222, 190), 1.5f, 8.0f);
    c.fill(hull & box(0.0f, 152.0f, 246.0f, 160.0f), EnemyTrim);
    c.fill(hull & box(0.0f, 160.0f, 246.0f, 161.5f), withAlpha(Palette::Outline, 0.6f));
    for (int i = 0; i < 6; ++i) {
        const Vec2 p{82.0f + i * 20.0f, 176.0f};
        c.fill(grow(circle(p, 5.0f), 1.2f), Palette::Outline);
        c.fill(circle(p, 5.0f), radial(p + Vec2{-1.5f, -1.5f}, 5.0f, rgb(255, 240, 190), rgb(255, 170, 60)));
    }
    rivets(c, {70.0f, 198.0f}, {180.0f, 198.0f}, 8, 1.2f);
    // Deck turret: a dome on a ring, its gun forward.
    part(c, capsule({98.0f, 141.0f}, {60.0f, 133.0f}, 4.0f), shade(EnemyDark, 0.3f), 1.4f);
    // The box cuts the ellipse at its centre line to leave a dome, and the ring overlaps it by two
    // pixels. Joining them into one shape gives a single outline with no line between dome and
    // ring.
    part(c, (ellipse({104.0f, 147.0f}, 17.0f, 13.0f) & box(80.0f, 128.0f, 128.0f, 147.0f)) |
                box(84.0f, 145.0f, 124.0f, 153.0f, 2.0f),
         EnemySteel, 1.4f, 5.0f);
    c.fill(box(94.0f, 139.0f, 114.0f, 143.0f, 2.0f), Palette::Slate);
    eyeGlow(c, {99.0f, 141.0f}, 1.6f);
    // Bomb bay.
    part(c, box(116.0f, 206.0f, 148.0f, 216.0f, 3.0f), EnemyDark, 1.4f);
    return c;
}

}  // namespace AssetGen
