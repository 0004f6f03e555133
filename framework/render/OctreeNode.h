#pragma once
// One box of a stage's fixed octree. An axis splits while the half size
// along it exceeds the minimum, so long flat levels split in x longest. A
// drawable rests in the deepest node that holds it whole.

#include <memory>
#include <set>
#include <vector>

#include <glm/vec3.hpp>

#include "render/Drawable3D.h"

namespace Kestrum {

class Frustum;

class OctreeNode {
public:
    // Ids never change while a drawable is held, so they key its set.
    struct ById {
        bool operator()(const Drawable3D* a, const Drawable3D* b) const { return a->id() < b->id(); }
    };
    using DrawableSet = std::set<Drawable3D*, ById>;

    OctreeNode(const glm::vec3& centre, const glm::vec3& size, int depth, float minHalfSize);
    OctreeNode(const OctreeNode&) = delete;
    OctreeNode& operator=(const OctreeNode&) = delete;

    // Only the drawable's z counts, not a depth extent; the surface is inside.
    bool fits(const Drawable3D& drawable) const;
    // The node that took the drawable, or null when it does not fit here.
    OctreeNode* place(Drawable3D* drawable);
    void erase(Drawable3D* drawable) { drawables_.erase(drawable); }
    // Appends this node and, depth first, its children that the frustum can
    // see; a rejected node hides its whole subtree.
    void collectVisible(std::vector<OctreeNode*>& nodes, const Frustum& frustum);
    void appendDrawables(std::vector<Drawable3D*>& target) const;

    glm::vec3 minCorner() const { return centre_ - halfSize_; }
    // The corner furthest along the normal.
    glm::vec3 positiveVertex(const glm::vec3& normal) const;

    const std::vector<std::unique_ptr<OctreeNode>>& children() const { return children_; }
    const DrawableSet& drawables() const { return drawables_; }
    const glm::vec3& centre() const { return centre_; }
    const glm::vec3& halfSize() const { return halfSize_; }

private:
    std::vector<std::unique_ptr<OctreeNode>> children_;
    DrawableSet drawables_;
    glm::vec3 centre_;
    glm::vec3 halfSize_;
};

}  // namespace Kestrum
