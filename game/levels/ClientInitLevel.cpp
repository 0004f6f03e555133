#include "levels/ClientInitLevel.h"

#include "Globals.h"
#include "core/Game.h"
#include "render/Camera.h"
#include "render/DrawableInterface.h"
#include "render/Stage.h"

namespace CoglingGame {

ClientInitLevel::ClientInitLevel() : CoglingLevel(ClientInitLevelId, false) {
    stage()->setClearColour(0.6751055f, 0.7974684f, 1.0f, 0.0f);
}

ClientInitLevel::~ClientInitLevel() = default;

glm::vec3 ClientInitLevel::spawnPoint(int32_t /*spawnIndex*/) {
    return glm::vec3(0.0f);
}

void ClientInitLevel::activate() {
    Kestrum::Game::camera()->setPosition(width() / 2.0f, 5.75f, -0.343709f);
    stage()->add2D(coverBanner);
    coverBanner->setVisible(true);
    coverBanner->setX(0.0f);
    coverBanner->setY(0.0f);
}

void ClientInitLevel::deactivate() {
    stage()->remove2D(coverBanner);
}

void ClientInitLevel::clientUpdate() {
    if (coverBanner->x() > -1000.0f) {
        coverBanner->setX(coverBanner->x() - 50.0f);
    } else {
        coverBanner->setVisible(false);
    }
}

}  // namespace CoglingGame
