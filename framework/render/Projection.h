#pragma once
// The two projections of the client and the vector dot product.
// perspective() puts -2fn/(f-n) in entry [11] and -1 in [14], the reverse of
// the common layout; the game's camera distances are tuned to that form.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Kestrum {

void perspective(glm::mat4& out, float fov, float aspect, float nearDistance, float farDistance);
// Window pixels, origin at the bottom left, visible z from 0 to 1.
void ortho(glm::mat4& out, int width, int height);
float dot(const glm::vec3& a, const glm::vec3& b);

}  // namespace Kestrum
