/*
 * Draws one rectangle in OpenGL immediate mode, flat at z = 0 under the transform current at the
 * call, so the caller positions it beforehand.
 */
#include "render/TexturedQuad.h"

#include <GL/glew.h>

namespace Kestrum {

void drawTexturedQuad(uint32_t texture, const float* colours, const float* texCoords, float width, float height) {
    const float corners[8] = {0.0f, height, width, height, 0.0f, 0.0f, width, 0.0f};
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_TRIANGLE_STRIP);
    for (int corner = 0; corner < 4; ++corner) {
        // glVertex3f captures the current colour and texture coordinate, so both must be set
        // before it.
        glColor4fv(&colours[corner * 4]);
        glTexCoord2f(texCoords[corner * 2], texCoords[corner * 2 + 1]);
        glVertex3f(corners[corner * 2], corners[corner * 2 + 1], 0.0f);
    }
    glEnd();
}

}  // namespace Kestrum
