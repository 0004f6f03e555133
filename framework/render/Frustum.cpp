/*
 * Turns a camera position and orientation into six inward-facing planes and tests octree boxes
 * against them. The perspective values give the half sizes of the near and far rectangles, and
 * update() reads these to place eight corners and pass them to the planes in threes. After
 * setPerspective() the planes stay as they were until update() runs.
 */
#include "render/Frustum.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "render/Camera.h"
#include "render/OctreeNode.h"

namespace Kestrum {

Frustum::Frustum(const Camera& camera, const glm::mat3& orientation, float fov, float aspect, float nearDistance,
                 float farDistance) {
    setPerspective(fov, aspect, nearDistance, farDistance);
    update(camera, orientation);
}

void Frustum::setPerspective(float fov, float aspect, float nearDistance, float farDistance) {
    nearDistance_ = nearDistance;
    farDistance_ = farDistance;
    // The tangent is negative for some angles, such as -2.185 for 2 radians; without fabs the half
    // sizes would turn negative, mirroring the corners.
    const float slope = static_cast<float>(std::fabs(std::tan(static_cast<double>(fov))));
    nearHalfHeight_ = slope * nearDistance;
    nearHalfWidth_ = nearHalfHeight_ * aspect;
    farHalfHeight_ = slope * farDistance;
    farHalfWidth_ = farHalfHeight_ * aspect;
}

void Frustum::update(const Camera& camera, const glm::mat3& orientation) {
    const glm::vec3 p = camera.position();
    const glm::vec3 r = glm::normalize(orientation[0]);
    const glm::vec3 u = glm::normalize(orientation[1]);
    const glm::vec3 b = glm::normalize(orientation[2]);
    // The third orientation column points backwards, so the view direction is its negative.
    const glm::vec3 v = -b;
    const glm::vec3 nc = p + v * nearDistance_;
    const glm::vec3 fc = p + v * farDistance_;

    const glm::vec3 ntl = nc + u * nearHalfHeight_ - r * nearHalfWidth_;
    const glm::vec3 ntr = nc + u * nearHalfHeight_ + r * nearHalfWidth_;
    const glm::vec3 nbl = nc - u * nearHalfHeight_ - r * nearHalfWidth_;
    const glm::vec3 nbr = nc - u * nearHalfHeight_ + r * nearHalfWidth_;
    const glm::vec3 ftl = fc + u * farHalfHeight_ - r * farHalfWidth_;
    const glm::vec3 ftr = fc + u * farHalfHeight_ + r * farHalfWidth_;
    const glm::vec3 fbl = fc - u * farHalfHeight_ - r * farHalfWidth_;
    const glm::vec3 fbr = fc - u * farHalfHeight_ + r * farHalfWidth_;

    // The order of the three corners sets the sign of the cross product in Plane::set; swapping
    // two would turn the normal outwards and cull what is in view.
    planes_[Left].set(ntl, nbl, fbl);
    planes_[Top].set(ntr, ntl, ftl);
    planes_[Right].set(nbr, ntr, fbr);
    planes_[Bottom].set(nbl, nbr, fbr);
    planes_[Near].set(ntl, ntr, nbr);
    planes_[Far].set(ftr, ftl, fbl);
}

bool Frustum::boxVisible(const OctreeNode& node) const {
    for (const Plane& plane : planes_) {
        // If even the corner furthest along the inward normal is behind the plane, the whole box
        // is. A box outside the volume but not wholly behind a single plane still passes.
        if (plane.distance(node.positiveVertex(plane.normal())) < 0.0f) {
            return false;
        }
    }
    return true;
}

}  // namespace Kestrum
