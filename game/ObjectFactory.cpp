#include "ObjectFactory.h"

#include "elements/CoglingSling.h"
#include "shots/AirplaneShot.h"
#include "shots/BbGunShot.h"
#include "shots/Bomb.h"
#include "shots/BombLaunched.h"
#include "shots/BusterShot.h"
#include "shots/SlingshotShot.h"
#include "shots/SpicyCurryShot.h"

namespace CoglingGame {

namespace {

// Replicas of shots deal nothing: only the server's shots hit.
template <typename ShotClass>
std::unique_ptr<Kestrum::NetworkedObject> replica(const Kestrum::ObjectCreate& m, Kestrum::Level* level) {
    return std::make_unique<ShotClass>(m.id, m.owner, false, level, 0, m.position, m.velocity);
}

}  // namespace

std::unique_ptr<Kestrum::NetworkedObject> ObjectFactory::create(const Kestrum::ObjectCreate& m, Kestrum::Level* level,
                                                                uint32_t ownPeerId) {
    switch (m.typeId) {
    case Player::TypeId:
        return std::make_unique<CoglingSling>(nullptr, m.id, level, m.id == ownPeerId, m.state, m.position,
                                              m.velocity);
    case SlingshotShot::TypeId:
        return replica<SlingshotShot>(m, level);
    case AirplaneShot::TypeId:
        return replica<AirplaneShot>(m, level);
    case Bomb::TypeId:
        return replica<Bomb>(m, level);
    case BusterShot::TypeId:
        return replica<BusterShot>(m, level);
    case BombLaunched::TypeId:
        return replica<BombLaunched>(m, level);
    case BbGunShot::TypeId:
        return replica<BbGunShot>(m, level);
    case SpicyCurryShot::TypeId:
        // It ends with the server's removal only.
        return std::make_unique<SpicyCurryShot>(m.id, m.owner, false, level, 0, m.position, m.velocity,
                                                SpicyCurryShot::EndlessLifetime);
    default:
        return nullptr;
    }
}

}  // namespace CoglingGame
