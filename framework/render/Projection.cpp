/*
 * Fills projection matrices through a flat index that counts down each column, so entry 11 is
 * column 2, row 3.
 */
#include "render/Projection.h"

#include <cmath>

namespace Kestrum {

namespace {
float& entry(glm::mat4& m, int k) {
    return m[k / 4][k % 4];
}
}  // namespace

void perspective(glm::mat4& out, float fov, float aspect, float n, float f) {
    // Converts degrees to radians and halves the angle in one step: 90 gives t = 1, and entry 5
    // becomes 1 / t = 1.
    const float t = static_cast<float>(std::tan(static_cast<double>(fov) * M_PI / 360.0));
    out = glm::mat4(0.0f);
    entry(out, 5) = 2.0f * n / (2.0f * t * n);
    entry(out, 0) = entry(out, 5) / aspect;
    entry(out, 10) = -(f + n) / (f - n);
    entry(out, 11) = -2.0f * f * n / (f - n);
    entry(out, 14) = -1.0f;
}

void ortho(glm::mat4& out, int width, int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    out = glm::mat4(0.0f);
    entry(out, 0) = 2.0f / w;
    entry(out, 5) = 2.0f / h;
    entry(out, 10) = -2.0f;
    // Maps x = 0 to -1 and x = width to 1, with z = 0 going to 1 and z = 1 to -1.
    entry(out, 12) = -1.0f;
    entry(out, 13) = -1.0f;
    entry(out, 14) = 1.0f;
    entry(out, 15) = 1.0f;
}

float dot(const glm::vec3& a, const glm::vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

}  // namespace Kestrum
