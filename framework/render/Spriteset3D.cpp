/*
 * Loads a sheet with the caller's grid, blending texels when it is drawn smaller and keeping them
 * sharp when enlarged.
 */
#include "render/Spriteset3D.h"

#include <GL/glew.h>

namespace Kestrum {

Spriteset3D::Spriteset3D(const std::string& path, int32_t rows, int32_t columns)
    : Spriteset(path, rows, columns, GL_TEXTURE_2D) {
    setTextureParameters(GL_LINEAR, GL_NEAREST, GL_CLAMP_TO_EDGE);
}

Spriteset3D::~Spriteset3D() = default;

}  // namespace Kestrum
