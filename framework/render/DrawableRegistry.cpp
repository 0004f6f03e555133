#include "render/DrawableRegistry.h"

#include <algorithm>

#include "render/DrawOrder.h"
#include "render/Drawable3D.h"
#include "render/Frustum.h"

namespace Kestrum {

DrawableRegistry::DrawableRegistry(float width, float height, float depth, float minHalfSize)
    : root_(std::make_unique<OctreeNode>(glm::vec3(width / 2.0f, height / 2.0f, -depth / 2.0f),
                                         glm::vec3(width, height, depth), TreeDepth, minHalfSize)) {}

OctreeNode* DrawableRegistry::add(Drawable3D* drawable, Stage* stage) {
    // A second add would place it a second time, in a node its entry does
    // not name, and its removal would leave it behind there.
    if (drawable->isOnStage(stage)) {
        return drawable->octreeNode(stage);
    }
    OctreeNode* node = root_->place(drawable);
    if (!node) {
        outside_.emplace(drawable->id(), drawable);
    } else {
        pending_.emplace(drawable->id(), PendingEntry{drawable, stage, node});
    }
    // Recorded for an outside drawable too, so that its moves are queued and
    // it is placed once it moves inside.
    drawable->addOctreeNode(stage, node);
    return node;
}

void DrawableRegistry::remove(Drawable3D* drawable, Stage* stage) {
    if (OctreeNode* node = drawable->octreeNode(stage)) {
        node->erase(drawable);
    } else {
        outside_.erase(drawable->id());
    }
    // By address: the sort keys may have changed since the set was built.
    const auto it = std::find(visibleSet_.begin(), visibleSet_.end(), drawable);
    if (it != visibleSet_.end()) {
        visibleSet_.erase(it);
    }
    pending_.erase(drawable->id());
}

void DrawableRegistry::queueMoved(Drawable3D* drawable, Stage* stage, OctreeNode* node) {
    pending_.emplace(drawable->id(), PendingEntry{drawable, stage, node});
}

bool DrawableRegistry::update() {
    if (pending_.empty()) {
        return false;
    }
    for (auto& [id, entry] : pending_) {
        Drawable3D* drawable = entry.drawable;
        if (!entry.node) {
            if (OctreeNode* node = root_->place(drawable)) {
                outside_.erase(id);
                entry.node = node;
                drawable->setOctreeNode(entry.stage, node);
            }
            continue;
        }
        entry.node->erase(drawable);
        OctreeNode* placed = entry.node->place(drawable);
        if (!placed) {
            placed = root_->place(drawable);
        }
        if (!placed) {
            outside_.emplace(id, drawable);
        }
        entry.node = placed;
        drawable->setOctreeNode(entry.stage, placed);
    }
    pending_.clear();
    return true;
}

void DrawableRegistry::collectVisibleNodes(const Frustum& frustum) {
    visibleNodes_.clear();
    root_->collectVisible(visibleNodes_, frustum);
}

void DrawableRegistry::rebuildVisible() {
    visibleSet_.clear();
    for (const OctreeNode* node : visibleNodes_) {
        node->appendDrawables(visibleSet_);
    }
    std::sort(visibleSet_.begin(), visibleSet_.end(), before3D);
}

bool DrawableRegistry::isOutside(const Drawable3D* drawable) const {
    return outside_.count(drawable->id()) != 0;
}

bool DrawableRegistry::isPending(const Drawable3D* drawable) const {
    return pending_.count(drawable->id()) != 0;
}

}  // namespace Kestrum
