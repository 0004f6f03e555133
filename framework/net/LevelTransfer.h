#pragma once
// A queued move of one object into another level, carried out by the server
// after all levels ticked.

#include <array>
#include <cstdint>

namespace Kestrum {

class NetworkedObject;

// Eight values carried unchanged into the client's LevelChange: the target
// level's own arrangement (the game's arena layout), zeros when it has none.
using LevelLayout = std::array<float, 8>;

struct LevelTransfer {
    NetworkedObject* object = nullptr;  // null once the object was deleted
    int32_t levelId = 0;
    int32_t spawnIndex = 0;
    LevelLayout layout{};
};

}  // namespace Kestrum
