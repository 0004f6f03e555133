/*
 * Loads an image as a 1 x 1 grid and picks nearest-texel filtering, so scaling blends no
 * neighbouring pixels.
 */
#include "render/Spriteset2D.h"

#include <GL/glew.h>

namespace Kestrum {

Spriteset2D::Spriteset2D(const std::string& path) : Spriteset(path, 1, 1, GL_TEXTURE_2D) {
    setTextureParameters(GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE);
}

Spriteset2D::~Spriteset2D() = default;

uint32_t Spriteset2D::target() {
    return GL_TEXTURE_2D;
}

}  // namespace Kestrum
