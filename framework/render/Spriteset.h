#pragma once
// One image file in one OpenGL texture, seen as a grid of rows x columns
// equal tiles. The decoded pixels are released right after the upload; 256
// image pixels make one world unit. Needs a current OpenGL context.

#include <cstdint>
#include <string>

namespace Kestrum {

class Spriteset {
public:
    static constexpr float WorldUnitsPerPixel = 0.00390625f;  // 1/256

    virtual ~Spriteset() = 0;
    Spriteset(const Spriteset&) = delete;
    Spriteset& operator=(const Spriteset&) = delete;

    uint32_t texture() const { return texture_; }
    int32_t rows() const { return rows_; }
    int32_t columns() const { return columns_; }
    float worldWidth() const { return worldWidth_; }
    float worldHeight() const { return worldHeight_; }
    int32_t pixelWidth() const { return pixelWidth_; }
    int32_t pixelHeight() const { return pixelHeight_; }
    uint32_t target() const { return target_; }

protected:
    // Decodes the file as 8-bit RGBA (top row first, so v = 0 is the image's
    // top edge) and uploads it. A file that cannot be read or decoded, or a
    // grid without rows or columns, ends the process with code 6.
    Spriteset(const std::string& path, int32_t rows, int32_t columns, uint32_t target);
    // A sheet of known size with no image and no texture: lets the layout of
    // the drawables that show it be worked out without OpenGL.
    Spriteset(int32_t pixelWidth, int32_t pixelHeight, int32_t rows, int32_t columns);

    void setTextureParameters(int32_t minFilter, int32_t magFilter, int32_t wrap);

private:
    void setSize(int32_t pixelWidth, int32_t pixelHeight);

    uint32_t texture_ = 0;
    int32_t rows_;
    int32_t columns_;
    float worldWidth_ = 0.0f;
    float worldHeight_ = 0.0f;
    int32_t pixelWidth_ = 0;
    int32_t pixelHeight_ = 0;
    uint32_t target_;
};

}  // namespace Kestrum
