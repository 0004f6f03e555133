// The collision grid: the listed edge cases, the faults it must not have, and
// a randomized comparison with a brute-force overlap over every box.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "physics/CollisionBox.h"
#include "physics/CollisionGrid.h"

using Kestrum::CollisionBox;
using Kestrum::CollisionGrid;

namespace {

// Neither side is a whole number of cells: 39.0625 / 0.5 = 78.125 and 15.625 / 0.5 = 31.25. The
// strip beyond the last whole cell belongs to no column or row, and some cases below depend on
// that.
constexpr float LevelWidth = 39.0625f;
constexpr float LevelHeight = 15.625f;

// Plain numbers for the case tables: a box reaches from x to x + width and from y to y + height,
// on the plane z. Using this instead of CollisionBox means no ids are handed out while a table is
// built.
struct Rect {
    float x, y, z, width, height;
};

// Works for the list of registered boxes as well as for query results. The order is kept, so
// comparing the ids also checks the order of the answer.
template <typename Boxes>
std::vector<uint32_t> idsOf(const Boxes& boxes) {
    std::vector<uint32_t> ids;
    for (const CollisionBox* box : boxes) {
        ids.push_back(box->id);
    }
    return ids;
}

}  // namespace

TEST(CollisionGrid, CountsFollowTheLevelExtent) {
    struct Case {
        bool deferred;
        float cell;
        uint32_t columns, rows;
    } cases[] = {{false, 0.5f, 78, 31}, {true, 0.5f, 78, 31}, {true, 0.2f, 195, 78}};
    for (const auto& c : cases) {
        CollisionGrid grid(c.deferred, c.cell, 32, LevelWidth, LevelHeight);
        EXPECT_EQ(grid.columns(), c.columns) << c.cell;
        EXPECT_EQ(grid.rows(), c.rows) << c.cell;
        EXPECT_EQ(grid.isDeferred(), c.deferred);
    }
}

TEST(CollisionGrid, RefusesACellSizeNotAboveZeroAndBadExtents) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        // NaN fails every ordered comparison, so a test for "zero or less" would let it through,
        // while infinity passes a test for "above zero". The last row is valid number by number,
        // but 1e6 / 1e-6 is about 1e12 columns, more than a 32-bit count can hold.
        float cell, width, height;
    } cases[] = {{0.0f, 10, 10},  {-0.5f, 10, 10},  {nan, 10, 10},  {inf, 10, 10},     {-0.0f, 10, 10},
                 {0.5f, -1, 10},  {0.5f, 10, nan},  {0.5f, inf, 10}, {1e-6f, 1e6f, 10}};
    for (const auto& c : cases) {
        EXPECT_THROW(CollisionGrid(false, c.cell, 10, c.width, c.height), std::invalid_argument)
            << c.cell << " " << c.width << " " << c.height;
    }
    // An extent of zero is allowed, in contrast to a cell size of zero.
    EXPECT_NO_THROW(CollisionGrid(false, 0.5f, 10, 0.0f, 0.0f));
}

