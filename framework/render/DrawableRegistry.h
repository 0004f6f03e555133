#pragma once
// A stage's world drawables sorted into a fixed octree over its extents.
// Moves are queued and re-placed once per frame; the nodes the camera's
// frustum can see give the visible set, in drawing order.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "render/OctreeNode.h"

namespace Kestrum {

class Drawable3D;
class Frustum;
class Stage;

class DrawableRegistry {
public:
    static constexpr int TreeDepth = 5;

    // A drawable added or moved since the last update, with the node that
    // held it then (null when it fitted none).
    struct PendingEntry {
        Drawable3D* drawable;
        Stage* stage;
        OctreeNode* node;
    };

    DrawableRegistry(float width, float height, float depth, float minHalfSize);
    DrawableRegistry(const DrawableRegistry&) = delete;
    DrawableRegistry& operator=(const DrawableRegistry&) = delete;

    // The node that took the drawable, or null when it fits none; a drawable
    // the stage already holds keeps its node and entries.
    OctreeNode* add(Drawable3D* drawable, Stage* stage);
    void remove(Drawable3D* drawable, Stage* stage);
    // An entry already pending for the drawable stays as it is.
    void queueMoved(Drawable3D* drawable, Stage* stage, OctreeNode* node);
    // Re-places the pending drawables; true when there were any.
    bool update();
    void collectVisibleNodes(const Frustum& frustum);
    void rebuildVisible();

    // Far first: ascending z, then depth offset, then id, as the keys stood
    // at the last rebuild.
    const std::vector<Drawable3D*>& visibleDrawables() const { return visibleSet_; }
    const OctreeNode& root() const { return *root_; }
    const std::vector<OctreeNode*>& visibleNodes() const { return visibleNodes_; }
    bool isOutside(const Drawable3D* drawable) const;
    bool isPending(const Drawable3D* drawable) const;

private:
    std::unique_ptr<OctreeNode> root_;
    std::vector<Drawable3D*> visibleSet_;
    std::map<int32_t, PendingEntry> pending_;
    std::map<int32_t, Drawable3D*> outside_;
    std::vector<OctreeNode*> visibleNodes_;
};

}  // namespace Kestrum
