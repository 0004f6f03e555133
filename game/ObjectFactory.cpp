/*
 * Turns a create message into a client-side object. One switch on the type id picks the class, and
 * a small template for each family (shots, enemies, pick-ups) supplies the constructor arguments
 * that family shares. The helpers construct the object, build its presentation and return it as an
 * owning base pointer, so the caller decides when it joins a level and how long it lives. An id
 * without a case yields null.
 */
#include "ObjectFactory.h"

#include <utility>

#include "ObjectKinds.h"
#include "elements/CoglingSling.h"
#include "enemies/EnemyAirLevel1.h"
#include "enemies/EnemyAirLevel2.h"
#include "enemies/EnemyAirLevel3.h"
#include "enemies/EnemyAirLevel4.h"
#include "enemies/EnemyBattleshipLevel1.h"
#include "enemies/EnemyBattleshipLevel2.h"
#include "enemies/EnemyBattleshipLevel3.h"
#include "enemies/EnemyBattleshipLevel4.h"
#include "enemies/EnemyTankLevel1.h"
#include "enemies/EnemyTankLevel2.h"
#include "enemies/EnemyTankLevel3.h"
#include "enemies/EnemyTankLevel4.h"
#include "enemies/EnemyWalkerLevel1.h"
#include "enemies/EnemyWalkerLevel2.h"
#include "enemies/EnemyWalkerLevel3.h"
#include "enemies/EnemyWalkerLevel4.h"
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
#include "shots/AirplaneShot.h"
#include "shots/BbGunShot.h"
#include "shots/Bomb.h"
#include "shots/BombLaunched.h"
#include "shots/BusterShot.h"
#include "shots/SlingshotShot.h"
#include "shots/SpicyCurryShot.h"

