/*
 * Does the client work that levels share: clientUpdate rebuilds the enemy and player grids, slides
 * the cover, moves the camera and sound sources, and then refreshes the overlay, chat and status
 * display. The camera goes before the status display because the icons are placed relative to it.
 * Play input is one switch used by several steps: activate turns it off, slideCover gives it back,
 * and the chat takes it while the log is open. A headless level builds its grids and no icons, so
 * the client steps are not for it.
 */
#include "levels/CoglingLevel.h"

#include <GLFW/glfw3.h>
#include <enet/enet.h>

#include <sstream>

#include "CoglingGame.h"
#include "Globals.h"
#include "ObjectKinds.h"
#include "Resources.h"
#include "audio/SoundSource.h"
#include "chat/ChatLog.h"
#include "chat/ChatText.h"
#include "elements/Player.h"
#include "hud/HudText.h"
#include "input/InputState.h"
#include "levels/ClientInitLevel.h"
#include "levels/FightLevel.h"
#include "net/GameMessages.h"
#include "physics/CollisionBox.h"
#include "physics/CollisionGrid.h"
#include "render/Camera.h"
#include "render/DrawableInterface.h"
#include "render/DrawableSingle.h"
#include "render/DrawableText.h"
#include "render/Spriteset2D.h"
#include "render/Spriteset3D.h"
#include "render/Stage.h"
#include "weapons/Weapon.h"

