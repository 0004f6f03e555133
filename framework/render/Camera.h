#pragma once
// The client's one perspective camera. It keeps a fixed orientation, caches
// its view-projection until it moves, owns the frustum the stages cull with,
// and places the OpenAL listener wherever it goes (at (x, y, -z): only the
// listener's z is negated).

#include <cstdint>
#include <memory>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Kestrum {

class Frustum;

class Camera {
public:
    Camera(float x, float y, float z, float fov, float aspect, float nearDistance, float farDistance);
    ~Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    void setPosition(float x, float y, float z);
    void setPerspective(float fov, float aspect, float nearDistance, float farDistance);

    const glm::mat4& viewProjection();
    const glm::mat4& cameraModel();
    const glm::mat4& projection() const { return projection_; }
    const glm::mat3& orientation() const { return orientation_; }

    // Rebuilds the frustum's planes first when the camera moved or was
    // reprojected since.
    const Frustum& frustum();
    bool isFrustumStale() const { return frustumStale_; }
    // Plane rebuilds so far, the one at construction included.
    uint64_t frustumBuilds() const { return frustumBuilds_; }

    float x() const { return position_.x; }
    float y() const { return position_.y; }
    float z() const { return position_.z; }
    const glm::vec3& position() const { return position_; }

    // Recomputations of the view-projection so far; a camera moved twice
    // between frames recomputes once.
    unsigned viewProjectionBuilds() const { return viewProjectionBuilds_; }

private:
    void placeListener() const;

    glm::vec3 position_;
    glm::mat4 viewProjection_{1.0f};
    glm::mat4 projection_{1.0f};
    glm::mat4 cameraModel_{1.0f};
    glm::mat3 orientation_{1.0f};  // columns: right, up, back
    std::unique_ptr<Frustum> frustum_;
    bool viewProjectionStale_ = true;
    bool frustumStale_ = true;
    unsigned viewProjectionBuilds_ = 0;
    uint64_t frustumBuilds_ = 1;
};

}  // namespace Kestrum
