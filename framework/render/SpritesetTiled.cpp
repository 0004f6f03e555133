/*
 * Loads a one-tile image that repeats in both directions, blended when shrunk and sharp when
 * enlarged.
 */
#include "render/SpritesetTiled.h"

#include <GL/glew.h>

namespace Kestrum {

SpritesetTiled::SpritesetTiled(const std::string& path) : Spriteset(path, 1, 1, GL_TEXTURE_2D) {
    setTextureParameters(GL_LINEAR, GL_NEAREST, GL_REPEAT);
}

SpritesetTiled::~SpritesetTiled() = default;

}  // namespace Kestrum