namespace CoglingGame {

bool CoglingLevel::debugOverlay_ = false;

namespace {

constexpr float IconY = 4.0f;
constexpr float IconZ = -0.75f;
constexpr float CoverStep = 50.0f;
// At 50 a tick from 0, the cover takes 50 ticks to get here.
constexpr float CoverGone = -2500.0f;
constexpr float PanStep = 0.025f;
constexpr float CameraZ = -0.343709f;
// 0.2 above CameraZ.
constexpr float BinocularsCameraZ = -0.143709f;
constexpr float CameraMinY = 5.5f;
constexpr float CameraMaxY = 7.0f;

// Where a HUD icon first stands, and the pick-up whose tile it shows.
struct IconPlace {
    float x;
    uint8_t typeId;
};

// The weapon icon first, then one per effect.
constexpr IconPlace WeaponIconPlace = {15.0f, TypeId::SlingshotEquip};
// Entry i describes effectIcons_[i], so the order here also fixes what effectIcon(index) returns.
// The shared x of the last three does no harm, as updateStatusHud places an icon whenever it shows
// it.
constexpr std::array<IconPlace, 6> EffectIconPlaces = {{
    {16.0f, TypeId::ChefBoost},
    {17.0f, TypeId::WrenchBoost},
    {18.0f, TypeId::SpringBoost},
    {19.0f, TypeId::ShoesBoost},
    {19.0f, TypeId::BinocularsBoost},
    {19.0f, TypeId::ShieldBoost},
}};

// Any id that is not an equip leaves the icon's column as it was.
int weaponIconColumn(uint8_t equipTypeId, int current) {
    return isEquip(equipTypeId) ? kindOf(equipTypeId).column : current;
}

// The stage keeps the raw pointer and the caller gets ownership. Moving the unique_ptr does not
// move the icon, so the stage's pointer holds until the destructor takes it off.
std::unique_ptr<Kestrum::DrawableSingle> makeIcon(Kestrum::Stage* stage, const IconPlace& place, bool visible) {
    auto icon = std::make_unique<Kestrum::DrawableSingle>(powerSheet, place.x, IconY, IconZ);
    icon->setColumn(kindOf(place.typeId).column);
    icon->setVisible(visible);
    stage->add3D(icon.get());
    return icon;
}

Kestrum::InputState& input() {
    return *Kestrum::Game::input();
}

}  // namespace

CoglingLevel::CoglingLevel(int32_t id, bool headless)
    : Level(static_cast<uint32_t>(id), headless, Width, Height, Depth),
      geometryGrid_(std::make_unique<Kestrum::CollisionGrid>(false, 0.5f, 10, Width, Height)),
      enemyGrid_(std::make_unique<Kestrum::CollisionGrid>(true, 0.5f, 32, Width, Height)),
      playerGrid_(std::make_unique<Kestrum::CollisionGrid>(true, 0.2f, 32, Width, Height)) {
    // The icons stay null in a headless level.
    if (headless) {
        return;
    }
    weaponIcon_ = makeIcon(stage(), WeaponIconPlace, true);
    for (size_t i = 0; i < EffectIconPlaces.size(); ++i) {
        effectIcons_[i] = makeIcon(stage(), EffectIconPlaces[i], false);
    }
}

CoglingLevel::~CoglingLevel() {
    // The icons must leave the stage before their unique_ptr members free them.
    if (Kestrum::Stage* s = stage()) {
        s->remove3D(weaponIcon_.get());
        for (auto& icon : effectIcons_) {
            s->remove3D(icon.get());
        }
    }
}

// The banner is shared between levels and stays where the last slide left it, so its position is
// reset each time.
void CoglingLevel::putCoverOn() {
    stage()->add2D(coverBanner);
    coverBanner->setVisible(true);
    coverBanner->setX(0.0f);
    coverBanner->setY(0.0f);
    CoglingGame::setInputEnabled(false);
}

// Tests before it moves: with gone at -2500, calls 1 to 50 move the cover and return true, and
// call 51 returns false.
bool CoglingLevel::slideCoverTowards(float gone) {
    if (coverBanner->x() <= gone) {
        return false;
    }
    coverBanner->setX(coverBanner->x() - CoverStep);
    return true;
}

void CoglingLevel::activate() {
    putCoverOn();
    chatLog->setOpen(false);
    chatLine_.clear();
    // Lets slideCover give play input back once more for this entry.
    coverDone_ = false;
    musicSource->stop();
}

// Matches the add2D in putCoverOn, which adds the banner again on the next entry.
void CoglingLevel::deactivate() {
    stage()->remove2D(coverBanner);
}

void CoglingLevel::clientUpdate() {
    enemyGrid_->rebuild();
    playerGrid_->rebuild();
    slideCover();
    updateCameraAndListener();
    updateDebugOverlay();
    updateChatLine();
    updateStatusHud();
    updateLevelHud();
}

void CoglingLevel::slideCover() {
    // The slide is tried first and coverDone_ tested second, so the lines below run once per
    // entry. Without the flag, input would be switched on again every tick, even while the chat
    // holds it off.
    if (slideCoverTowards(CoverGone) || coverDone_) {
        return;
    }
    // Play input comes back once the cover has gone all the way.
    coverDone_ = true;
    coverBanner->setVisible(false);
    CoglingGame::setInputEnabled(true);
}

// Follows a living player and lets a dead one pan, then clamps the result. With no local player
// the camera and the sounds stay where they are.
void CoglingLevel::updateCameraAndListener() {
    Player* player = localPlayer();
    Kestrum::Camera* camera = Kestrum::Game::camera();
    if (!player || !camera) {
        return;
    }
    float x = camera->x();
    float y = camera->y();
    float z = camera->z();
    // Panning starts from the camera's present place and leaves z alone. Opposite keys cancel out.
    if (player->hitPoints() == 0) {
        // A dead player looks around.
        const Kestrum::InputState& keys = input();
        if (keys.isKeyDown(GLFW_KEY_RIGHT) || keys.isKeyDown(GLFW_KEY_D)) {
            x += PanStep;
        }
        if (keys.isKeyDown(GLFW_KEY_LEFT) || keys.isKeyDown(GLFW_KEY_A)) {
            x -= PanStep;
        }
        if (keys.isKeyDown(GLFW_KEY_UP) || keys.isKeyDown(GLFW_KEY_W)) {
            y += PanStep;
        }
        if (keys.isKeyDown(GLFW_KEY_DOWN) || keys.isKeyDown(GLFW_KEY_S)) {
            y -= PanStep;
        }
    } else {
        const glm::vec3 p = player->position();
        z = player->hasEffect(BinocularsEffect) ? BinocularsCameraZ : CameraZ;
        x = p.x;
        y = std::max(p.y, CameraMinY);
    }
    // The first box limits x to its own span: with x 2 and width 30, a camera at 35 is set back to
    // 32. With no boxes, x is not limited.
    if (!geometryBoxes_.empty()) {
        const Kestrum::CollisionBox* bounds = geometryBoxes_.front();
        if (x < bounds->x) {
            x = bounds->x;
        } else if (x > bounds->x + bounds->width) {
            x = bounds->x + bounds->width;
        }
    }
    // Needed for panning too, which can leave the range at either end.
    if (y < CameraMinY) {
        y = CameraMinY;
    } else if (y > CameraMaxY) {
        y = CameraMaxY;
    }
    camera->setPosition(x, y, z);
    musicSource->setPosition(x, y, z);
    effectsSource->setPosition(x, y, z);
}

void CoglingLevel::updateDebugOverlay() {
    if (input().wasKeyPressed(GLFW_KEY_TAB)) {
        debugOverlay_ = !debugOverlay_;
    }
    if (!debugOverlay_) {
        debugText->setVisible(false);
        return;
    }
    // May be null while there is no server; the ping and loss figures then read 0.
    const ENetPeer* server = Kestrum::NetworkedGame::instance()->serverPeer();
    std::ostringstream text;
    text << "FPS:  " << Kestrum::Game::fps() << "\n"
         << "PING: " << (server ? server->roundTripTime : 0u) << "\n"
         << "PLR:  " << (server ? static_cast<float>(server->packetLoss) / 1000.0f : 0.0f) << "\n"
         << "SENT: " << static_cast<float>(Kestrum::NetworkedGame::bytesSentPerSecond()) / 1000.0f << "\n"
         << "RECD: " << static_cast<float>(Kestrum::NetworkedGame::bytesReceivedPerSecond()) / 1000.0f << "\n";
    debugText->setText(text.str());
    debugText->setVisible(true);
}

// Runs the chat line from opening to sending. Opening the log turns play input off so that typed
// letters do not steer the player, and both ways of closing it turn input on again.
void CoglingLevel::updateChatLine() {
    const Kestrum::InputState& keys = input();
    if (gameOverText->isVisible() && keys.wasKeyPressed(GLFW_KEY_F4)) {
        gameOverText->setVisible(false);
        gameOverBackground->setVisible(false);
    }
    if (keys.wasKeyPressed(GLFW_KEY_ENTER)) {
        // One press either sends or opens, never both. With the log closed, ENTER works only while
        // play input is on, so it does nothing under the cover.
        if (chatLog->isOpen()) {
            chatLog->setOpen(false);
            Kestrum::NetworkedGame* game = Kestrum::NetworkedGame::instance();
            if (game->serverPeer()) {
                // Sends the line the log was given on an earlier tick. Without a server the line
                // is dropped, as chatLine_ is cleared either way.
                game->sendText(chatLog->inputLine(), game->serverPeer());
            }
            CoglingGame::setInputEnabled(true);
            chatLine_.clear();
        } else if (CoglingGame::inputEnabled()) {
            chatLog->setOpen(true);
            CoglingGame::setInputEnabled(false);
        }
    }
    if (!chatLog->isOpen()) {
        return;
    }
    if (keys.isKeyDown(GLFW_KEY_ESCAPE)) {
        // The typed line stays for the next time the log is opened.
        chatLog->setOpen(false);
        CoglingGame::setInputEnabled(true);
    } else if (keys.wasKeyPressed(GLFW_KEY_BACKSPACE)) {
        // Calling pop_back on an empty string is undefined behaviour.
        if (!chatLine_.empty()) {
            chatLine_.pop_back();
        }
    } else if (keys.wasKeyPressed(GLFW_KEY_DELETE)) {
        chatLine_.clear();
    } else {
        chatLine_ += keys.typedText();
        // The cap depends on the length of the player's name. New text is appended whole and then
        // cut, so a long burst of typing keeps its beginning.
        const size_t nameLength = clientInitLevel ? clientInitLevel->name().size() : 0;
        const size_t cap = chatLineCap(nameLength);
        if (chatLine_.size() > cap) {
            chatLine_.resize(cap);
        }
    }
    chatLog->setInputLine(chatLine_);
}

void CoglingLevel::updateStatusHud() {
    Kestrum::Camera* camera = Kestrum::Game::camera();
    Player* player = localPlayer();
    if (player && camera) {
        const float cx = camera->x();
        const float cy = camera->y();
        const float iconZ = camera->z() - 0.34f;
        // Set anew each tick from the camera, so the icon keeps its place on the screen as the
        // view moves.
        weaponIcon_->setX(cx + 0.6f);
        weaponIcon_->setY(cy + 0.575f);
        weaponIcon_->setZ(iconZ);
        if (const Weapon* weapon = player->weapon()) {
            weaponIcon_->setColumn(weaponIconColumn(weapon->equipTypeId(), weaponIcon_->column()));
        }
        // All are hidden first, so the icon of an effect that has ended disappears.
        for (auto& icon : effectIcons_) {
            icon->setVisible(false);
        }
        // Four icons to a row, each row 0.1 lower.
        int slot = 0;
        float rowY = cy + 0.45f;
        for (char effect : player->effects()) {
            for (size_t i = 0; i < EffectIconPlaces.size(); ++i) {
                // Effects are stored as char, which may be signed; the cast makes ids above 127
                // compare correctly.
                if (EffectIconPlaces[i].typeId == static_cast<uint8_t>(effect)) {
                    Kestrum::DrawableSingle* icon = effectIcons_[i].get();
                    icon->setVisible(true);
                    // Slots 0 to 3 stand 0.35, 0.43, 0.51 and 0.59 right of the camera.
                    icon->setX(cx + 0.35f + static_cast<float>(slot) * 0.08f);
                    icon->setY(rowY);
                    icon->setZ(iconZ);
                }
            }
            // A fifth effect starts the second row, 0.35 above the camera instead of 0.45.
            if (++slot == 4) {
                slot = 0;
                rowY -= 0.1f;
            }
        }
    }

    CoglingGame* game = CoglingGame::instance();
    std::string status;
    if (game->isGameRunning()) {
        status = waveStatusText(fightLevel->wave(), fightLevel->betweenWaves());
    } else {
        // F4 is ignored while the chat log is open.
        if (input().wasKeyPressed(GLFW_KEY_F4) && !chatLog->isOpen()) {
            effectsSource->play(sys3Sound);
            // The message and the local flag both take the opposite of the old state, so the flag
            // has to change last. The display follows at once, without waiting for an answer.
            const auto toggle = encodeReadyToggle(!CoglingGame::isLocalReady());
            game->sendToServer(toggle.data(), toggle.size());
            game->setLocalReady(!CoglingGame::isLocalReady());
        }
        status = lobbyStatusText(CoglingGame::isLocalReady(), game->readyCount(), CoglingGame::playerCount());
    }
    statusText->setText(status);
}

}  // namespace CoglingGame
