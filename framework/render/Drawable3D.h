#pragma once
// A drawable of the 3D pass, measured in world units. It remembers, for every
// stage that holds it, the octree node it rests in there, and queues itself
// on those stages before it moves so they re-place it once per frame.

#include <functional>
#include <map>

#include "render/Drawable.h"

namespace Kestrum {

class OctreeNode;
class Stage;

class Drawable3D : public Drawable {
public:
    // Ordered by the stages' addresses; looked up with const pointers too.
    using StageNodes = std::map<Stage*, OctreeNode*, std::less<>>;

    Drawable3D(float width, float height, float x, float y, float z) : Drawable(width, height, x, y, z) {}

    void onMoved() override;

    // Null when the stage does not hold the drawable or it fits no node there.
    OctreeNode* octreeNode(const Stage* stage) const;
    void setOctreeNode(Stage* stage, OctreeNode* node);
    // Records the node only when the stage has no entry yet.
    void addOctreeNode(Stage* stage, OctreeNode* node);
    void removeOctreeNode(Stage* stage);
    bool isOnStage(const Stage* stage) const;
    const StageNodes& stageNodes() const { return stageNodes_; }

private:
    StageNodes stageNodes_;
};

}  // namespace Kestrum