// Query and segment cases on the level's extent. Boxes are given in id order;
// the expected answer names them by index.
TEST(CollisionGrid, EdgeCases) {
    struct Segment {
        glm::vec2 a, b;
        float z;
    };
    // A case sets either query or segment: the loop below reads segment without a check when query
    // is empty. The entries of expected are indices into boxes, because the ids are known only
    // once the boxes exist.
    struct Case {
        std::string name;
        bool deferred;
        float cell;
        std::vector<Rect> boxes;
        bool rebuild;
        std::optional<Rect> query;
        std::optional<Segment> segment;
        std::vector<size_t> expected;
    };
    // Some numbers behind the rows, at cell 0.5: x 39.0 is cell 78, one past the last column 77,
    // while 38.9 is 77.8 and still inside. A width of 4e-6 is 8e-6 cells, under the limit of 1e-5
    // for listing; a query 4e-7 wide is 8e-7 cells, under its own limit of 1e-6. The segment
    // passing the corner has y = 1.9 at x = 1, above the box's corner at (1, 1.5).
    const std::vector<Case> cases = {
        {"box over three columns and two rows is returned once", false, 0.5f, {{0.1f, 0.1f, -1, 1.2f, 0.6f}}, false,
         Rect{0, 0, -1, 2, 2}, {}, {0}},
        {"planes -1 and -0.5 are kept apart", false, 0.5f,
         {{1, 1, -1, 0.5f, 0.5f}, {1, 1, -0.5f, 0.5f, 0.5f}}, false, Rect{1.1f, 1.1f, -1, 0.2f, 0.2f}, {}, {0}},
        {"a shared vertical edge is no overlap", false, 0.5f, {{1, 1, -1, 0.5f, 0.5f}}, false,
         Rect{1.5f, 1, -1, 0.5f, 0.5f}, {}, {}},
        {"a shared horizontal edge is no overlap", false, 0.5f, {{1, 1, -1, 0.5f, 0.5f}}, false,
         Rect{1, 0.5f, -1, 0.5f, 0.5f}, {}, {}},
        {"a deferred grid does not find a box before the rebuild", true, 0.5f, {{1, 1, -1, 0.5f, 0.5f}}, false,
         Rect{1, 1, -1, 0.5f, 0.5f}, {}, {}},
        {"a deferred grid finds it after the rebuild", true, 0.5f, {{1, 1, -1, 0.5f, 0.5f}}, true,
         Rect{1, 1, -1, 0.5f, 0.5f}, {}, {0}},
        {"a zero-length segment finds the box it lies in", false, 0.5f, {{1, 1, -1, 0.5f, 0.5f}}, false, {},
         Segment{{1.25f, 1.25f}, {1.25f, 1.25f}, -1}, {0}},
        {"a vertical segment visits its one column", false, 0.5f,
         {{1, 1, -1, 0.5f, 0.5f}, {1.6f, 1, -1, 0.5f, 0.5f}}, false, {}, Segment{{1.25f, 6}, {1.25f, 0}, -1}, {0}},
        {"a segment crossing a box diagonally", false, 0.5f, {{1, 1, -1, 0.5f, 0.5f}}, false, {},
         Segment{{0.5f, 0.5f}, {2, 2}, -1}, {0}},
        {"a segment whose bounds overlap the box but which passes its corner", false, 0.5f,
         {{1, 1, -1, 0.5f, 0.5f}}, false, {}, Segment{{0.5f, 1.4f}, {1.4f, 2.3f}, -1}, {}},
        {"a segment on another plane", false, 0.5f, {{1, 1, -1, 0.5f, 0.5f}}, false, {},
         Segment{{0.5f, 0.5f}, {2, 2}, -0.5f}, {}},
        {"a segment ending on the box's edge touches it", false, 0.5f, {{0.5f, 1, -1, 0.5f, 0.5f}}, false, {},
         Segment{{1, 0}, {1, 5}, -1}, {0}},
        {"a box at x 39.0 lies beyond the 78 columns", true, 0.5f, {{39.0f, 1, -1, 0.5f, 0.5f}}, true,
         Rect{38.5f, 0.5f, -1, 2, 2}, {}, {}},
        {"a box at x 38.9 reaches into the last column", true, 0.5f, {{38.9f, 1, -1, 0.5f, 0.5f}}, true,
         Rect{38.5f, 0.5f, -1, 2, 2}, {}, {0}},
        // Mended: the walk floors with sign and clamps to the grid.
        {"a box starting a cell left of 0 is found where it reaches in", false, 0.5f,
         {{-0.6f, 1, -1, 1.0f, 0.5f}}, false, Rect{0.1f, 1, -1, 0.2f, 0.2f}, {}, {0}},
        {"a box starting below 0 is found where it reaches in", false, 0.5f, {{1, -2, -1, 0.5f, 2.2f}}, false,
         Rect{1, 0.1f, -1, 0.2f, 0.2f}, {}, {0}},
        {"a box starting just left of 0 is not found far to the right", false, 0.5f,
         {{-0.1f, 1, -1, 0.3f, 0.5f}}, false, Rect{10, 1, -1, 20, 0.5f}, {}, {}},
        {"a box ending at 0 is never found", false, 0.5f, {{-0.5f, 1, -1, 0.5f, 0.5f}}, false,
         Rect{-1, 0, -1, 2, 2}, {}, {}},
        {"a query box reaching in from the left finds boxes inside", false, 0.5f, {{0.1f, 1, -1, 0.5f, 0.5f}},
         false, Rect{-3, 1, -1, 3.2f, 0.5f}, {}, {0}},
        {"a box too narrow to list is never found", false, 0.5f, {{1, 1, -1, 4e-6f, 0.5f}}, false,
         Rect{0.5f, 0.5f, -1, 2, 2}, {}, {}},
        {"a query too narrow finds nothing", false, 0.5f, {{1, 1, -1, 0.5f, 0.5f}}, false,
         Rect{1.2f, 1.2f, -1, 4e-7f, 0.1f}, {}, {}},
    };
    for (const auto& c : cases) {
        CollisionGrid grid(c.deferred, c.cell, 32, LevelWidth, LevelHeight);
        // The grid is given raw pointers, so each box has its own allocation: when this vector
        // grows, the unique_ptrs move but the boxes stay where they are.
        std::vector<std::unique_ptr<CollisionBox>> boxes;
        for (const Rect& r : c.boxes) {
            boxes.push_back(std::make_unique<CollisionBox>(r.x, r.y, r.z, r.width, r.height));
            grid.add(boxes.back().get());
        }
        // Left out on purpose in one deferred case, which checks that a box added since the last
        // rebuild is not found yet.
        if (c.rebuild) {
            grid.rebuild();
        }
        std::vector<uint32_t> expected;
        for (size_t i : c.expected) {
            expected.push_back(boxes[i]->id);
        }
        if (c.query) {
            const CollisionBox q(c.query->x, c.query->y, c.query->z, c.query->width, c.query->height);
            EXPECT_EQ(idsOf(grid.query(q)), expected) << c.name;
        } else {
            EXPECT_EQ(idsOf(grid.querySegment(c.segment->a, c.segment->b, c.segment->z)), expected) << c.name;
        }
    }
}

