#pragma once
// The matrix builders of the drawables' model matrices. Each overwrites the
// matrix it is given, so a drawable rebuilds its factors without allocating.

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

namespace Kestrum {

void makeIdentity(glm::mat4& out);
void makeScale(glm::mat4& out, float sx, float sy);
void makeTranslation(glm::mat4& out, float x, float y, float z);
// Not a product of axis rotations: with one angle non-zero it is the usual
// right-handed turn about that axis, and combined angles give exactly these
// entries. The drawn sprites are tuned to it.
void makeRotation(glm::mat4& out, float ax, float ay, float az);
void makeRotation3(glm::mat3& out, float ax, float ay, float az);

}  // namespace Kestrum
