/*
 * Turns geometry into signed-distance closures, each paired with a rectangle that frames the
 * shape. The primitives capture their measurements, while the combining, growing and moving
 * functions capture whole operand shapes, so a finished drawing is a tree of closures and one
 * distance query walks down it. Bounds are worked out separately when a shape is built and are not
 * derived from the field, so a change to one formula needs a matching change to the other. Nothing
 * is modified after construction, and copies of a shape share one field.
 */
#include "Shape.h"

#include <algorithm>
#include <cmath>

namespace AssetGen {

float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
Vec2 rotate(Vec2 v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

Rect Rect::united(const Rect& o) const {
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

// Rectangles that do not overlap come back inverted: spans 0 to 10 and 20 to 30 give x0 = 20, x1 =
// 10. Code that walks the result must read x0 > x1 as empty.
Rect Rect::intersected(const Rect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

// The field moves into shared, constant storage, so copying a shape into another closure copies a
// pointer and not the whole tree beneath it.
Shape::Shape(Field field, Rect bounds)
    : field_(std::make_shared<const Field>(std::move(field))), bounds_(bounds) {}

Shape circle(Vec2 c, float r) {
    return Shape([c, r](Vec2 p) { return length(p - c) - r; }, Rect{c.x - r, c.y - r, c.x + r, c.y + r});
}

Shape ellipse(Vec2 c, float rx, float ry) {
    // Scaled circle times the smaller radius: a Lipschitz-1 lower bound.
    const float m = std::min(rx, ry);
    return Shape(
        [c, rx, ry, m](Vec2 p) {
            const Vec2 q{(p.x - c.x) / rx, (p.y - c.y) / ry};
            return (length(q) - 1.0f) * m;
        },
        Rect{c.x - rx, c.y - ry, c.x + rx, c.y + ry});
}

Shape box(float x0, float y0, float x1, float y1, float corner) {
    const Vec2 c{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
    const Vec2 h{(x1 - x0) * 0.5f, (y1 - y0) * 0.5f};
    // The radius cannot exceed either half side: a 10 by 4 box asked for corner 3 gets 2, which
    // makes its short ends half circles.
    const float r = std::min({corner, h.x, h.y});
    return Shape(
        [c, h, r](Vec2 p) {
            // Measures against the box shrunk by r, then takes r off again to round the corners.
            // With h = (5, 2), r = 2 and a point 7 right of the centre, qx = 4 and qy = 0, so the
            // result is 4 - 2 = 2, the gap to the edge at 5.
            const float qx = std::fabs(p.x - c.x) - h.x + r;
            const float qy = std::fabs(p.y - c.y) - h.y + r;
            const float outside = length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
            return outside + std::min(std::max(qx, qy), 0.0f) - r;
        },
        Rect{x0, y0, x1, y1});
}

Shape capsule(Vec2 a, Vec2 b, float r) {
    return cone(a, b, r, r);
}

Shape cone(Vec2 a, Vec2 b, float ra, float rb) {
    const Rect bounds = Rect{std::min(a.x - ra, b.x - rb), std::min(a.y - ra, b.y - rb),
                             std::max(a.x + ra, b.x + rb), std::max(a.y + ra, b.y + rb)};
    return Shape(
        [a, b, ra, rb](Vec2 p) {
            const Vec2 ba = b - a, pa = p - a;
            // The floor avoids dividing by zero when a and b coincide; t is then 0 and the shape
            // becomes a circle of radius ra.
            const float len2 = std::max(dot(ba, ba), 1e-6f);
            const float t = std::clamp(dot(pa, ba) / len2, 0.0f, 1.0f);
            return length(pa - ba * t) - (ra + (rb - ra) * t);
        },
        bounds);
}

namespace {

// Exact signed distance to a simple polygon (even-odd inside test).
float polygonDistance(const std::vector<Vec2>& pts, Vec2 p) {
    const size_t n = pts.size();
    // Squared distances are compared throughout, so one square root at the end is enough.
    float d = dot(p - pts[0], p - pts[0]);
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 e = pts[j] - pts[i], w = p - pts[i];
        // The floor under the divisor covers repeated points, whose edge has no length.
        const float t = std::clamp(dot(w, e) / std::max(dot(e, e), 1e-9f), 0.0f, 1.0f);
        const Vec2 b = w - e * t;
        d = std::min(d, dot(b, b));
        // Counts edge crossings on one side of p. The y test includes an edge's lower y value and
        // excludes the higher one, so a vertex shared by two edges is not counted twice and
        // horizontal edges never count.
        const bool c1 = p.y >= pts[i].y, c2 = p.y < pts[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
            inside = !inside;
        }
    }
    const float dist = std::sqrt(d);
    return inside ? -dist : dist;
}

}  // namespace

Shape polygon(std::vector<Vec2> v) {
    // Needs at least one point, since the first one seeds the bounds. The bounds must also be
    // finished before v is moved away below.
    Rect bounds{v[0].x, v[0].y, v[0].x, v[0].y};
    for (const Vec2& p : v) {
        bounds = bounds.united(Rect{p.x, p.y, p.x, p.y});
    }
    auto points = std::make_shared<const std::vector<Vec2>>(std::move(v));
    return Shape([points](Vec2 p) { return polygonDistance(*points, p); }, bounds);
}

Shape ring(Vec2 c, float r, float h) {
    return Shape([c, r, h](Vec2 p) { return std::fabs(length(p - c) - r) - h; },
                 Rect{c.x - r - h, c.y - r - h, c.x + r + h, c.y + r + h});
}

Shape gear(Vec2 c, float outer, float root, int teeth, float phase, float toothWidth) {
    const float step = 6.2831853f / static_cast<float>(teeth);
    auto shapes = std::make_shared<std::vector<std::vector<Vec2>>>();
    for (int i = 0; i < teeth; ++i) {
        const float a = phase + step * static_cast<float>(i);
        const float baseHalf = step * toothWidth * 0.5f;
        const float tipHalf = baseHalf * 0.62f;
        // Tooth bases start half a pixel inside the root circle, so tooth and disc overlap and
        // leave no seam.
        const float inner = root - 0.5f;
        shapes->push_back({c + rotate({inner, 0.0f}, a - baseHalf), c + rotate({outer, 0.0f}, a - tipHalf),
                           c + rotate({outer, 0.0f}, a + tipHalf), c + rotate({inner, 0.0f}, a + baseHalf)});
    }
    // Only the tooth nearest in angle and its neighbours can be the closest.
    return Shape(
        [c, root, step, phase, teeth, shapes](Vec2 p) {
            float d = length(p - c) - root;
            const float angle = std::atan2(p.y - c.y, p.x - c.x) - phase;
            const int nearest = static_cast<int>(std::lround(angle / step));
            for (int k = nearest - 1; k <= nearest + 1; ++k) {
                // Wraps negative indices as well, because % keeps the sign in C++. With 12 teeth
                // and nearest = -1, k runs from -2 to 0 and picks teeth 10, 11 and 0.
                const int i = ((k % teeth) + teeth) % teeth;
                d = std::min(d, polygonDistance((*shapes)[static_cast<size_t>(i)], p));
            }
            return d;
        },
        Rect{c.x - outer, c.y - outer, c.x + outer, c.y + outer});
}

Shape arc(Vec2 c, float r, float a0, float a1, float h) {
    const Vec2 p0 = c + rotate({r, 0.0f}, a0), p1 = c + rotate({r, 0.0f}, a1);
    const float mid = (a0 + a1) * 0.5f, half = (a1 - a0) * 0.5f;
    return Shape(
        [c, r, h, mid, half, p0, p1](Vec2 p) {
            // Turning the arc's middle onto angle 0 makes the span symmetric, so one comparison
            // with half is enough and the jump of atan2 at ±pi lies opposite the arc. Outside the
            // span the nearer end point counts, which rounds the ends.
            const Vec2 q = rotate(p - c, -mid);
            const float angle = std::atan2(q.y, q.x);
            if (std::fabs(angle) <= half) {
                return std::fabs(length(q) - r) - h;
            }
            return std::min(length(p - p0), length(p - p1)) - h;
        },
        Rect{c.x - r - h, c.y - r - h, c.x + r + h, c.y + r + h});
}

Shape operator|(const Shape& a, const Shape& b) {
    return Shape([a, b](Vec2 p) { return std::min(a.distance(p), b.distance(p)); },
                 a.bounds().united(b.bounds()));
}

Shape operator&(const Shape& a, const Shape& b) {
    return Shape([a, b](Vec2 p) { return std::max(a.distance(p), b.distance(p)); },
                 a.bounds().intersected(b.bounds()));
}

Shape operator-(const Shape& a, const Shape& b) {
    // Cutting b away can only shrink a, so a's bounds still hold.
    return Shape([a, b](Vec2 p) { return std::max(a.distance(p), -b.distance(p)); }, a.bounds());
}

Shape grow(const Shape& s, float r) {
    // A negative r shrinks the shape, but the bounds are then left as they were.
    return Shape([s, r](Vec2 p) { return s.distance(p) - r; }, s.bounds().grown(std::max(r, 0.0f)));
}

Shape translated(const Shape& s, Vec2 d) {
    const Rect b = s.bounds();
    return Shape([s, d](Vec2 p) { return s.distance(p - d); }, Rect{b.x0 + d.x, b.y0 + d.y, b.x1 + d.x, b.y1 + d.y});
}

Shape rotated(const Shape& s, Vec2 c, float angle) {
    const Rect b = s.bounds();
    // Starts inverted so that the first corner replaces it entirely. The result frames the turned
    // rectangle, so it can be looser than the shape itself.
    Rect out{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Vec2 corner : {Vec2{b.x0, b.y0}, Vec2{b.x1, b.y0}, Vec2{b.x0, b.y1}, Vec2{b.x1, b.y1}}) {
        const Vec2 q = c + rotate(corner - c, angle);
        out = out.united(Rect{q.x, q.y, q.x, q.y});
    }
    // Sample points are turned backwards into the unrotated shape, while the bounds above turn
    // forwards; the two signs must stay opposite.
    return Shape([s, c, angle](Vec2 p) { return s.distance(c + rotate(p - c, -angle)); }, out);
}

}  // namespace AssetGen
