#pragma once
// Hands a test's object to a level, which owns it from then on, and gives
// the test a pointer to watch it through (valid while the level holds it).

#include <memory>

#include "world/Level.h"
#include "world/NetworkedObject.h"

namespace TestSupport {

template <typename T>
T* addTo(Kestrum::Level& level, T* object) {
    level.addObject(std::unique_ptr<Kestrum::NetworkedObject>(object));
    return object;
}

}  // namespace TestSupport
