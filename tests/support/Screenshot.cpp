/*
 * Copies the GL back buffer into memory and writes such pictures as PNG files, turning the
 * bottom-first rows over on the way.
 */
#include "support/Screenshot.h"

#include <GL/glew.h>
#include <stb/stb_image_write.h>

#include <algorithm>

namespace TestSupport {

Screenshot readBackBuffer(int width, int height) {
    Screenshot shot;
    shot.width = width;
    shot.height = height;
    shot.rgba.resize(static_cast<size_t>(width) * height * 4);
    glFinish();
    glReadBuffer(GL_BACK);
    // Rows are stored without padding, as the size of rgba and at() expect.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, shot.rgba.data());
    return shot;
}

bool saveArtefact(const Screenshot& shot, const std::string& name) {
    const size_t row = static_cast<size_t>(shot.width) * 4;
    std::vector<uint8_t> flipped(shot.rgba.size());
    for (int y = 0; y < shot.height; ++y) {
        // At height 3 the rows 0, 1 and 2 of the file come from rows 2, 1 and 0 of the shot.
        std::copy_n(&shot.rgba[static_cast<size_t>(shot.height - 1 - y) * row], row, &flipped[y * row]);
    }
    // The window shows no alpha; the frame's own (the sky clears to 0) would
    // make the picture transparent.
    for (size_t i = 3; i < flipped.size(); i += 4) {
        flipped[i] = 255;
    }
    const std::string path = std::string(BRINDLEMOOR_ARTEFACT_DIR) + "/" + name;
    return stbi_write_png(path.c_str(), shot.width, shot.height, 4, flipped.data(), static_cast<int>(row)) != 0;
}

}  // namespace TestSupport