TEST(CollisionGrid, ABoxStandsInTheListsOfTheCellsItCovers) {
    struct Case {
        Rect box;
        // The cells a box covers, clamped to the grid. The first box spans 0.2 to 2.6 cells in x
        // and 0.2 to 1.4 in y: columns 0 to 2, rows 0 and 1. The fourth ends exactly at x 0 and
        // reaches no column, so it is kept out of the row lists too, although its y lies inside.
        std::vector<uint32_t> columns, rows;
    } cases[] = {
        {{0.1f, 0.1f, -1, 1.2f, 0.6f}, {0, 1, 2}, {0, 1}},
        // Mended: not in every list to the end, only where it lies.
        {{-0.1f, 1.1f, -1, 0.3f, 0.2f}, {0}, {2}},
        {{-0.6f, -0.6f, -1, 1.0f, 1.0f}, {0}, {0}},
        {{-0.5f, 1.1f, -1, 0.5f, 0.2f}, {}, {}},
        {{38.9f, 15.4f, -1, 2.0f, 2.0f}, {77}, {30}},
    };
    for (const auto& c : cases) {
        CollisionGrid grid(false, 0.5f, 10, LevelWidth, LevelHeight);
        CollisionBox box(c.box.x, c.box.y, c.box.z, c.box.width, c.box.height);
        grid.add(&box);
        std::vector<uint32_t> columns, rows;
        // Every list is asked, not just the expected ones, so an entry left in a wrong column or
        // row shows up as well.
        for (uint32_t i = 0; i < grid.columns(); ++i) {
            if (grid.columnHolds(i, &box)) {
                columns.push_back(i);
            }
        }
        for (uint32_t i = 0; i < grid.rows(); ++i) {
            if (grid.rowHolds(i, &box)) {
                rows.push_back(i);
            }
        }
        EXPECT_EQ(columns, c.columns) << c.box.x;
        EXPECT_EQ(rows, c.rows) << c.box.y;
    }
}