namespace CoglingGame {

namespace {

// Every replica is born here: built, then given its presentation once,
// before its level takes it.
template <typename Kind, typename... Args>
std::unique_ptr<Kestrum::NetworkedObject> replica(Args&&... args) {
    // The object stays typed as Kind until the return, so buildPresentation is looked up on the
    // concrete class. It must follow construction: a virtual call made from a base constructor
    // would not yet reach the derived class.
    auto object = std::make_unique<Kind>(std::forward<Args>(args)...);
    object->buildPresentation();
    return object;
}

// Replicas of shots deal nothing: only the server's shots hit.
template <typename ShotClass>
std::unique_ptr<Kestrum::NetworkedObject> shotReplica(const Kestrum::ObjectCreate& m, Kestrum::Level* level) {
    // The message's state byte is not passed on; shots get a fixed zero. It is written uint8_t{0}
    // because a bare 0 would be deduced as int by the forwarding template.
    return replica<ShotClass>(m.id, m.owner, false, level, uint8_t{0}, m.position, m.velocity);
}

// Enemies follow the server: no authority.
template <typename EnemyClass>
std::unique_ptr<Kestrum::NetworkedObject> enemy(const Kestrum::ObjectCreate& m, Kestrum::Level* level) {
    // Unlike a shot, an enemy does receive the message's state. The argument order differs too:
    // the level comes before the flag, and no owner is passed.
    return replica<EnemyClass>(m.id, level, false, m.state, m.position, m.velocity);
}

// A pick-up's replica shows its icon from the start; the state byte is not
// passed.
template <typename Kind>
std::unique_ptr<Kestrum::NetworkedObject> pickup(const Kestrum::ObjectCreate& m, Kestrum::Level* level) {
    // The same two steps as replica, with a shorter constructor call: there is no authority flag
    // to pass either.
    auto object = std::make_unique<Kind>(m.id, level, m.position, m.velocity);
    object->buildPresentation();
    return object;
}

}  // namespace

// The result owns the new object, while the level is only handed through to its constructor.
// Callers must test for null before using the result.
std::unique_ptr<Kestrum::NetworkedObject> ObjectFactory::create(const Kestrum::ObjectCreate& m, Kestrum::Level* level,
                                                                uint32_t ownPeerId) {
    switch (m.typeId) {
    case TypeId::CoglingSling:
        // An id equal to ownPeerId is what marks the own player: with peer id 3, a message with id
        // 3 gets local authority and one with id 5 follows the server. The leading nullptr keeps
        // its type through the forwarding; a plain 0 would arrive as an int, which does not
        // convert to a pointer.
        return replica<CoglingSling>(nullptr, m.id, level, m.id == ownPeerId, m.state, m.position, m.velocity);
    case TypeId::SlingshotShot:
        return shotReplica<SlingshotShot>(m, level);
    case TypeId::AirplaneShot:
        return shotReplica<AirplaneShot>(m, level);
    case TypeId::Bomb:
        return shotReplica<Bomb>(m, level);
    case TypeId::BusterShot:
        return shotReplica<BusterShot>(m, level);
    case TypeId::BombLaunched:
        return shotReplica<BombLaunched>(m, level);
    case TypeId::BbGunShot:
        return shotReplica<BbGunShot>(m, level);
    // Spelled out instead of going through shotReplica because this call adds a lifetime after the
    // velocity.
    case TypeId::SpicyCurryShot:
        // It ends with the server's removal only.
        return replica<SpicyCurryShot>(m.id, m.owner, false, level, uint8_t{0}, m.position, m.velocity,
                                       SpicyCurryShot::EndlessLifetime);
    // Aircraft ids are not consecutive: strength 1 is id 2, id 3 is a player's shot, and strengths
    // 2 to 4 are ids 4 to 6. Each case therefore names its constant and no range is computed.
    case TypeId::EnemyAirLevel1:
        return enemy<EnemyAirLevel1>(m, level);
    case TypeId::EnemyAirLevel2:
        return enemy<EnemyAirLevel2>(m, level);
    case TypeId::EnemyAirLevel3:
        return enemy<EnemyAirLevel3>(m, level);
    case TypeId::EnemyAirLevel4:
        return enemy<EnemyAirLevel4>(m, level);
    case TypeId::EnemyBattleshipLevel1:
        return enemy<EnemyBattleshipLevel1>(m, level);
    case TypeId::EnemyBattleshipLevel2:
        return enemy<EnemyBattleshipLevel2>(m, level);
    case TypeId::EnemyBattleshipLevel3:
        return enemy<EnemyBattleshipLevel3>(m, level);
    case TypeId::EnemyBattleshipLevel4:
        return enemy<EnemyBattleshipLevel4>(m, level);
    case TypeId::EnemyTankLevel1:
        return enemy<EnemyTankLevel1>(m, level);
    case TypeId::EnemyTankLevel2:
        return enemy<EnemyTankLevel2>(m, level);
    case TypeId::EnemyTankLevel3:
        return enemy<EnemyTankLevel3>(m, level);
    case TypeId::EnemyTankLevel4:
        return enemy<EnemyTankLevel4>(m, level);
    case TypeId::EnemyWalkerLevel1:
        return enemy<EnemyWalkerLevel1>(m, level);
    case TypeId::EnemyWalkerLevel2:
        return enemy<EnemyWalkerLevel2>(m, level);
    case TypeId::EnemyWalkerLevel3:
        return enemy<EnemyWalkerLevel3>(m, level);
    case TypeId::EnemyWalkerLevel4:
        return enemy<EnemyWalkerLevel4>(m, level);
    // From here on the labels come from the pick-up classes' own TypeId, not from the TypeId
    // namespace used above. Two equal labels in one switch do not compile, so a pick-up id that
    // collides with another case stops the build.
    case PowerBoost::TypeId:
        return pickup<PowerBoost>(m, level);
    case SpeedBoost::TypeId:
        return pickup<SpeedBoost>(m, level);
    case DelayBoost::TypeId:
        return pickup<DelayBoost>(m, level);
    case ShotBoost::TypeId:
        return pickup<ShotBoost>(m, level);
    case SlingshotEquip::TypeId:
        return pickup<SlingshotEquip>(m, level);
    case BbGunEquip::TypeId:
        return pickup<BbGunEquip>(m, level);
    case SpicyCurryEquip::TypeId:
        return pickup<SpicyCurryEquip>(m, level);
    case AirplaneEquip::TypeId:
        return pickup<AirplaneEquip>(m, level);
    case ChefBoost::TypeId:
        return pickup<ChefBoost>(m, level);
    case SpringBoost::TypeId:
        return pickup<SpringBoost>(m, level);
    case ShoesBoost::TypeId:
        return pickup<ShoesBoost>(m, level);
    case WrenchBoost::TypeId:
        return pickup<WrenchBoost>(m, level);
    case BinocularsBoost::TypeId:
        return pickup<BinocularsBoost>(m, level);
    case ShieldBoost::TypeId:
        return pickup<ShieldBoost>(m, level);
    case CurryBoost::TypeId:
        return pickup<CurryBoost>(m, level);
    case GearBoost::TypeId:
        return pickup<GearBoost>(m, level);
    // Ids outside the kinds table, 40 and up, end here: nothing is constructed.
    default:
        return nullptr;
    }
}

}  // namespace CoglingGame
