#pragma once
// An untextured world polygon of four points with a colour per point, drawn
// as a fan: clouds, particles and flat shapes. The first point is the local
// origin; callers give the bottom-left corner first and go counter-clockwise.

#include <array>

#include "render/Drawable3DMultiPoints.h"

namespace Kestrum {

class DrawableFilled : public Drawable3DMultiPoints {
public:
    static constexpr uint32_t PointCount = 4;
    // (x, y) of each point, point 0 first.
    using Points = std::array<float, PointCount * 2>;

    DrawableFilled(const Points& points, float z);

    static float minX(const Points& points);
    static float minY(const Points& points);
    static float extentX(const Points& points);
    static float extentY(const Points& points);

    const Points& points() const { return points_; }
    // Three floats per point: the local vertex positions.
    const std::array<float, PointCount * 3>& vertices() const { return vertices_; }

    void hook() override {}
    void draw() override;

private:
    Points points_;
    std::array<float, PointCount * 3> vertices_;
};

}  // namespace Kestrum
