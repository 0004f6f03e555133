/*
 * Turns four world points into a position, a size and local vertices, then draws those vertices
 * under the model matrix. The vertices are worked out once, while the colours are read at each
 * draw.
 */
#include "render/DrawableFilled.h"

#include <GL/glew.h>

#include <algorithm>

namespace Kestrum {

namespace {

// Points are interleaved, so axis 0 reads the x values and axis 1 the y values; starting from
// point 0 keeps all-negative coordinates right.
float minOf(const DrawableFilled::Points& points, int axis) {
    float value = points[axis];
    for (uint32_t i = 1; i < DrawableFilled::PointCount; ++i) {
        value = std::min(value, points[i * 2 + axis]);
    }
    return value;
}

float maxOf(const DrawableFilled::Points& points, int axis) {
    float value = points[axis];
    for (uint32_t i = 1; i < DrawableFilled::PointCount; ++i) {
        value = std::max(value, points[i * 2 + axis]);
    }
    return value;
}

}  // namespace

float DrawableFilled::minX(const Points& points) {
    return minOf(points, 0);
}

float DrawableFilled::minY(const Points& points) {
    return minOf(points, 1);
}

float DrawableFilled::extentX(const Points& points) {
    return maxOf(points, 0) - minOf(points, 0);
}

float DrawableFilled::extentY(const Points& points) {
    return maxOf(points, 1) - minOf(points, 1);
}

// The position is the smallest x and y, but the vertices are relative to point 0, so both agree
// only when point 0 is the bottom-left corner. Points (2,3), (6,3), (6,5), (2,5) give position
// (2,3), size 4 by 2 and a third vertex of (4,2).
DrawableFilled::DrawableFilled(const Points& points, float z)
    : Drawable3DMultiPoints(extentX(points), extentY(points), minX(points), minY(points), z, PointCount),
      points_(points) {
    for (uint32_t i = 0; i < PointCount; ++i) {
        vertices_[i * 3] = points[i * 2] - points[0];
        vertices_[i * 3 + 1] = points[i * 2 + 1] - points[1];
        vertices_[i * 3 + 2] = 0.0f;
    }
}

void DrawableFilled::draw() {
    pushModel();
    // Untextured, whatever the drawable before it left bound.
    glBindTexture(GL_TEXTURE_2D, 0);
    glBegin(GL_TRIANGLE_FAN);
    for (uint32_t i = 0; i < PointCount; ++i) {
        glColor4fv(cornerColour(static_cast<int32_t>(i)));
        glVertex3fv(&vertices_[i * 3]);
    }
    glEnd();
    popModel();
}

}  // namespace Kestrum
