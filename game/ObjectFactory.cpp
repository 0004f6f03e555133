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
    auto object = std::make_unique<Kind>(std::forward<Args>(args)...);
    object->buildPresentation();
    return object;
}

// Replicas of shots deal nothing: only the server's shots hit.
template <typename ShotClass>
std::unique_ptr<Kestrum::NetworkedObject> shotReplica(const Kestrum::ObjectCreate& m, Kestrum::Level* level) {
    return replica<ShotClass>(m.id, m.owner, false, level, uint8_t{0}, m.position, m.velocity);
}

// Enemies follow the server: they decide nothing on a client.
template <typename EnemyClass>
std::unique_ptr<Kestrum::NetworkedObject> enemyReplica(const Kestrum::ObjectCreate& m, Kestrum::Level* level) {
    return replica<EnemyClass>(m.id, level, false, m.state, m.position, m.velocity);
}

// A pick-up's replica shows its icon from the start; the state byte is not
// passed.
template <typename Kind>
std::unique_ptr<Kestrum::NetworkedObject> pickupReplica(const Kestrum::ObjectCreate& m, Kestrum::Level* level) {
    return replica<Kind>(m.id, level, m.position, m.velocity);
}

}  // namespace

std::unique_ptr<Kestrum::NetworkedObject> ObjectFactory::create(const Kestrum::ObjectCreate& m, Kestrum::Level* level,
                                                                uint32_t ownPeerId) {
    switch (m.typeId) {
    case TypeId::CoglingSling:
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
    case TypeId::SpicyCurryShot:
        // It ends with the server's removal only.
        return replica<SpicyCurryShot>(m.id, m.owner, false, level, uint8_t{0}, m.position, m.velocity,
                                       SpicyCurryShot::EndlessLifetime);
    case TypeId::EnemyAirLevel1:
        return enemyReplica<EnemyAirLevel1>(m, level);
    case TypeId::EnemyAirLevel2:
        return enemyReplica<EnemyAirLevel2>(m, level);
    case TypeId::EnemyAirLevel3:
        return enemyReplica<EnemyAirLevel3>(m, level);
    case TypeId::EnemyAirLevel4:
        return enemyReplica<EnemyAirLevel4>(m, level);
    case TypeId::EnemyBattleshipLevel1:
        return enemyReplica<EnemyBattleshipLevel1>(m, level);
    case TypeId::EnemyBattleshipLevel2:
        return enemyReplica<EnemyBattleshipLevel2>(m, level);
    case TypeId::EnemyBattleshipLevel3:
        return enemyReplica<EnemyBattleshipLevel3>(m, level);
    case TypeId::EnemyBattleshipLevel4:
        return enemyReplica<EnemyBattleshipLevel4>(m, level);
    case TypeId::EnemyTankLevel1:
        return enemyReplica<EnemyTankLevel1>(m, level);
    case TypeId::EnemyTankLevel2:
        return enemyReplica<EnemyTankLevel2>(m, level);
    case TypeId::EnemyTankLevel3:
        return enemyReplica<EnemyTankLevel3>(m, level);
    case TypeId::EnemyTankLevel4:
        return enemyReplica<EnemyTankLevel4>(m, level);
    case TypeId::EnemyWalkerLevel1:
        return enemyReplica<EnemyWalkerLevel1>(m, level);
    case TypeId::EnemyWalkerLevel2:
        return enemyReplica<EnemyWalkerLevel2>(m, level);
    case TypeId::EnemyWalkerLevel3:
        return enemyReplica<EnemyWalkerLevel3>(m, level);
    case TypeId::EnemyWalkerLevel4:
        return enemyReplica<EnemyWalkerLevel4>(m, level);
    case TypeId::PowerBoost:
        return pickupReplica<PowerBoost>(m, level);
    case TypeId::SpeedBoost:
        return pickupReplica<SpeedBoost>(m, level);
    case TypeId::DelayBoost:
        return pickupReplica<DelayBoost>(m, level);
    case TypeId::ShotBoost:
        return pickupReplica<ShotBoost>(m, level);
    case TypeId::SlingshotEquip:
        return pickupReplica<SlingshotEquip>(m, level);
    case TypeId::BbGunEquip:
        return pickupReplica<BbGunEquip>(m, level);
    case TypeId::SpicyCurryEquip:
        return pickupReplica<SpicyCurryEquip>(m, level);
    case TypeId::AirplaneEquip:
        return pickupReplica<AirplaneEquip>(m, level);
    case TypeId::ChefBoost:
        return pickupReplica<ChefBoost>(m, level);
    case TypeId::SpringBoost:
        return pickupReplica<SpringBoost>(m, level);
    case TypeId::ShoesBoost:
        return pickupReplica<ShoesBoost>(m, level);
    case TypeId::WrenchBoost:
        return pickupReplica<WrenchBoost>(m, level);
    case TypeId::BinocularsBoost:
        return pickupReplica<BinocularsBoost>(m, level);
    case TypeId::ShieldBoost:
        return pickupReplica<ShieldBoost>(m, level);
    case TypeId::CurryBoost:
        return pickupReplica<CurryBoost>(m, level);
    case TypeId::GearBoost:
        return pickupReplica<GearBoost>(m, level);
    default:
        return nullptr;
    }
}

}  // namespace CoglingGame
