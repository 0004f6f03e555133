#include "physics/CollisionGrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace Kestrum {

namespace {

// A box at most this many cells wide (or high) enters no list; a query
// rectangle at most QueryMinCells wide (or high) finds nothing.
constexpr float BoxMinCells = 1e-5f;
constexpr float QueryMinCells = 1e-6f;
// Boxes are binned this many cells wider on each side, so that rounding in
// the cell arithmetic (an edge on a cell boundary, the segment test's float
// error) can never hide a box from a query that meets it. Over-binning only
// adds candidates; the exact test decides.
constexpr float BinningSlack = 1e-3f;
constexpr float SegmentSlack = 1e-6f;
constexpr uint32_t BitsPerWord = 64;
constexpr uint64_t TopBit = uint64_t{1} << (BitsPerWord - 1);

float validCellSize(float cellSize) {
    if (!(cellSize > 0.0f) || !std::isfinite(cellSize)) {
        throw std::invalid_argument("collision grid: cell size must be above 0");
    }
    return cellSize;
}

uint32_t cellCount(float extent, float cellSize) {
    // Truncated in single precision: 39.0625 / 0.2 gives 195 cells.
    const float cells = extent / cellSize;
    if (!(cells >= 0.0f) || !(cells < static_cast<float>(CollisionGrid::MaxCells + 1))) {
        throw std::invalid_argument("collision grid: extent must be 0 to MaxCells cells");
    }
    return static_cast<uint32_t>(cells);
}

// The cell that an extent ending at cell coordinate x (0 < x <= MaxCells)
// ends in: the one below x when x falls on a boundary. That is the floor of
// the float just below x (truncation is the floor for positive values),
// which avoids a float-int-float round trip.
int32_t lastCellBefore(float x) {
    uint32_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    --bits;
    float below = 0.0f;
    std::memcpy(&below, &bits, sizeof below);
    return static_cast<int32_t>(below);
}

uint64_t bitOf(uint32_t slot) {
    return uint64_t{1} << (slot % BitsPerWord);
}

}  // namespace

CollisionBox CollisionGrid::sentinel_{CollisionBox::Sentinel{}};

CollisionGrid::CollisionGrid(bool deferred, float cellSize, int32_t capacity, float width, float height)
    : deferred_(deferred),
      cellSize_(validCellSize(cellSize)),
      cellsPerUnit_(1.0f / cellSize_),
      columns_(cellCount(width, cellSize_)),
      rows_(cellCount(height, cellSize_)),
      columnWords_(columns_) {
    const size_t expected = static_cast<size_t>(std::max(capacity, 0));
    boxes_.reserve(expected);
    registrations_.reserve(expected);
    resizeSets(std::max<uint32_t>(1, static_cast<uint32_t>((expected + BitsPerWord - 1) / BitsPerWord)));
}

// Cells of an open extent, clamped to the grid, given in cells: boxes are
// binned with their slack, query rectangles meet exactly the cells their
// open extent meets. Extents at most minCells long take no cell.
CollisionGrid::Span CollisionGrid::extentSpan(float start, float extent, float perUnit, uint32_t count,
                                              float minCells, float slack) {
    Span span;
    const float low = start * perUnit;
    const float high = (start + extent) * perUnit;
    const float n = static_cast<float>(count);
    // Also refuses NaN: every comparison with it is false.
    if (!(extent * perUnit > minCells) || !(high > 0.0f) || !(low < n)) {
        return span;
    }
    span.first = static_cast<int32_t>(std::max(low - slack, 0.0f));
    span.last = lastCellBefore(std::min(high + slack, n));
    return span;
}

CollisionGrid::Span CollisionGrid::boxSpan(float start, float extent, uint32_t count) const {
    return extentSpan(start, extent, cellsPerUnit_, count, BoxMinCells, BinningSlack);
}

CollisionGrid::Span CollisionGrid::rectangleSpan(float start, float extent, uint32_t count) const {
    return extentSpan(start, extent, cellsPerUnit_, count, QueryMinCells, 0.0f);
}

// Cells of a segment's closed extent: one even for a segment without extent,
// and the next cell too when it ends on a boundary, since touching counts.
CollisionGrid::Span CollisionGrid::segmentSpan(float low, float high, float perUnit, uint32_t count) {
    Span span;
    const float l = low * perUnit;
    const float h = high * perUnit;
    const float n = static_cast<float>(count);
    if (!(h >= 0.0f) || !(l < n)) {
        return span;
    }
    span.first = static_cast<int32_t>(std::max(l, 0.0f));
    span.last = static_cast<int32_t>(std::min(h, n - 1.0f));
    return span;
}

