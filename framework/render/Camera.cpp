/*
 * Keeps the camera's position and projection and derives the matrices, culling frustum and
 * listener placement from them. A move or a new perspective only marks the view-projection and the
 * frustum stale, and each is rebuilt when next asked for. The listener is different: it is updated
 * at once on every move, provided an audio context exists.
 */
#include "render/Camera.h"

#include <AL/al.h>

#include <glm/gtc/matrix_transform.hpp>

#include "audio/AudioDevice.h"
#include "render/Frustum.h"
#include "render/Projection.h"

namespace Kestrum {

namespace {
// The projection always takes 1.0 as its near value; the camera's own near
// distance only shapes the culling frustum.
constexpr float ProjectionNear = 1.0f;
}  // namespace

Camera::Camera(float x, float y, float z, float fov, float aspect, float nearDistance, float farDistance)
    : position_(x, y, z) {
    frustum_ = std::make_unique<Frustum>(*this, orientation_, fov, aspect, nearDistance, farDistance);
    perspective(projection_, fov, aspect, ProjectionNear, farDistance);
    placeListener();
    if (!AudioDevice::hasContext()) {
        return;
    }
    const glm::vec3 back = orientation_[2];
    const glm::vec3 up = orientation_[1];
    // OpenAL takes the facing direction, then up. With the identity orientation, back is (0, 0,
    // 1), so the listener faces (0, 0, -1) with up (0, 1, 0).
    const float listenerOrientation[6] = {back.x, back.y, -back.z, up.x, up.y, up.z};
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    alListenerfv(AL_VELOCITY, zero);
    alListenerfv(AL_ORIENTATION, listenerOrientation);
}

Camera::~Camera() = default;

void Camera::setPosition(float x, float y, float z) {
    position_ = glm::vec3(x, y, z);
    // Two flags, because each getter refreshes its own cache and clears only its own flag.
    viewProjectionStale_ = true;
    frustumStale_ = true;
    placeListener();
}

void Camera::setPerspective(float fov, float aspect, float nearDistance, float farDistance) {
    perspective(projection_, fov, aspect, ProjectionNear, farDistance);
    frustum_->setPerspective(fov, aspect, nearDistance, farDistance);
    viewProjectionStale_ = true;
    frustumStale_ = true;
}

const glm::mat4& Camera::viewProjection() {
    if (viewProjectionStale_) {
        const glm::vec3 back = orientation_[2];
        const glm::vec3 up = orientation_[1];
        // The target lies one unit against back: with the identity orientation, a camera at z 5
        // looks at z 4.
        viewProjection_ = projection_ * glm::lookAtRH(position_, position_ - back, up);
        viewProjectionStale_ = false;
        ++viewProjectionBuilds_;
    }
    return viewProjection_;
}

const Frustum& Camera::frustum() {
    if (frustumStale_) {
        frustum_->update(*this, orientation_);
        frustumStale_ = false;
        ++frustumBuilds_;
    }
    return *frustum_;
}

// Rebuilt on every call, so it needs no stale flag; the returned reference shows the new values
// after the next call. With the identity orientation it is a plain translation to the position.
const glm::mat4& Camera::cameraModel() {
    const glm::vec3 right = orientation_[0];
    const glm::vec3 up = orientation_[1];
    const glm::vec3 back = orientation_[2];
    cameraModel_ = glm::mat4(glm::vec4(right.x, right.y, -right.z, 0.0f), glm::vec4(-up.x, up.y, -up.z, 0.0f),
                             glm::vec4(back.x, back.y, back.z, 0.0f),
                             glm::vec4(position_.x, position_.y, position_.z, 1.0f));
    return cameraModel_;
}

void Camera::placeListener() const {
    if (!AudioDevice::hasContext()) {
        return;
    }
    const float listener[3] = {position_.x, position_.y, -position_.z};
    alListenerfv(AL_POSITION, listener);
}

}  // namespace Kestrum