TEST(CollisionGrid, RemovalLeavesNoListEntryEvenForABoxThatMoved) {
    for (const bool deferred : {false, true}) {
        CollisionGrid grid(deferred, 0.5f, 10, LevelWidth, LevelHeight);
        CollisionBox box(0.1f, 0.1f, -1, 1.2f, 0.6f);
        grid.add(&box);
        // Puts the box into the lists of the deferred grid, so that there is something to clear.
        // Without it that half of the test would pass on empty lists.
        grid.rebuild();
        // The box was listed in columns 0 to 2, and its new x would put it in column 40. Removal
        // therefore cannot work out the cells from the box's present position; it has to find the
        // ones it was listed in.
        box.x = 20;
        grid.remove(&box);
        EXPECT_TRUE(grid.boxes().empty());
        EXPECT_FALSE(grid.contains(&box));
        for (uint32_t i = 0; i < grid.columns(); ++i) {
            EXPECT_FALSE(grid.columnHolds(i, &box)) << i;
        }
        for (uint32_t i = 0; i < grid.rows(); ++i) {
            EXPECT_FALSE(grid.rowHolds(i, &box)) << i;
        }
        // Covers the whole level on the box's plane, so the box would turn up here if any list
        // still led to it.
        const CollisionBox everything(0, 0, -1, LevelWidth, LevelHeight);
        EXPECT_TRUE(grid.query(everything).empty());
    }
}

TEST(CollisionGrid, AddingTwiceAndRemovingAnUnknownBoxChangeNothing) {
    for (const bool deferred : {false, true}) {
        CollisionGrid grid(deferred, 0.5f, 10, LevelWidth, LevelHeight);
        CollisionBox kept(1, 1, -1, 0.5f, 0.5f);
        // Same place and size as the box that is kept, so a removal that compared geometry instead
        // of identity would take out the wrong one.
        CollisionBox stranger(1, 1, -1, 0.5f, 0.5f);
        grid.add(&kept);
        grid.add(&kept);
        grid.remove(&stranger);
        grid.remove(nullptr);
        grid.rebuild();
        EXPECT_EQ(grid.boxes().size(), 1u);
        // The box serves as its own query and overlaps itself. Its id must appear once, although
        // it was added twice.
        EXPECT_EQ(idsOf(grid.query(kept)), std::vector<uint32_t>{kept.id});
        grid.remove(&kept);
        grid.remove(&kept);
        EXPECT_TRUE(grid.boxes().empty());
    }
}

