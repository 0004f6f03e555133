#pragma once
// Signed-distance shapes for the asset generator: negative inside, positive
// outside, in image pixels with y pointing down. Fields are exact or lower
// bounds of the true distance, which lets the canvas skip supersampling far
// from an edge without ever missing one.

#include <functional>
#include <memory>
#include <vector>

namespace AssetGen {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
float length(Vec2 v);
float dot(Vec2 a, Vec2 b);
Vec2 rotate(Vec2 v, float angle);
Vec2 lerp(Vec2 a, Vec2 b, float t);

struct Rect {
    float x0, y0, x1, y1;
    Rect grown(float r) const { return {x0 - r, y0 - r, x1 + r, y1 + r}; }
    Rect united(const Rect& o) const;
    Rect intersected(const Rect& o) const;
};

class Shape {
public:
    using Field = std::function<float(Vec2)>;
    Shape(Field field, Rect bounds);
    float distance(Vec2 p) const { return (*field_)(p); }
    const Rect& bounds() const { return bounds_; }

private:
    std::shared_ptr<const Field> field_;
    Rect bounds_;
};

Shape circle(Vec2 centre, float radius);
Shape ellipse(Vec2 centre, float rx, float ry);
// Axis-aligned box from (x0, y0) to (x1, y1) with rounded corners.
Shape box(float x0, float y0, float x1, float y1, float corner = 0.0f);
// A segment with round ends, radius r.
Shape capsule(Vec2 a, Vec2 b, float r);
// A tapered segment: radius ra at a, rb at b.
Shape cone(Vec2 a, Vec2 b, float ra, float rb);
Shape polygon(std::vector<Vec2> points);
// A ring of radius r and half thickness h.
Shape ring(Vec2 centre, float r, float h);
// A cog wheel: a disc of the root radius with trapezoid teeth out to the outer
// radius; phase turns it (radians).
Shape gear(Vec2 centre, float outer, float root, int teeth, float phase = 0.0f, float toothWidth = 0.5f);
// A circular arc of radius r from angle a0 to a1 (radians, y down), half thickness h.
Shape arc(Vec2 centre, float r, float a0, float a1, float h);

Shape operator|(const Shape& a, const Shape& b);  // union
Shape operator&(const Shape& a, const Shape& b);  // intersection
Shape operator-(const Shape& a, const Shape& b);  // difference
Shape grow(const Shape& s, float r);
Shape translated(const Shape& s, Vec2 d);
Shape rotated(const Shape& s, Vec2 centre, float angle);

}  // namespace AssetGen
