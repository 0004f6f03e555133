/*
 * Derives a plane from three points, which must not lie on one line, and measures signed distances
 * to it.
 */
#include "render/Plane.h"

#include <glm/geometric.hpp>

#include "render/Projection.h"

namespace Kestrum {

void Plane::set(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    point_ = a;
    normal_ = -glm::normalize(glm::cross(a - b, c - b));
    // Chosen so that distance() is zero at point_ and so across the whole plane.
    d_ = -dot(normal_, point_);
}

float Plane::distance(const glm::vec3& point) const {
    return dot(normal_, point) + d_;
}

}  // namespace Kestrum
