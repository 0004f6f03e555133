/*
 * Holds a scene's drawables and runs its frame in two steps: update() settles what is drawn and
 * refreshes model matrices, then render() clears the buffers and draws. World drawables pass
 * through the registry, which supplies the visible list. Screen drawables sit in an unordered set
 * that is copied into a sorted list when it changes. Both passes share the game's matrix stack.
 */
#include "render/Stage.h"

#include <GL/glew.h>

#include <algorithm>

#include "core/Game.h"
#include "render/Camera.h"
#include "render/DrawOrder.h"
#include "render/Drawable2D.h"
#include "render/Drawable3D.h"
#include "render/DrawableRegistry.h"
#include "render/MatrixStack.h"

namespace Kestrum {

Stage::Stage(float width, float height, float depth)
    : width_(width), height_(height), depth_(depth),
      registry_(std::make_unique<DrawableRegistry>(width, height, depth, MinNodeHalfSize)) {}

Stage::~Stage() = default;

void Stage::add2D(Drawable2D* drawable) {
    drawables2D_.insert(drawable);
    // The drawable joins the drawing list at the next update, not at once.
    changed2D_ = true;
}

void Stage::remove2D(Drawable2D* drawable) {
    drawables2D_.erase(drawable);
    // By address, and at once: a frame drawn before the next update must not
    // reach a drawable its owner may delete now.
    const auto it = std::find(drawing2D_.begin(), drawing2D_.end(), drawable);
    if (it != drawing2D_.end()) {
        drawing2D_.erase(it);
    }
    changed2D_ = true;
}

void Stage::add3D(Drawable3D* drawable) {
    registry_->add(drawable, this);
}

void Stage::remove3D(Drawable3D* drawable) {
    registry_->remove(drawable, this);
    drawable->removeOctreeNode(this);
}

void Stage::queueMoved(Drawable3D* drawable, Stage* stage, OctreeNode* node) {
    registry_->queueMoved(drawable, stage, node);
}

const std::vector<Drawable3D*>& Stage::visibleDrawables() const {
    return registry_->visibleDrawables();
}

void Stage::update() {
    update(Game::camera());
}

void Stage::update(Camera* camera) {
    // The result is kept because changes in the registry call for a new visible list even when the
    // camera stands still.
    bool rebuild = registry_->update();
    if (camera) {
        const Frustum& frustum = camera->frustum();
        // Both are compared because two cameras can have the same build count; a count alone could
        // keep the nodes culled for the previous camera.
        if (camera != culledWithCamera_ || camera->frustumBuilds() != culledWithFrustum_) {
            registry_->collectVisibleNodes(frustum);
            culledWithCamera_ = camera;
            culledWithFrustum_ = camera->frustumBuilds();
            rebuild = true;
        }
    }
    // Runs after culling so that the list is built from the current nodes, and before the loop
    // below, which refreshes matrices only for drawables in that list.
    if (rebuild) {
        registry_->rebuildVisible();
    }
    for (Drawable3D* drawable : registry_->visibleDrawables()) {
        drawable->updateModelMatrix();
    }
    // Copying and sorting are skipped while no screen drawable was added or removed.
    if (changed2D_) {
        drawing2D_.assign(drawables2D_.begin(), drawables2D_.end());
        std::sort(drawing2D_.begin(), drawing2D_.end(), before2D);
        changed2D_ = false;
    }
    for (Drawable2D* drawable : drawing2D_) {
        drawable->updateModelMatrix();
    }
}

void Stage::render(bool drawWorld, bool drawScreen) {
    glClearColor(clearColour_[0], clearColour_[1], clearColour_[2], clearColour_[3]);
    // Clearing depth as well keeps the previous frame's depths from hiding this one's drawables.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (drawWorld) {
        draw3D();
    }
    if (drawScreen) {
        draw2D();
    }
}

namespace {

// Each pass starts from an empty stack with its view matrix at the bottom, so every drawable's own
// push multiplies onto that view. The view takes one of the five places, leaving four for nested
// pushes; drawables must pop what they push, or the next one inherits their matrix.
template <class Drawables>
void drawPass(const glm::mat4& view, const Drawables& drawables) {
    MatrixStack* stack = Game::matrixStack();
    stack->reset();
    stack->pushMultiply(view);
    for (auto* drawable : drawables) {
        drawable->render();
    }
    stack->reset();
    // Textured drawables leave their texture bound for the next one.
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace

void Stage::draw3D() {
    glm::mat4 view;
    // Copies 16 floats in memory order, so the camera matrix must already be laid out column by
    // column as GLM stores it.
    std::copy(Game::cameraMatrix(), Game::cameraMatrix() + 16, &view[0][0]);
    drawPass(view, registry_->visibleDrawables());
}

void Stage::draw2D() {
    drawPass(*Game::orthoMatrix(), drawing2D_);
}

}  // namespace Kestrum