size_t CollisionGrid::lowerBound(uint32_t id, const CollisionBox* box) const {
    size_t low = 0;
    size_t high = boxes_.size();
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        const uint32_t midId = registrations_[mid].id;
        const bool before = midId != id ? midId < id : std::less<const CollisionBox*>()(boxes_[mid], box);
        if (before) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return low;
}

size_t CollisionGrid::find(const CollisionBox* box) const {
    const size_t at = lowerBound(box->id, box);
    return at < boxes_.size() && boxes_[at] == box ? at : boxes_.size();
}

bool CollisionGrid::contains(const CollisionBox* box) const {
    return box && find(box) != boxes_.size();
}

// Re-lays the sets for a new number of words per list, keeping their bits.
void CollisionGrid::resizeSets(uint32_t words) {
    const auto relay = [&](std::vector<uint64_t>& sets, uint32_t count) {
        std::vector<uint64_t> wider(static_cast<size_t>(count) * words, 0);
        const uint32_t kept = std::min(words, words_);
        for (size_t list = 0; list < count && !sets.empty(); ++list) {
            std::copy_n(sets.begin() + static_cast<std::ptrdiff_t>(list * words_), kept,
                        wider.begin() + static_cast<std::ptrdiff_t>(list * words));
        }
        sets.swap(wider);
    };
    relay(columnSets_, columns_);
    relay(rowSets_, rows_);
    words_ = words;
    slots_.resize(static_cast<size_t>(words_) * BitsPerWord);
    results_.resize(slots_.size() + 1);
}

uint32_t CollisionGrid::allocateSlot() {
    if (!freeSlots_.empty()) {
        const uint32_t slot = freeSlots_.back();
        freeSlots_.pop_back();
        return slot;
    }
    if (slotCount_ == words_ * BitsPerWord) {
        resizeSets(words_ * 2);
    }
    return slotCount_++;
}

void CollisionGrid::bin(uint32_t slot, Span columns, Span rows) {
    Slot& s = slots_[slot];
    s.columns = columns;
    s.rows = rows;
    const uint32_t word = slot / BitsPerWord;
    const uint64_t bit = bitOf(slot);
    for (int32_t c = columns.first; c <= columns.last; ++c) {
        const size_t list = static_cast<size_t>(c);
        columnSets_[list * words_ + word] |= bit;
        columnWords_[list].low = std::min(columnWords_[list].low, word);
        columnWords_[list].high = std::max(columnWords_[list].high, word);
    }
    for (int32_t r = rows.first; r <= rows.last; ++r) {
        rowSets_[static_cast<size_t>(r) * words_ + word] |= bit;
    }
}

void CollisionGrid::unbin(uint32_t slot) {
    Slot& s = slots_[slot];
    const size_t word = slot / BitsPerWord;
    const uint64_t bit = bitOf(slot);
    for (int32_t c = s.columns.first; c <= s.columns.last; ++c) {
        columnSets_[static_cast<size_t>(c) * words_ + word] &= ~bit;
    }
    for (int32_t r = s.rows.first; r <= s.rows.last; ++r) {
        rowSets_[static_cast<size_t>(r) * words_ + word] &= ~bit;
    }
    s = Slot();
    freeSlots_.push_back(slot);
}

void CollisionGrid::add(CollisionBox* box) {
    if (!box) {
        return;
    }
    const size_t at = lowerBound(box->id, box);
    if (at < boxes_.size() && boxes_[at] == box) {
        return;
    }
    uint32_t slot = NoSlot;
    if (!deferred_) {
        const Span columns = boxSpan(box->x, box->width, columns_);
        const Span rows = boxSpan(box->y, box->height, rows_);
        // A box in no column or in no row can never be found: list it nowhere.
        if (!columns.empty() && !rows.empty()) {
            slot = allocateSlot();
            slots_[slot].box = box;
            bin(slot, columns, rows);
        }
    }
    boxes_.insert(boxes_.begin() + static_cast<std::ptrdiff_t>(at), box);
    registrations_.insert(registrations_.begin() + static_cast<std::ptrdiff_t>(at), Registration{box->id, slot});
}

