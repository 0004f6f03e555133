/*
 * Constructs collision boxes, numbering the ordinary ones upward from 0.
 */
#include "physics/CollisionBox.h"

#include <limits>

namespace Kestrum {

uint32_t CollisionBox::idCounter = 0;

CollisionBox::CollisionBox(float x, float y, float z, float width, float height, NetworkedObject* owner)
    : x(x), y(y), z(z), width(width), height(height), owner(owner), id(idCounter++) {}

// NaN equals nothing, itself included, so a query's test for an equal z fails here.
CollisionBox::CollisionBox(Sentinel)
    : x(0.0f),
      y(0.0f),
      z(std::numeric_limits<float>::quiet_NaN()),
      width(0.0f),
      height(0.0f),
      owner(nullptr),
      id(UINT32_MAX) {}

}  // namespace Kestrum