// The owner frees an enemy's box right after removing it, before the next
// rebuild; under AddressSanitizer any later read of it fails this test.
TEST(CollisionGrid, ABoxRemovedFromADeferredGridIsNeverReturnedOrReadAgain) {
    CollisionGrid grid(true, 0.5f, 32, LevelWidth, LevelHeight);
    // On the heap, unlike the survivor, so that it can be freed in the middle of the test.
    auto doomed = std::make_unique<CollisionBox>(1, 1, -1, 0.5f, 0.5f);
    CollisionBox survivor(1.2f, 1.2f, -1, 0.5f, 0.5f);
    grid.add(doomed.get());
    grid.add(&survivor);
    grid.rebuild();
    const CollisionBox q(1, 1, -1, 1, 1);
    // Proves that both boxes really are in the lists before one of them goes; otherwise the checks
    // after the removal would say little.
    EXPECT_EQ(grid.query(q).size(), 2u);

    grid.remove(doomed.get());
    doomed.reset();
    // No rebuild has run since the removal, so a deferred grid delays additions and moves but not
    // removals.
    EXPECT_EQ(idsOf(grid.query(q)), std::vector<uint32_t>{survivor.id});
    EXPECT_EQ(idsOf(grid.querySegment({0, 0}, {3, 3}, -1)), std::vector<uint32_t>{survivor.id});
    EXPECT_EQ(grid.boxes().size(), 1u);
    // The rebuild must work from the boxes still registered; a pointer left over from the removed
    // one would be read here.
    grid.rebuild();
    EXPECT_EQ(idsOf(grid.query(q)), std::vector<uint32_t>{survivor.id});
}

// A clock stamp shared by two queries in one millisecond made the second one
// skip what the first had taken; the counter gives every query its own.
TEST(CollisionGrid, BackToBackQueriesGiveTheSameAnswer) {
    CollisionGrid grid(true, 0.5f, 32, LevelWidth, LevelHeight);
    CollisionBox a(1, 1, -1, 0.5f, 0.5f);
    CollisionBox b(1, 2, -1, 0.5f, 0.5f);
    grid.add(&a);
    grid.add(&b);
    grid.rebuild();
    // Spans y from 1 to 2.2 and so overlaps both boxes: a ends at 1.5 and b begins at 2.
    const CollisionBox q(1, 1, -1, 0.4f, 1.2f);
    // The two kinds of query take turns on the same boxes, so whatever one leaves behind on a box
    // must not hide it from the next, of either kind.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(idsOf(grid.query(q)), (std::vector<uint32_t>{a.id, b.id}));
        EXPECT_EQ(idsOf(grid.querySegment({1.2f, 0}, {1.2f, 3}, -1)), (std::vector<uint32_t>{a.id, b.id}));
    }
}

// Ids ascend while addresses descend and the boxes are added in reverse: the
// answer still comes in id order, in both kinds of grid.
TEST(CollisionGrid, ResultsComeInAscendingIdWhateverTheAddressOrAddOrder) {
    // Sized once and never grown, so the addresses handed to the grid stay good. The optionals let
    // the boxes be constructed in any order inside the one block.
    std::vector<std::optional<CollisionBox>> storage(6);
    // Runs from 5 down to 0. The test comes before the decrement, so the unsigned index ends the
    // loop at zero without wrapping in the body.
    for (size_t i = storage.size(); i-- > 0;) {
        storage[i].emplace(1.0f + 0.05f * static_cast<float>(i), 1.0f + 0.3f * static_cast<float>(i % 3), -1.0f,
                           0.5f, 0.5f);
    }
    std::vector<uint32_t> ascending;
    // The last element was constructed first and has the lowest id, so reading the storage
    // backwards gives ascending ids.
    for (size_t i = storage.size(); i-- > 0;) {
        ascending.push_back(storage[i]->id);
    }
    for (const bool deferred : {false, true}) {
        CollisionGrid grid(deferred, 0.5f, 32, LevelWidth, LevelHeight);
        for (auto& box : storage) {
            // Added from index 0, the box with the highest id first. Neither the order of adding
            // nor the order of addresses would give the expected answer.
            grid.add(&*box);
        }
        grid.rebuild();
        EXPECT_EQ(idsOf(grid.boxes()), ascending);
        EXPECT_EQ(idsOf(grid.query(CollisionBox(0, 0, -1, 5, 5))), ascending);
        // Box i covers x from 1 + 0.05 i to 1.5 + 0.05 i, so x 1.3 lies in all six.
        EXPECT_EQ(idsOf(grid.querySegment({1.3f, 0.5f}, {1.3f, 3}, -1)), ascending);
    }
}

