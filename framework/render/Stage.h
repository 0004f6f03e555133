#pragma once
// The render scene of one level: what the client draws while that level is
// current. The 3D pass is drawn first, the 2D pass over it.

#include <array>

namespace Kestrum {

class Stage {
public:
    Stage(float width, float height, float depth);
    virtual ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    virtual void hook() {}

    void setClearColour(float r, float g, float b, float a) { clearColour_ = {r, g, b, a}; }
    const std::array<float, 4>& clearColour() const { return clearColour_; }

    float width() const { return width_; }
    float height() const { return height_; }
    float depth() const { return depth_; }

    // Once per drawn frame, before render.
    void update();
    void render(bool draw3D, bool draw2D);
    void draw3D();
    void draw2D();

private:
    float width_;
    float height_;
    float depth_;
    std::array<float, 4> clearColour_{100.0f / 237.0f, 149.0f / 237.0f, 1.0f, 0.0f};
};

}  // namespace Kestrum
