#include "render/Drawable.h"

#include <GL/glew.h>

#include "core/Game.h"
#include "render/MatrixStack.h"
#include "render/ModelMatrices.h"

namespace Kestrum {

Drawable::Drawable(float width, float height, float x, float y, float z)
    : id_(static_cast<int32_t>(Game::nextDrawableId())),
      width_(width),
      height_(height),
      unscaledWidth_(width),
      unscaledHeight_(height),
      position_(x, y, z),
      translated_(x != 0.0f || y != 0.0f || z != 0.0f) {}

Drawable::~Drawable() = default;

void Drawable::updateTranslated() {
    translated_ = position_.x != 0.0f || position_.y != 0.0f || position_.z != 0.0f;
}

void Drawable::setCoordinate(float& coordinate, float value) {
    if (value != coordinate) {
        onMoved();
        coordinate = value;
    }
    updateTranslated();
}

void Drawable::moveCoordinate(float& coordinate, float step) {
    if (step != 0.0f) {
        onMoved();
        coordinate += step;
    }
    updateTranslated();
}

void Drawable::setX(float value) {
    setCoordinate(position_.x, value);
}

void Drawable::setY(float value) {
    setCoordinate(position_.y, value);
}

void Drawable::setZ(float value) {
    setCoordinate(position_.z, value);
}

void Drawable::moveX(float dx) {
    moveCoordinate(position_.x, dx);
}

void Drawable::moveY(float dy) {
    moveCoordinate(position_.y, dy);
}

void Drawable::rotate(float ax, float ay, float az) {
    onMoved();
    rotation_ += glm::vec3(ax, ay, az);
    rotated_ = rotation_.x != 0.0f || rotation_.y != 0.0f || rotation_.z != 0.0f;
}

void Drawable::scale(float sx, float sy) {
    onMoved();
    if (sx > 0.0f) {
        scale_.x *= sx;
        width_ *= sx;
    }
    if (sy > 0.0f) {
        scale_.y *= sy;
        height_ *= sy;
    }
    scaled_ = sx != 1.0f || sy != 1.0f;
}

void Drawable::setScale(float sx, float sy) {
    onMoved();
    if (sx > 0.0f) {
        scale_.x = sx;
        width_ = unscaledWidth_ * sx;
    }
    if (sy > 0.0f) {
        scale_.y = sy;
        height_ = unscaledHeight_ * sy;
    }
    scaled_ = scale_.x != 1.0f || scale_.y != 1.0f;
}

void Drawable::setPivot(float px, float py) {
    pivot_ = glm::vec3(px, py, 0.0f);
    pivoted_ = px != 0.0f || py != 0.0f;
}

void Drawable::updateModelMatrix() {
    makeIdentity(modelMatrix_);
    const bool pivotApplies = pivoted_ && (scaled_ || rotated_);
    // A drawable at the origin still needs the move back from its pivot, or
    // it would turn about its corner and shift by the pivot.
    if (translated_ || pivotApplies) {
        glm::vec3 t = position_;
        if (pivotApplies) {
            t += pivot_;
        }
        makeTranslation(modelMatrix_, t.x, t.y, t.z);
    }
    if (scaled_) {
        makeScale(scaleMatrix_, scale_.x, scale_.y);
        modelMatrix_ = modelMatrix_ * scaleMatrix_;
    }
    if (rotated_) {
        makeRotation(rotationMatrix_, rotation_.x, rotation_.y, rotation_.z);
        modelMatrix_ = modelMatrix_ * rotationMatrix_;
    }
    if ((pivoted_ && scaled_) || rotated_) {
        makeTranslation(pivotMatrix_, -pivot_.x, -pivot_.y, -pivot_.z);
        modelMatrix_ = modelMatrix_ * pivotMatrix_;
    }
}

void Drawable::render() {
    // The depth offset orders the 3D pass but is not handed to
    // glPolygonOffset: under a depth test that always passes it changes no
    // pixel, and llvmpipe compiles new rasteriser code for every distinct
    // offset, which made a busy frame take most of a second.
    if (visible_) {
        draw();
    }
}

void Drawable::pushModel() const {
    MatrixStack* stack = Game::matrixStack();
    stack->pushMultiply(modelMatrix_);
    glLoadMatrixf(&stack->current()[0][0]);
}

void Drawable::popModel() const {
    Game::matrixStack()->pop();
}

}  // namespace Kestrum
