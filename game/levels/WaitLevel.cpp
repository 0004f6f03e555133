#include "levels/WaitLevel.h"

#include "Globals.h"
#include "physics/CollisionBox.h"
#include "physics/CollisionGrid.h"

namespace CoglingGame {

namespace {
constexpr float FloorX = 18.1640625f;
constexpr float FloorY = 4.25f;
constexpr float FloorWidth = 3.0f;
constexpr float FloorHeight = 0.25f;
constexpr float WallWidth = 0.5f;
constexpr float WallHeight = 1.5f;
constexpr float RoomZ = -1.0f;
}  // namespace

WaitLevel::WaitLevel(bool headless) : CoglingLevel(WaitLevelId, headless) {
    roomBoxes_ = {
        std::make_unique<Kestrum::CollisionBox>(FloorX, FloorY, RoomZ, FloorWidth, FloorHeight),
        std::make_unique<Kestrum::CollisionBox>(FloorX - WallWidth, FloorY, RoomZ, WallWidth, WallHeight),
        std::make_unique<Kestrum::CollisionBox>(FloorX + FloorWidth, FloorY, RoomZ, WallWidth, WallHeight),
        std::make_unique<Kestrum::CollisionBox>(FloorX, FloorY + WallHeight, RoomZ, FloorWidth, FloorHeight),
    };
    for (auto& box : roomBoxes_) {
        geometryBoxes().push_back(box.get());
        geometryGrid()->add(box.get());
    }
}

WaitLevel::~WaitLevel() {
    for (auto& box : roomBoxes_) {
        geometryGrid()->remove(box.get());
    }
}

glm::vec3 WaitLevel::spawnPoint(int32_t /*spawnIndex*/) {
    return glm::vec3(19.1640625f, 4.5f, -1.0f);
}

}  // namespace CoglingGame
