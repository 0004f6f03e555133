#include "render/Stage.h"

#include <GL/glew.h>

namespace Kestrum {

Stage::Stage(float width, float height, float depth) : width_(width), height_(height), depth_(depth) {}

Stage::~Stage() = default;

void Stage::update() {}

void Stage::render(bool drawWorld, bool drawScreen) {
    glClearColor(clearColour_[0], clearColour_[1], clearColour_[2], clearColour_[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (drawWorld) {
        draw3D();
    }
    if (drawScreen) {
        draw2D();
    }
}

void Stage::draw3D() {}

void Stage::draw2D() {}

}  // namespace Kestrum
