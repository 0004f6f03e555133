/*
 * Keeps a map from stage to octree node, so that a move can tell each holding stage where the
 * drawable last rested.
 */
#include "render/Drawable3D.h"

#include "render/Stage.h"

namespace Kestrum {

void Drawable3D::onMoved() {
    for (const auto& [stage, node] : stageNodes_) {
        stage->queueMoved(this, stage, node);
    }
}

OctreeNode* Drawable3D::octreeNode(const Stage* stage) const {
    const auto it = stageNodes_.find(stage);
    return it == stageNodes_.end() ? nullptr : it->second;
}

// Overwrites the recorded node, null included; an entry with a null node still counts as being on
// the stage.
void Drawable3D::setOctreeNode(Stage* stage, OctreeNode* node) {
    stageNodes_[stage] = node;
}

void Drawable3D::addOctreeNode(Stage* stage, OctreeNode* node) {
    stageNodes_.emplace(stage, node);
}

void Drawable3D::removeOctreeNode(Stage* stage) {
    stageNodes_.erase(stage);
}

bool Drawable3D::isOnStage(const Stage* stage) const {
    return stageNodes_.count(stage) != 0;
}

}  // namespace Kestrum
