#pragma once
// The colours of a drawable's corners or points, (r, g, b, a) each, the first
// one first and all contiguous, white at the start. An index is taken as
// unsigned and everything past the last entry (negative ones included) means
// the last entry.

#include <cstdint>
#include <vector>

namespace Kestrum {

class ColourTable {
public:
    explicit ColourTable(uint32_t count);

    void set(int32_t index, float r, float g, float b, float a);
    void setAll(float r, float g, float b, float a);
    const float* at(int32_t index) const { return &values_[clamp(index) * 4]; }
    const float* data() const { return values_.data(); }
    uint32_t count() const { return count_; }

private:
    uint32_t clamp(int32_t index) const;

    uint32_t count_;
    std::vector<float> values_;
};

}  // namespace Kestrum
