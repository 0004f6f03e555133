/*
 * Fills matrices for scaling, moving and turning in GLM's column-major layout, where the first
 * index is the column. Angles are in radians, and the 4x4 rotation is the 3x3 one widened.
 */
#include "render/ModelMatrices.h"

#include <cmath>

namespace Kestrum {

namespace {
float sine(float angle) {
    return static_cast<float>(std::sin(static_cast<double>(angle)));
}
float cosine(float angle) {
    return static_cast<float>(std::cos(static_cast<double>(angle)));
}
}  // namespace

void makeIdentity(glm::mat4& out) {
    out = glm::mat4(1.0f);
}

void makeScale(glm::mat4& out, float sx, float sy) {
    out = glm::mat4(1.0f);
    out[0][0] = sx;
    out[1][1] = sy;
}

void makeTranslation(glm::mat4& out, float x, float y, float z) {
    out = glm::mat4(1.0f);
    // The fourth column holds the offset, so points with w = 1 move.
    out[3] = glm::vec4(x, y, z, 1.0f);
}

// With only az set to a quarter turn, the first column becomes (0, 1, 0): x turns into y.
void makeRotation3(glm::mat3& out, float ax, float ay, float az) {
    const float cx = cosine(ax), sx = sine(ax);
    const float cy = cosine(ay), sy = sine(ay);
    const float cz = cosine(az), sz = sine(az);
    // GLM indexes [column][row].
    out[0][0] = cz * cy;
    out[1][0] = -sz;
    out[2][0] = sy;
    out[0][1] = sz;
    out[1][1] = cx * cz;
    out[2][1] = -sx;
    out[0][2] = -sy;
    out[1][2] = sx;
    out[2][2] = cx * cy;
}

void makeRotation(glm::mat4& out, float ax, float ay, float az) {
    glm::mat3 rotation(1.0f);
    makeRotation3(rotation, ax, ay, az);
    out = glm::mat4(rotation);
}

}  // namespace Kestrum
