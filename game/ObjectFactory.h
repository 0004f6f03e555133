#pragma once
// Builds the client's replica of an object from its create message, by type
// id, and gives it its presentation: the one place where client replicas are
// born. Type ids without a class create nothing. A new kind is one case.

#include <memory>

#include "net/ObjectMessages.h"

namespace Kestrum {
class Level;
class NetworkedObject;
}  // namespace Kestrum

namespace CoglingGame {

class ObjectFactory {
public:
    // The client's own player (type 0 with its own peer id) is built with
    // local authority; everything else follows the server.
    static std::unique_ptr<Kestrum::NetworkedObject> create(const Kestrum::ObjectCreate& message,
                                                            Kestrum::Level* level, uint32_t ownPeerId);
};

}  // namespace CoglingGame
