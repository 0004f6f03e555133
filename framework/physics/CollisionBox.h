#pragma once
// An axis-aligned rectangle on one depth plane, as the collision grids hold
// it. The box belongs to whoever registered it (usually embedded in a game
// object); grids keep plain pointers and never own one.

#include <cstdint>

namespace Kestrum {

class NetworkedObject;

struct CollisionBox {
    CollisionBox(float x, float y, float z, float width, float height, NetworkedObject* owner = nullptr);

    // Lower-left corner, x to the right and y up.
    float x;
    float y;
    // Depth plane: only queries on exactly this z find the box.
    float z;
    float width;
    float height;
    // The object behind a hit; null for level geometry. Grids never read it.
    NetworkedObject* owner;
    // Insertion number from idCounter: query results come in ascending id, so
    // a seeded match repeats regardless of where boxes were allocated.
    uint32_t id;

    // Every box in the process draws its id from this one counter.
    static uint32_t idCounter;

private:
    friend class CollisionGrid;
    struct Sentinel {};
    // The grid's filler for unused slots: no query meets it (its plane is
    // NaN) and it takes no id.
    explicit CollisionBox(Sentinel);
};

}  // namespace Kestrum
