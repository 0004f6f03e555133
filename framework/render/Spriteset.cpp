/*
 * Loads an image into a texture and derives its world size from its pixels. The constructor
 * uploads the image, after which a derived class sets filtering and wrapping through
 * setTextureParameters(). A sheet built from sizes alone keeps texture name 0, which makes the
 * parameter setter and the destructor skip OpenGL.
 */
#include "render/Spriteset.h"

#include <GL/glew.h>
#include <stb/stb_image.h>

#include <cstdlib>

#include "core/FatalError.h"

namespace Kestrum {

namespace {

constexpr int RgbaChannels = 4;

// Every drawable divides by the grid and indexes its tile table with it.
void refuseEmptyGrid(int32_t rows, int32_t columns, const std::string& path) {
    if (rows < 1 || columns < 1) {
        const std::string message = "Error. Spriteset grid needs at least one row and one column: " + path;
        reportFatal(message.c_str(), FatalSpriteset);
    }
}

}  // namespace

Spriteset::Spriteset(const std::string& path, int32_t rows, int32_t columns, uint32_t target)
    : rows_(rows), columns_(columns), target_(target) {
    refuseEmptyGrid(rows, columns, path);
    int width = 0;
    int height = 0;
    int channels = 0;
    // Asking for four channels makes the decoder expand images with fewer, so the buffer matches
    // the GL_RGBA upload below.
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, RgbaChannels);
    if (!pixels) {
        const std::string message = "Error. Unable to load Spriteset texture " + path;
        reportFatal(message.c_str(), FatalSpriteset);
    }
    // Must precede the upload, which reads the pixel size members.
    setSize(width, height);
    GLuint name = 0;
    glGenTextures(1, &name);
    texture_ = name;
    glBindTexture(target_, texture_);
    // Rows are read as tightly packed. The setting belongs to the context and stays in force after
    // this constructor.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(target_, 0, GL_RGBA, pixelWidth_, pixelHeight_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(target_, 0);
    stbi_image_free(pixels);
}

Spriteset::Spriteset(int32_t pixelWidth, int32_t pixelHeight, int32_t rows, int32_t columns)
    : rows_(rows), columns_(columns), target_(GL_TEXTURE_2D) {
    refuseEmptyGrid(rows, columns, "");
    setSize(pixelWidth, pixelHeight);
}

// Deleting a real texture needs the OpenGL context still current, so such a sheet must go before
// its context does.
Spriteset::~Spriteset() {
    if (texture_ != 0) {
        const GLuint name = texture_;
        glDeleteTextures(1, &name);
    }
}

void Spriteset::setSize(int32_t pixelWidth, int32_t pixelHeight) {
    pixelWidth_ = pixelWidth;
    pixelHeight_ = pixelHeight;
    // A sheet 512 pixels wide becomes 512 / 256 = 2 world units wide.
    worldWidth_ = static_cast<float>(pixelWidth) * WorldUnitsPerPixel;
    worldHeight_ = static_cast<float>(pixelHeight) * WorldUnitsPerPixel;
}

void Spriteset::setTextureParameters(int32_t minFilter, int32_t magFilter, int32_t wrap) {
    if (texture_ == 0) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Only mipmap level 0 is uploaded and OpenGL's default minifying filter expects the others, so
    // a filter without mipmaps must be set before the texture can be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace Kestrum