namespace {

// The brute-force answers: the grid's own rules restated over every box.
struct Oracle {
    float perUnit;  // cells per world unit
    uint32_t columns, rows;

    // The extent is open at both ends: a box from -0.5 to 0 does not reach in, and neither does
    // one that starts at cell 78 of 78.
    bool reachesIn(float low, float high, uint32_t count) const {
        return high * perUnit > 0 && low * perUnit < float(count);
    }
    // A box is listed when it is wide and high enough and reaches into the
    // grid on both axes.
    bool listed(const CollisionBox& b) const {
        // The limit is in cells, not world units, so the narrowest box that gets listed depends on
        // the cell size: 5e-6 wide at cell 0.5, 2e-6 at cell 0.2.
        return b.width * perUnit > 1e-5f && b.height * perUnit > 1e-5f && reachesIn(b.x, b.x + b.width, columns) &&
               reachesIn(b.y, b.y + b.height, rows);
    }
    // The same rule as for listing, but with a limit ten times lower: a query may be narrower than
    // any box that gets listed.
    bool queryInside(const CollisionBox& q) const {
        return q.width * perUnit > 1e-6f && q.height * perUnit > 1e-6f && reachesIn(q.x, q.x + q.width, columns) &&
               reachesIn(q.y, q.y + q.height, rows);
    }
    // Strict comparisons, so boxes that share only an edge do not overlap. The planes must be
    // exactly equal; -1 and -0.5 never meet.
    static bool overlaps(const CollisionBox& b, const CollisionBox& q) {
        return b.z == q.z && b.x + b.width > q.x && q.x + q.width > b.x && b.y + b.height > q.y &&
               q.y + q.height > b.y;
    }
    // A segment's extent is closed: one ending on the grid's edge still counts.
    bool segmentInside(glm::vec2 p, glm::vec2 r) const {
        // Compared with reachesIn, the lower side uses >= 0, so a segment lying exactly on x 0 or
        // y 0 is still inside. The upper side stays strict.
        return std::max(p.x, r.x) * perUnit >= 0 && std::min(p.x, r.x) * perUnit < float(columns) &&
               std::max(p.y, r.y) * perUnit >= 0 && std::min(p.y, r.y) * perUnit < float(rows);
    }
    // Separating axes: the segment misses the box if the two are apart along x, along y or across
    // the segment's direction. For the segment that passes the corner in EdgeCases, x and y both
    // overlap (0.3 and 0.6 against 0.7), but across the segment 0.405 exceeds 0.225, so it misses.
    static bool crosses(const CollisionBox& b, glm::vec2 p, glm::vec2 r, float z) {
        if (b.z != z) {
            return false;
        }
        // The segment as its midpoint and half its extent, which matches the half sizes hx and hy
        // of the box. A point gives d = 0 and needs no case of its own.
        const glm::vec2 m = (p + r) * 0.5f;
        const glm::vec2 d = r - m;
        const float hx = b.width * 0.5f;
        const float hy = b.height * 0.5f;
        const float vx = m.x - (b.x + hx);
        const float vy = m.y - (b.y + hy);
        // The comparisons are strict, so touching counts as crossing, unlike in overlaps. The 1e-6
        // keeps the third test from separating on rounding alone when d is close to zero along an
        // axis.
        return !(std::fabs(vx) > std::fabs(d.x) + hx || std::fabs(vy) > std::fabs(d.y) + hy ||
                 std::fabs(d.y * vx - vy * d.x) > hx * (std::fabs(d.y) + 1e-6f) + hy * (std::fabs(d.x) + 1e-6f));
    }
};

// The output of mt19937 for a seed is laid down by the C++ standard, while the results of the
// standard distributions are not. Turning the raw numbers into values here keeps the sequence
// independent of the standard library.
class Draws {
public:
    explicit Draws(uint32_t seed) : engine_(seed) {}
    float uniform(float low, float high) {
        // Dropping 8 of the 32 bits leaves 24, which a float holds exactly; 16777216 is 2 to the
        // 24th, so the factor lies from 0 up to just below 1.
        return low + (high - low) * static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);
    }
    // Half the values fall on a quarter-cell lattice, where edges meet cell
    // boundaries and each other exactly.
    float coordinate(float low, float high, float cell) {
        const float v = uniform(low, high);
        // At cell 0.5 the lattice step is 0.125: 1.3 / 0.125 = 10.4 rounds to 10 and gives 1.25.
        // Without such values, shared edges and exact cell borders would hardly come up in random
        // floats.
        return engine_() % 2 ? std::round(v / (cell * 0.25f)) * (cell * 0.25f) : v;
    }
    float size(float low, float high, float cell) {
        const float v = coordinate(low, high, cell);
        // Rounding to the lattice can turn a small size into 0. It then becomes a quarter of a
        // cell, so a size is above zero in any case.
        return v > 0 ? v : cell * 0.25f;
    }
    // About three in four land on -1, so most pairs share a plane and can meet, while the rest
    // test that planes are kept apart.
    float plane() { return engine_() % 4 ? -1.0f : -0.5f; }
    // n must not be zero, since it is a divisor.
    uint32_t below(uint32_t n) { return engine_() % n; }

private:
    std::mt19937 engine_;
};

}  // namespace

