#pragma once
// The overlap index of a level: which registered boxes on a depth plane meet
// a rectangle or a line segment. It is separable: one list per column and one
// per row instead of a 2D array of cells, kept as bit sets over the boxes. A
// query keeps the boxes that stand in both one of its columns and one of its
// rows, then tests exact overlap. Results come in ascending box id. The grid
// holds pointers only; callers own the boxes.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "physics/CollisionBox.h"

namespace Kestrum {

class CollisionGrid {
public:
    // The answer of a query, in ascending box id: a view of the grid's own
    // buffer, valid until the grid's next query of either kind.
    class Hits {
    public:
        CollisionBox* const* begin() const { return begin_; }
        CollisionBox* const* end() const { return end_; }
        size_t size() const { return static_cast<size_t>(end_ - begin_); }
        bool empty() const { return begin_ == end_; }
        CollisionBox* operator[](size_t i) const { return begin_[i]; }

    private:
        friend class CollisionGrid;
        Hits(CollisionBox* const* begin, CollisionBox* const* end) : begin_(begin), end_(end) {}
        CollisionBox* const* begin_;
        CollisionBox* const* end_;
    };

    // Covers x from 0 to columns × cellSize and y from 0 to rows × cellSize
    // (counts truncated from width and height). A deferred grid bins its
    // boxes only in rebuild(); an immediate one on every add and remove.
    // Throws std::invalid_argument for a cell size that is not above 0, or
    // extents that are negative, not finite or over MaxCells cells.
    CollisionGrid(bool deferred, float cellSize, int32_t capacity, float width, float height);
    CollisionGrid(const CollisionGrid&) = delete;
    CollisionGrid& operator=(const CollisionGrid&) = delete;

    static constexpr uint32_t MaxCells = 4096;

    // Registering twice, or removing a box that is not registered, does
    // nothing. An immediate grid bins at once; in a deferred grid an added box
    // is found after the next rebuild, and a removed one is never found again
    // (the box may be freed right after remove()).
    void add(CollisionBox* box);
    void remove(CollisionBox* box);

    // Bins every registered box at its present place (the deferred grids'
    // once-per-tick step); list storage is kept.
    void rebuild();

    // The registered boxes on q's plane whose rectangles overlap q's strictly
    // (touching edges do not count). q need not be registered; if it is, it
    // finds itself. No allocation once the grid has grown.
    Hits query(const CollisionBox& q);
    // The registered boxes on plane z that the segment from a to b crosses or
    // touches (separating-axis test).
    Hits querySegment(glm::vec2 a, glm::vec2 b, float z);

    // Every registered box, in ascending id; its size is the count.
    const std::vector<CollisionBox*>& boxes() const { return boxes_; }
    bool contains(const CollisionBox* box) const;

    bool isDeferred() const { return deferred_; }
    float cellSize() const { return cellSize_; }
    uint32_t columns() const { return columns_; }
    uint32_t rows() const { return rows_; }
    // Whether the box stands in the list of that column (or row); for tests.
    bool columnHolds(uint32_t column, const CollisionBox* box) const;
    bool rowHolds(uint32_t row, const CollisionBox* box) const;

private:
    // An inclusive range of column (or row) indices; empty when first > last.
    struct Span {
        int32_t first = 1;
        int32_t last = 0;
        bool empty() const { return first > last; }
    };
    // A binned box. Its index (the slot) is its bit in the column and row
    // sets; the spans it was binned with let removal find it even after it
    // moved. An unused slot holds the sentinel.
    struct Slot {
        CollisionBox* box = &sentinel_;
        Span columns;
        Span rows;
    };
    struct Registration {
        uint32_t id;
        uint32_t slot;
    };
    // The words of a column's set that may hold bits: [low, high], empty
    // when low > high. Kept on add and rebuild, and left wide on removal.
    struct Words {
        uint32_t low = UINT32_MAX;
        uint32_t high = 0;
    };
    static constexpr uint32_t NoSlot = UINT32_MAX;
    static CollisionBox sentinel_;

    // perUnit is 1 / cell size: cell coordinates are world × perUnit, the
    // same monotonic rounding for boxes and queries.
    static Span extentSpan(float start, float extent, float perUnit, uint32_t count, float minCells, float slack);
    static Span segmentSpan(float low, float high, float perUnit, uint32_t count);
    Span boxSpan(float start, float extent, uint32_t count) const;
    Span rectangleSpan(float start, float extent, uint32_t count) const;

    size_t lowerBound(uint32_t id, const CollisionBox* box) const;
    size_t find(const CollisionBox* box) const;
    uint32_t allocateSlot();
    void resizeSets(uint32_t words);
    void bin(uint32_t slot, Span columns, Span rows);
    void unbin(uint32_t slot);
    template <typename Accept>
    Hits collect(Span columns, Span rows, Accept accept);
    bool holds(const std::vector<uint64_t>& sets, uint32_t count, uint32_t index, const CollisionBox* box) const;

    const bool deferred_;
    const float cellSize_;
    const float cellsPerUnit_;
    const uint32_t columns_;
    const uint32_t rows_;
    // Registered boxes ordered by (id, address), with their slots alongside.
    std::vector<CollisionBox*> boxes_;
    std::vector<Registration> registrations_;
    // One per bit of a set (words_ × 64); the first slotCount_ have been
    // handed out, some of them since freed.
    std::vector<Slot> slots_;
    uint32_t slotCount_ = 0;
    std::vector<uint32_t> freeSlots_;
    // The lists as bit sets over slots: words_ 64-bit words per column (and
    // per row), column c at [c × words_, (c + 1) × words_). A rebuild hands
    // out slots in column order, so that a column's boxes share a word or
    // two and a query looks at few words.
    uint32_t words_ = 0;
    std::vector<uint64_t> columnSets_;
    std::vector<uint64_t> rowSets_;
    std::vector<Words> columnWords_;
    // Rebuild scratch: each registered box's spans, and the slot counts per
    // first column.
    std::vector<Slot> binned_;
    std::vector<uint32_t> startsPerColumn_;
    // Room for every slot and one more, so that a query appends without a
    // check.
    std::vector<CollisionBox*> results_;
};

}  // namespace Kestrum
