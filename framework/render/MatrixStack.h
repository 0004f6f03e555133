#pragma once
// The fixed stack of at most five matrices through which every drawable is
// drawn. Allocated once; pushes and pops only copy.

#include <array>
#include <cstdint>

#include <glm/mat4x4.hpp>

namespace Kestrum {

class MatrixStack {
public:
    static constexpr uint32_t Capacity = 5;

    // Multiplies m onto the current matrix and pushes the product; a full
    // stack ignores the push.
    void pushMultiply(const glm::mat4& m);
    void pop();
    void reset();
    const glm::mat4& current() const { return current_; }
    uint32_t count() const { return count_; }

private:
    uint32_t count_ = 0;
    glm::mat4 current_{1.0f};
    std::array<glm::mat4, Capacity> items_{};
    glm::mat4 base_{1.0f};
};

}  // namespace Kestrum
