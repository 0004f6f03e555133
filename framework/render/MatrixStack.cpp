/*
 * Keeps running products so that each pop restores the matrix before the last stored push; popping
 * the last one returns to the identity base, and popping an empty stack does nothing.
 */
#include "render/MatrixStack.h"

namespace Kestrum {

void MatrixStack::pushMultiply(const glm::mat4& m) {
    if (count_ >= Capacity) {
        return;
    }
    items_[count_] = current_ * m;
    current_ = items_[count_];
    ++count_;
}

void MatrixStack::pop() {
    if (count_ > 1) {
        --count_;
        current_ = items_[count_ - 1];
    } else if (count_ == 1) {
        count_ = 0;
        current_ = base_;
    }
}

void MatrixStack::reset() {
    count_ = 0;
    current_ = base_;
}

}  // namespace Kestrum
