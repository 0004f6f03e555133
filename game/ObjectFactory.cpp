#include "ObjectFactory.h"

#include "elements/CoglingSling.h"

namespace CoglingGame {

std::unique_ptr<Kestrum::NetworkedObject> ObjectFactory::create(const Kestrum::ObjectCreate& m, Kestrum::Level* level,
                                                                uint32_t ownPeerId) {
    switch (m.typeId) {
    case PlayerType:
        return std::make_unique<CoglingSling>(nullptr, m.id, level, m.id == ownPeerId, m.state, m.position,
                                              m.velocity);
    default:
        return nullptr;
    }
}

}  // namespace CoglingGame
