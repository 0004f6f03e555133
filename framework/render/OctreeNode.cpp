/*
 * Builds the whole box tree in the constructor, then files drawables in it and gathers the boxes a
 * frustum can see. Placing and culling both descend from a node to its children and stop early at
 * a box that fails its test, which works because children lie inside their parent. Only drawable
 * pointers are stored, while child nodes are owned.
 */
#include "render/OctreeNode.h"

#include <cmath>

#include "render/Frustum.h"

namespace Kestrum {

namespace {

// Direction from a parent's centre to a child's; 0 marks an axis that is not split, where the
// child keeps the parent's centre.
struct Signs {
    float x, y, z;
};

// Child order by the axes that split, as signs of the move along x, y, z.
const std::vector<Signs>& childSigns(bool x, bool y, bool z) {
    static const std::vector<Signs> xyz = {{-1, -1, 1}, {1, -1, 1},  {1, -1, -1}, {-1, -1, -1},
                                           {-1, 1, -1}, {1, 1, -1}, {1, 1, 1},   {-1, 1, 1}};
    static const std::vector<Signs> xy = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    static const std::vector<Signs> xz = {{-1, 0, 1}, {1, 0, 1}, {1, 0, -1}, {-1, 0, -1}};
    static const std::vector<Signs> yz = {{0, -1, 1}, {0, -1, -1}, {0, 1, -1}, {0, 1, 1}};
    static const std::vector<Signs> xOnly = {{-1, 0, 0}, {1, 0, 0}};
    static const std::vector<Signs> yOnly = {{0, -1, 0}, {0, 1, 0}};
    static const std::vector<Signs> zOnly = {{0, 0, 1}, {0, 0, -1}};
    static const std::vector<Signs> none;
    // The cases with more axes come first, since a later test such as x alone would also match a
    // box that splits along several.
    if (x && y && z) return xyz;
    if (x && y) return xy;
    if (x && z) return xz;
    if (y && z) return yz;
    if (x) return xOnly;
    if (y) return yOnly;
    if (z) return zOnly;
    return none;
}

}  // namespace

OctreeNode::OctreeNode(const glm::vec3& centre, const glm::vec3& size, int depth, float minHalfSize)
    : centre_(centre), halfSize_(size / 2.0f) {
    if (depth <= 0) {
        return;
    }
    // With a minimum of 2, a box of 16 x 8 x 4 has half sizes 8, 4 and 2, so x and y split but z
    // does not. It gets four children of 8 x 4 x 4, centred 4 and 2 units away in x and y.
    const bool splitX = halfSize_.x > minHalfSize;
    const bool splitY = halfSize_.y > minHalfSize;
    const bool splitZ = halfSize_.z > minHalfSize;
    const glm::vec3 childSize(splitX ? halfSize_.x : size.x, splitY ? halfSize_.y : size.y,
                              splitZ ? halfSize_.z : size.z);
    const glm::vec3 quarter = halfSize_ / 2.0f;
    for (const Signs& s : childSigns(splitX, splitY, splitZ)) {
        const glm::vec3 childCentre = centre_ + glm::vec3(s.x * quarter.x, s.y * quarter.y, s.z * quarter.z);
        children_.push_back(std::make_unique<OctreeNode>(childCentre, childSize, depth - 1, minHalfSize));
    }
}

// The drawable's x and y are its lower corner, so both ends are tested on each of these axes.
// Touching a face counts as fitting.
bool OctreeNode::fits(const Drawable3D& drawable) const {
    const float x = drawable.x();
    const float y = drawable.y();
    return std::fabs(drawable.z() - centre_.z) <= halfSize_.z && std::fabs(x - centre_.x) <= halfSize_.x &&
           std::fabs(x + drawable.width() - centre_.x) <= halfSize_.x && std::fabs(y - centre_.y) <= halfSize_.y &&
           std::fabs(y + drawable.height() - centre_.y) <= halfSize_.y;
}

OctreeNode* OctreeNode::place(Drawable3D* drawable) {
    if (!fits(*drawable)) {
        return nullptr;
    }
    // Children are tried before this node keeps the drawable; on a face shared by two children,
    // the first in child order takes it.
    for (const auto& child : children_) {
        if (OctreeNode* node = child->place(drawable)) {
            return node;
        }
    }
    drawables_.insert(drawable);
    return this;
}

void OctreeNode::collectVisible(std::vector<OctreeNode*>& nodes, const Frustum& frustum) {
    if (!frustum.boxVisible(*this)) {
        return;
    }
    nodes.push_back(this);
    for (const auto& child : children_) {
        child->collectVisible(nodes, frustum);
    }
}

void OctreeNode::appendDrawables(std::vector<Drawable3D*>& target) const {
    target.insert(target.end(), drawables_.begin(), drawables_.end());
}

glm::vec3 OctreeNode::positiveVertex(const glm::vec3& normal) const {
    glm::vec3 vertex = minCorner();
    // Starting from the lowest corner, each axis with a positive normal component moves to the
    // opposite face. For a zero component either face gives the same distance.
    if (normal.x > 0.0f) vertex.x += 2.0f * halfSize_.x;
    if (normal.y > 0.0f) vertex.y += 2.0f * halfSize_.y;
    if (normal.z > 0.0f) vertex.z += 2.0f * halfSize_.z;
    return vertex;
}

}  // namespace Kestrum
