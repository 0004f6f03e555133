/*
 * Maps a pick-up's type id to its class and puts a new object of that class into the level. The
 * switch in spawn chooses the class and the drop template builds it, so each kind is created in
 * the same way and differs only in its type.
 */
#include "pickups/PowerupSpawner.h"

#include <memory>

#include "pickups/AirplaneEquip.h"
#include "pickups/BbGunEquip.h"
#include "pickups/BinocularsBoost.h"
#include "pickups/ChefBoost.h"
#include "pickups/CurryBoost.h"
#include "pickups/DelayBoost.h"
#include "pickups/GearBoost.h"
#include "pickups/PowerBoost.h"
#include "pickups/ShieldBoost.h"
#include "pickups/ShoesBoost.h"
#include "pickups/ShotBoost.h"
#include "pickups/SlingshotEquip.h"
#include "pickups/SpeedBoost.h"
#include "pickups/SpicyCurryEquip.h"
#include "pickups/SpringBoost.h"
#include "pickups/WrenchBoost.h"
#include "world/Level.h"

namespace CoglingGame {

namespace {

// Kind must be constructible from id, level and position. That is the spawning constructor, which
// draws the sideways speed itself; passing a velocity as well would pick the replica constructor.
// The level receives the object through the unique_ptr.
template <typename Kind>
void drop(Kestrum::Level& level, glm::vec3 position) {
    level.addObject(std::make_unique<Kind>(Kestrum::NetworkedObject::nextId(), &level, position));
}

}  // namespace

// A new kind needs its own case, or its id falls through to default and nothing drops, with no
// report to the caller. The labels are compile-time constants, so two kinds with the same id do
// not compile.
void PowerupSpawner::spawn(Kestrum::Level& level, uint8_t typeId, glm::vec3 position) {
    switch (typeId) {
    case PowerBoost::TypeId: return drop<PowerBoost>(level, position);
    case SpeedBoost::TypeId: return drop<SpeedBoost>(level, position);
    case DelayBoost::TypeId: return drop<DelayBoost>(level, position);
    case ShotBoost::TypeId: return drop<ShotBoost>(level, position);
    case SlingshotEquip::TypeId: return drop<SlingshotEquip>(level, position);
    case BbGunEquip::TypeId: return drop<BbGunEquip>(level, position);
    case SpicyCurryEquip::TypeId: return drop<SpicyCurryEquip>(level, position);
    case AirplaneEquip::TypeId: return drop<AirplaneEquip>(level, position);
    case ChefBoost::TypeId: return drop<ChefBoost>(level, position);
    case SpringBoost::TypeId: return drop<SpringBoost>(level, position);
    case ShoesBoost::TypeId: return drop<ShoesBoost>(level, position);
    case WrenchBoost::TypeId: return drop<WrenchBoost>(level, position);
    case BinocularsBoost::TypeId: return drop<BinocularsBoost>(level, position);
    case ShieldBoost::TypeId: return drop<ShieldBoost>(level, position);
    case CurryBoost::TypeId: return drop<CurryBoost>(level, position);
    case GearBoost::TypeId: return drop<GearBoost>(level, position);
    default: return;
    }
}

}  // namespace CoglingGame