void CollisionGrid::remove(CollisionBox* box) {
    if (!box) {
        return;
    }
    const size_t at = find(box);
    if (at == boxes_.size()) {
        return;
    }
    // Out of the lists at once, deferred or not: the owner may free the box
    // before the next rebuild.
    if (registrations_[at].slot != NoSlot) {
        unbin(registrations_[at].slot);
    }
    boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(at));
    registrations_.erase(registrations_.begin() + static_cast<std::ptrdiff_t>(at));
}

void CollisionGrid::rebuild() {
    const size_t count = boxes_.size();
    binned_.resize(count);
    startsPerColumn_.assign(static_cast<size_t>(columns_) + 1, 0);
    uint32_t listed = 0;
    for (size_t i = 0; i < count; ++i) {
        CollisionBox& box = *boxes_[i];
        Slot& b = binned_[i];
        b.box = &box;
        b.columns = boxSpan(box.x, box.width, columns_);
        b.rows = boxSpan(box.y, box.height, rows_);
        registrations_[i].slot = NoSlot;
        if (!b.columns.empty() && !b.rows.empty()) {
            ++startsPerColumn_[static_cast<size_t>(b.columns.first) + 1];
            ++listed;
        }
    }
    // Slots by first column (a counting sort), so neighbours share words.
    for (size_t c = 1; c < startsPerColumn_.size(); ++c) {
        startsPerColumn_[c] += startsPerColumn_[c - 1];
    }
    const uint32_t needed = (listed + BitsPerWord - 1) / BitsPerWord;
    if (needed > words_) {
        resizeSets(std::max(needed, words_ * 2));
    }
    std::fill(columnSets_.begin(), columnSets_.end(), 0);
    std::fill(rowSets_.begin(), rowSets_.end(), 0);
    std::fill(columnWords_.begin(), columnWords_.end(), Words());
    freeSlots_.clear();
    // Slots below listed are all written next; those above go back to the
    // sentinel.
    std::fill(slots_.begin() + listed, slots_.begin() + std::max(listed, slotCount_), Slot());
    slotCount_ = listed;
    for (size_t i = 0; i < count; ++i) {
        const Slot& b = binned_[i];
        if (b.columns.empty() || b.rows.empty()) {
            continue;
        }
        const uint32_t slot = startsPerColumn_[static_cast<size_t>(b.columns.first)]++;
        slots_[slot].box = b.box;
        registrations_[i].slot = slot;
        bin(slot, b.columns, b.rows);
    }
}