// Two rounds per grid: the boxes arrive, some leave (at once in an immediate
// grid, before the next rebuild in a deferred one: both must forget them at
// once), the queries run; then some come back (an immediate grid reuses
// their slots) and the boxes move before the rebuild.
TEST(CollisionGrid, MatchesBruteForceOnRandomBoxesAndQueries) {
    struct Shape {
        bool deferred;
        float cell;
    } shapes[] = {{false, 0.5f}, {true, 0.5f}, {true, 0.2f}};
    // One generator serves all three grids in turn. Adding or leaving out a single draw changes
    // everything drawn after it.
    Draws draws(20240611);
    for (const auto& shape : shapes) {
        SCOPED_TRACE(std::string(shape.deferred ? "deferred" : "immediate") + " cell " + std::to_string(shape.cell));
        CollisionGrid grid(shape.deferred, shape.cell, 32, LevelWidth, LevelHeight);
        // The counts are taken from the grid itself, so this test does not check them;
        // CountsFollowTheLevelExtent does.
        const Oracle oracle{1.0f / shape.cell, grid.columns(), grid.rows()};
        std::vector<std::unique_ptr<CollisionBox>> boxes;
        std::vector<bool> registered;
        // The range goes 2 units below the level and 1 unit beyond it, so some boxes lie outside,
        // some straddle the border and others lie well inside.
        const auto place = [&](CollisionBox& box) {
            box.x = draws.coordinate(-2, LevelWidth + 1, shape.cell);
            box.y = draws.coordinate(-2, LevelHeight + 1, shape.cell);
            box.z = draws.plane();
            box.width = draws.size(0.01f, 3.0f, shape.cell);
            box.height = draws.size(0.01f, 3.0f, shape.cell);
        };
        for (int i = 0; i < 1500; ++i) {
            // Constructed first and placed afterwards, so the ids follow the index in this vector.
            // The expected lists below are gathered in index order and therefore need no sorting.
            boxes.push_back(std::make_unique<CollisionBox>(0, 0, 0, 0, 0));
            place(*boxes.back());
            grid.add(boxes.back().get());
            registered.push_back(true);
        }
        for (int round = 0; round < 2; ++round) {
            // An immediate grid rebuilds only once, so the boxes that come
            // back in round 1 take freed slots.
            if (shape.deferred || round == 0) {
                grid.rebuild();
            }
            // The same index can come up more than once. Removing a box that is already out
            // changes nothing, so fewer than 300 may leave, and the flags keep the true count for
            // the check below.
            for (int i = 0; i < 300; ++i) {
                const uint32_t k = draws.below(static_cast<uint32_t>(boxes.size()));
                grid.remove(boxes[k].get());
                registered[k] = false;
            }
            ASSERT_EQ(grid.boxes().size(),
                      static_cast<size_t>(std::count(registered.begin(), registered.end(), true)));
            // Gathered after the removals and valid for the whole round, because no box moves or
            // returns until the queries are done.
            std::vector<const CollisionBox*> findable;
            for (size_t k = 0; k < boxes.size(); ++k) {
                if (registered[k] && oracle.listed(*boxes[k])) {
                    findable.push_back(boxes[k].get());
                }
            }

            int nonEmpty = 0;
            for (int i = 0; i < 1200; ++i) {
                const CollisionBox q(draws.coordinate(-1, LevelWidth + 0.5f, shape.cell),
                                     draws.coordinate(-1, LevelHeight + 0.5f, shape.cell), draws.plane(),
                                     draws.size(0.02f, 1.2f, shape.cell), draws.size(0.02f, 1.2f, shape.cell));
                std::vector<uint32_t> expected;
                for (const CollisionBox* b : findable) {
                    if (oracle.queryInside(q) && Oracle::overlaps(*b, q)) {
                        expected.push_back(b->id);
                    }
                }
                nonEmpty += !expected.empty();
                ASSERT_EQ(idsOf(grid.query(q)), expected) << "query " << i << " at " << q.x << ", " << q.y
                                                          << " size " << q.width << " x " << q.height;
            }
            // Two empty answers agree as well, so the comparison means something only if enough
            // queries hit a box: more than 400 of the 1200.
            EXPECT_GT(nonEmpty, 400);

            for (int i = 0; i < 500; ++i) {
                glm::vec2 a(draws.coordinate(-1, LevelWidth + 0.5f, shape.cell),
                            draws.coordinate(-1, LevelHeight + 0.5f, shape.cell));
                glm::vec2 b = a;
                // The first two shapes stay on one axis, where the segment has no extent in the
                // other direction; the last is slanted.
                switch (draws.below(4)) {
                case 0: b.y -= draws.coordinate(0, 6, shape.cell); break;  // a bomber looking down
                case 1: b.x += draws.coordinate(-2, 2, shape.cell); break;  // a walker looking ahead
                case 2: break;                                               // a point
                default: b += glm::vec2(draws.uniform(-3, 3), draws.uniform(-3, 3)); break;
                }
                const float z = draws.plane();
                std::vector<uint32_t> expected;
                for (const CollisionBox* box : findable) {
                    // The same segment must pass both tests: one that lies wholly off the grid
                    // finds nothing, even if it crosses a listed box that sticks out there.
                    if (oracle.segmentInside(a, b) && Oracle::crosses(*box, a, b, z)) {
                        expected.push_back(box->id);
                    }
                }
                ASSERT_EQ(idsOf(grid.querySegment(a, b, z)), expected)
                    << "segment " << i << " from " << a.x << ", " << a.y << " to " << b.x << ", " << b.y;
            }

            for (size_t k = 0; k < boxes.size(); ++k) {
                // About half of the boxes that are out return. The draw comes second in the
                // condition, so it is made only for boxes that are out.
                if (!registered[k] && draws.below(2) == 0) {
                    // Moved while out of the grid, as an immediate grid asks.
                    place(*boxes[k]);
                    grid.add(boxes[k].get());
                    registered[k] = true;
                }
            }
            // Only here may registered boxes move, because a deferred grid lists them afresh at
            // the next rebuild. An immediate grid lists a box when it is added and would go on
            // looking for it in its old cells.
            if (shape.deferred) {
                for (auto& box : boxes) {
                    if (draws.below(3) == 0) {
                        place(*box);
                    }
                }
            }
        }
    }
}
