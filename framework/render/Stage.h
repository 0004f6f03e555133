#pragma once
// The render scene of one level: what the client draws while that level is
// current. World drawables live in a culling registry and are drawn first,
// far to near; screen drawables are drawn over them in z then id order. The
// stage only refers to drawables: their owners add and remove them.

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace Kestrum {

class Camera;
class Drawable2D;
class Drawable3D;
class DrawableRegistry;
class OctreeNode;

class Stage {
public:
    static constexpr float MinNodeHalfSize = 2.0f;

    Stage(float width, float height, float depth);
    virtual ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    virtual void hook() {}

    // A second add of the same drawable changes nothing.
    void add2D(Drawable2D* drawable);
    void remove2D(Drawable2D* drawable);
    void add3D(Drawable3D* drawable);
    void remove3D(Drawable3D* drawable);
    void queueMoved(Drawable3D* drawable, Stage* stage, OctreeNode* node);

    void setClearColour(float r, float g, float b, float a) { clearColour_ = {r, g, b, a}; }
    const std::array<float, 4>& clearColour() const { return clearColour_; }

    float width() const { return width_; }
    float height() const { return height_; }
    float depth() const { return depth_; }

    // Once per drawn frame, before render: re-places what moved, culls with
    // the application's camera and rebuilds the model matrices of what may
    // be drawn.
    void update();
    // The same with a given camera (none: the culling is kept as it was).
    void update(Camera* camera);
    void render(bool draw3D, bool draw2D);
    void draw3D();
    void draw2D();

    const std::vector<Drawable3D*>& visibleDrawables() const;
    // The 2D drawables as the next 2D pass draws them.
    const std::vector<Drawable2D*>& drawing2D() const { return drawing2D_; }
    const DrawableRegistry& registry() const { return *registry_; }

private:
    float width_;
    float height_;
    float depth_;
    std::array<float, 4> clearColour_{100.0f / 237.0f, 149.0f / 237.0f, 1.0f, 0.0f};
    std::unordered_set<Drawable2D*> drawables2D_;
    std::vector<Drawable2D*> drawing2D_;
    bool changed2D_ = false;
    std::unique_ptr<DrawableRegistry> registry_;
    // The camera's frustum build this stage last culled with: a stage that
    // becomes current under a camera that has not moved still culls once.
    uint64_t culledWithFrustum_ = 0;
    const Camera* culledWithCamera_ = nullptr;
};

}  // namespace Kestrum
