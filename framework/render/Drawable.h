#pragma once
// Base of everything the client draws: a positioned, scalable, rotatable
// shape with its own model matrix, drawn in immediate mode under the
// application's matrix stack. The owner creates and deletes it; stages only
// refer to it, so the owner takes it off every stage before deleting it.

#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Kestrum {

class Drawable {
public:
    Drawable(float width, float height, float x, float y, float z);
    virtual ~Drawable();
    Drawable(const Drawable&) = delete;
    Drawable& operator=(const Drawable&) = delete;

    virtual void setX(float value);
    virtual void setY(float value);
    virtual void setZ(float value);
    // Indexes are clamped into the drawable's colour table.
    virtual void setCornerColour(int32_t index, float r, float g, float b, float a) = 0;
    virtual void setColour(float r, float g, float b, float a) = 0;
    // Four floats (r, g, b, a).
    virtual const float* cornerColour(int32_t index) const = 0;
    virtual const float* colours() const = 0;
    virtual void hook() = 0;
    virtual void draw() {}
    // Called before every position, scale and rotation change.
    virtual void onMoved() = 0;

    void moveX(float dx);
    void moveY(float dy);
    void rotate(float ax, float ay, float az);
    // Multiplies the factors and the size: a shape built from its width and
    // height is drawn scaled by the square of the factor, which the game's
    // sizes rely on. `scaled` follows this call's factors only.
    void scale(float sx, float sy);
    // Sets the factors themselves instead of multiplying: the size follows
    // exactly from the unscaled size however often it is called, and
    // `scaled` says whether either factor differs from 1. A factor that is
    // not above 0 leaves its axis as it was.
    void setScale(float sx, float sy);
    void setPivot(float px, float py);

    void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    void setDepthOffset(float offset) { depthOffset_ = offset; }
    float depthOffset() const { return depthOffset_; }

    int32_t id() const { return id_; }
    float x() const { return position_.x; }
    float y() const { return position_.y; }
    float z() const { return position_.z; }
    float width() const { return width_; }
    float height() const { return height_; }
    float rotationX() const { return rotation_.x; }
    float rotationY() const { return rotation_.y; }
    float rotationZ() const { return rotation_.z; }
    float scaleX() const { return scale_.x; }
    float scaleY() const { return scale_.y; }
    bool isScaled() const { return scaled_; }
    const glm::mat4& modelMatrix() const { return modelMatrix_; }

    // Once per drawn frame, by the stage, for what may be drawn.
    void updateModelMatrix();
    // What both passes do for each drawable: draw it when it is visible.
    void render();

protected:
    // The drawing pattern of every concrete draw: the model matrix goes onto
    // the matrix stack and the result into OpenGL; popModel undoes the push.
    void pushModel() const;
    void popModel() const;

    int32_t id_;
    float width_;
    float height_;
    float unscaledWidth_;
    float unscaledHeight_;
    bool visible_ = true;
    glm::vec3 position_;
    glm::vec3 rotation_{0.0f};
    glm::vec2 scale_{1.0f, 1.0f};
    glm::vec3 pivot_{0.0f};
    float depthOffset_ = 0.0f;
    bool translated_;
    bool scaled_ = false;
    bool rotated_ = false;
    bool pivoted_ = false;
    glm::mat4 pivotMatrix_{1.0f};
    glm::mat4 rotationMatrix_{1.0f};
    glm::mat4 scaleMatrix_{1.0f};
    glm::mat4 modelMatrix_{1.0f};

private:
    // Both notify only when the coordinate really changes.
    void setCoordinate(float& coordinate, float value);
    void moveCoordinate(float& coordinate, float step);
    void updateTranslated();
};

}  // namespace Kestrum
