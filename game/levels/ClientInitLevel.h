#pragma once
// The client's first screen: name, server address and port, each confirmed
// with ENTER and remembered in "data.txt"; after the port the client
// connects, and the server's level change replaces this screen.

#include <string>

#include "levels/CoglingLevel.h"

namespace CoglingGame {

class ClientInitLevel : public CoglingLevel {
public:
    ClientInitLevel();
    ~ClientInitLevel() override;

    glm::vec3 spawnPoint(int32_t spawnIndex) override;
    void activate() override;
    void deactivate() override;
    void onPeerAdded(ENetPeer* /*peer*/) override {}
    void clientUpdate() override;

    // The typed player name; the hello and the chat cap read it.
    std::string& name() { return name_; }

private:
    std::string serverAddress_;
    std::string port_;
    std::string name_;
};

}  // namespace CoglingGame