// A box is a candidate when it stands in one of the query's columns and in
// one of its rows; the exact test then decides. Only the words that the
// columns may hold are looked at (slots go by column, so a few columns hold
// bits in few words; rows span every column and so every word).
template <typename Accept>
CollisionGrid::Hits CollisionGrid::collect(Span columns, Span rows, Accept accept) {
    CollisionBox** const first = results_.data();
    if (columns.empty() || rows.empty()) {
        return Hits(first, first);
    }
    // Locals: the compiler cannot tell that the result stores leave the
    // members alone.
    const size_t words = words_;
    const size_t c0 = static_cast<size_t>(columns.first);
    const size_t c1 = static_cast<size_t>(columns.last);
    const size_t r0 = static_cast<size_t>(rows.first);
    const size_t r1 = static_cast<size_t>(rows.last);
    const uint64_t* columnSets = columnSets_.data();
    const uint64_t* rowSets = rowSets_.data();
    const Words* columnWords = columnWords_.data();
    const Slot* slots = slots_.data();
    CollisionBox** out = first;
    // Appends without a branch on the (unpredictable) exact test.
    const auto take = [&](size_t w, uint64_t bits) {
        // The first candidate without a branch either: an empty word tests
        // its last slot (the sentinel or a real box) and drops the answer.
        const size_t base = w * BitsPerWord;
        CollisionBox* box = slots[base + static_cast<size_t>(__builtin_ctzll(bits | TopBit))].box;
        *out = box;
        out += static_cast<int>(bits != 0) & static_cast<int>(accept(*box));
        bits &= bits - 1;
        while (bits != 0) {
            box = slots[base + static_cast<size_t>(__builtin_ctzll(bits))].box;
            bits &= bits - 1;
            *out = box;
            out += accept(*box);
        }
    };
    if (c1 - c0 <= 2 && r1 - r0 <= 2) {
        // Shots and bodies mostly meet up to three lists per axis; naming the
        // first or the last again keeps the loops (and their mispredictions)
        // out.
        const size_t cm = std::min(c0 + 1, c1);
        const size_t rm = std::min(r0 + 1, r1);
        const uint32_t low = std::min({columnWords[c0].low, columnWords[cm].low, columnWords[c1].low});
        const uint32_t high = std::max({columnWords[c0].high, columnWords[cm].high, columnWords[c1].high});
        for (size_t w = low; w <= high; ++w) {
            take(w, (columnSets[c0 * words + w] | columnSets[cm * words + w] | columnSets[c1 * words + w]) &
                        (rowSets[r0 * words + w] | rowSets[rm * words + w] | rowSets[r1 * words + w]));
        }
    } else {
        uint32_t low = UINT32_MAX;
        uint32_t high = 0;
        for (size_t c = c0; c <= c1; ++c) {
            low = std::min(low, columnWords[c].low);
            high = std::max(high, columnWords[c].high);
        }
        for (size_t w = low; w <= high; ++w) {
            uint64_t inColumns = 0;
            for (size_t c = c0; c <= c1; ++c) {
                inColumns |= columnSets[c * words + w];
            }
            if (inColumns == 0) {
                continue;
            }
            uint64_t inRows = 0;
            for (size_t r = r0; r <= r1; ++r) {
                inRows |= rowSets[r * words + w];
            }
            take(w, inColumns & inRows);
        }
    }
    if (out - first > 1) {
        std::sort(first, out, [](const CollisionBox* a, const CollisionBox* b) {
            return a->id != b->id ? a->id < b->id : std::less<const CollisionBox*>()(a, b);
        });
    }
    return Hits(first, out);
}

CollisionGrid::Hits CollisionGrid::query(const CollisionBox& q) {
    const float right = q.x + q.width;
    const float top = q.y + q.height;
    return collect(rectangleSpan(q.x, q.width, columns_),
                   rectangleSpan(q.y, q.height, rows_), [&](const CollisionBox& c) {
                       return (c.z == q.z) & (c.x + c.width > q.x) & (right > c.x) & (c.y + c.height > q.y) &
                              (top > c.y);
                   });
}

CollisionGrid::Hits CollisionGrid::querySegment(glm::vec2 a, glm::vec2 b, float z) {
    const glm::vec2 mid = (a + b) * 0.5f;
    const glm::vec2 half = b - mid;
    const glm::vec2 halfAbs(std::fabs(half.x), std::fabs(half.y));
    return collect(segmentSpan(std::min(a.x, b.x), std::max(a.x, b.x), cellsPerUnit_, columns_),
                   segmentSpan(std::min(a.y, b.y), std::max(a.y, b.y), cellsPerUnit_, rows_),
                   [&](const CollisionBox& c) {
                       // The separating-axis test of a segment and a box: the
                       // box's two axes and the segment's normal.
                       const float hx = c.width * 0.5f;
                       const float hy = c.height * 0.5f;
                       const float vx = mid.x - (c.x + hx);
                       const float vy = mid.y - (c.y + hy);
                       return (c.z == z) & (std::fabs(vx) <= halfAbs.x + hx) & (std::fabs(vy) <= halfAbs.y + hy) &
                              (std::fabs(half.y * vx - vy * half.x) <=
                               hx * (halfAbs.y + SegmentSlack) + hy * (halfAbs.x + SegmentSlack));
                   });
}

bool CollisionGrid::holds(const std::vector<uint64_t>& sets, uint32_t count, uint32_t index,
                          const CollisionBox* box) const {
    if (index >= count) {
        return false;
    }
    for (uint32_t slot = 0; slot < slots_.size(); ++slot) {
        if (slots_[slot].box == box) {
            return (sets[static_cast<size_t>(index) * words_ + slot / BitsPerWord] & bitOf(slot)) != 0;
        }
    }
    return false;
}

bool CollisionGrid::columnHolds(uint32_t column, const CollisionBox* box) const {
    return holds(columnSets_, columns_, column, box);
}

bool CollisionGrid::rowHolds(uint32_t row, const CollisionBox* box) const {
    return holds(rowSets_, rows_, row, box);
}

}  // namespace Kestrum
