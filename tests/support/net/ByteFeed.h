#pragma once
// Reads a fuzzer's input as a script of small records; past the end every
// read gives zeros and empty spans, so any input is a valid script.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace TestSupport {

class ByteFeed {
public:
    ByteFeed(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool empty() const { return at_ >= size_; }
    uint8_t next() { return empty() ? 0 : data_[at_++]; }
    std::vector<uint8_t> take(size_t n) {
        const size_t count = std::min(n, size_ - std::min(at_, size_));
        std::vector<uint8_t> bytes(data_ + at_, data_ + at_ + count);
        at_ += count;
        return bytes;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace TestSupport
