#pragma once
// The camera's view volume as six planes, for culling octree nodes. Its
// rectangles take the camera's field-of-view value as an angle in radians,
// as the game's culling was tuned with.

#include <array>

#include <glm/mat3x3.hpp>

#include "render/Plane.h"

namespace Kestrum {

class Camera;
class OctreeNode;

class Frustum {
public:
    enum Side { Left, Top, Right, Bottom, Near, Far, SideCount };

    Frustum(const Camera& camera, const glm::mat3& orientation, float fov, float aspect, float nearDistance,
            float farDistance);

    void setPerspective(float fov, float aspect, float nearDistance, float farDistance);
    // Rebuilds the planes for the camera's position; orientation columns are
    // right, up and back.
    void update(const Camera& camera, const glm::mat3& orientation);
    // Boxes straddling a plane pass.
    bool boxVisible(const OctreeNode& node) const;

    const Plane& plane(Side side) const { return planes_[side]; }
    float nearDistance() const { return nearDistance_; }
    float farDistance() const { return farDistance_; }
    float nearHalfHeight() const { return nearHalfHeight_; }
    float nearHalfWidth() const { return nearHalfWidth_; }
    float farHalfHeight() const { return farHalfHeight_; }
    float farHalfWidth() const { return farHalfWidth_; }

private:
    float nearDistance_ = 0.0f;
    float farDistance_ = 0.0f;
    float nearHalfHeight_ = 0.0f;
    float nearHalfWidth_ = 0.0f;
    float farHalfHeight_ = 0.0f;
    float farHalfWidth_ = 0.0f;
    std::array<Plane, SideCount> planes_;
};

}  // namespace Kestrum
