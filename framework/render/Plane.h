#pragma once
// One side of the view frustum: a point on it and the unit normal pointing
// into the frustum, so a positive distance is inside.

#include <glm/vec3.hpp>

namespace Kestrum {

class Plane {
public:
    Plane() = default;
    // Through a, b and c; with the frustum's corner triples the normal
    // points inwards.
    Plane(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) { set(a, b, c); }

    void set(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    float distance(const glm::vec3& point) const;
    const glm::vec3& normal() const { return normal_; }
    const glm::vec3& point() const { return point_; }
    float d() const { return d_; }

private:
    glm::vec3 point_{0.0f};
    glm::vec3 normal_{0.0f, 0.0f, 1.0f};
    float d_ = 0.0f;
};

}  // namespace Kestrum
