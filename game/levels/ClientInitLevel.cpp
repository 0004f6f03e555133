/*
 * Runs a form of three steps, name, address and port, in one text field in front of a cloudy
 * landscape. Three flags hold the progress: confirmField stores the field and moves forward,
 * stepBack moves back, and both load the text that belongs to the new step. Once the port is
 * accepted, startConnecting begins an attempt and clientUpdate polls it each tick until it
 * succeeds, fails or is called off with ESCAPE. The stored values come from the data file in the
 * constructor and go back to it after a successful connection.
 */
#include "levels/ClientInitLevel.h"

#include <GLFW/glfw3.h>

#include "CoglingGame.h"
#include "Globals.h"
#include "Resources.h"
#include "audio/SoundSource.h"
#include "input/InputState.h"
#include "levels/ConnectData.h"
#include "particles/CloudParticle.h"
#include "platform/Window.h"
#include "render/Camera.h"
#include "render/DrawableInterface.h"
#include "render/DrawableText.h"
#include "render/DrawableTiled.h"
#include "render/Spriteset2D.h"
#include "render/SpritesetTiled.h"
#include "render/Stage.h"

namespace CoglingGame {

namespace {

constexpr float CameraY = 5.75f;
constexpr float CameraZ = -0.343709f;
constexpr float GroundOffsetX = 1.3671875f;
constexpr float GroundY = 4.0f;
constexpr float ScenePlane = -1.0f;
// The cover starts at 0 and moves 50 a tick, so it gets here after 20 ticks.
constexpr float CoverGone = -1000.0f;
constexpr int InitialClouds = 30;
constexpr float CloudBaseSize = 5.0f;
// How far left of the camera the first clouds may start.
constexpr float InitialCloudSpread = 1.953125f;
constexpr CloudParticle::Drift EnteringDrift{-0.01f, -0.03f, -0.005f};
// Half of EnteringDrift on each axis.
constexpr CloudParticle::Drift InitialDrift{-0.005f, -0.015f, -0.0025f};

const char* const NamePrompt = "Enter name:";
const char* const AddressPrompt = "Enter IP:";
const char* const PortPrompt = "Enter port:";
const char* const ConnectingPrompt = "Connecting...";

Kestrum::InputState& input() {
    return *Kestrum::Game::input();
}

CoglingGame& game() {
    return *CoglingGame::instance();
}

}  // namespace

ClientInitLevel::ClientInitLevel() : CoglingLevel(ClientInitLevelId, false) {
    // Has to run before setField below, which shows the loaded name.
    loadConnectData();
    // With a level width of 39.0625 this is 19.53125 - 1.3671875 = 18.1640625.
    const float groundX = width() / 2.0f - GroundOffsetX;
    const float groundY = GroundY + tile2Sheet->worldHeight();
    ground_ = std::make_unique<Kestrum::DrawableTiled>(tile2Sheet, 12.0f, 1.0f, groundX, groundY, ScenePlane);
    grass_ = std::make_unique<Kestrum::DrawableTiled>(tile1Sheet, 24.0f, 1.0f, groundX,
                                                      groundY + tile2Sheet->worldHeight(), ScenePlane);
    titleSheet_ = std::make_unique<Kestrum::Spriteset2D>("img/title.png");
    title_ = std::make_unique<Kestrum::DrawableInterface>(titleSheet_.get(), 70.0f, 600.0f, 0.5f);
    stage()->setClearColour(0.6751055f, 0.7974684f, 1.0f, 0.0f);
    prompt_ = std::make_unique<Kestrum::DrawableText>(300.0f, 150.0f, 0.5f, 150.0f, 25.0f);
    prompt_->setGlyphExtra(-10.0f);
    prompt_->setColour(0.0f, 0.0f, 0.0f, 1.0f);
    prompt_->setText(NamePrompt);
    field_ = std::make_unique<Kestrum::DrawableText>(175.0f, 100.0f, 0.5f, 350.0f, 25.0f);
    field_->setColour(0.0f, 0.0f, 0.0f, 1.0f);
    setField(name_);

    stage()->add3D(ground_.get());
    stage()->add3D(grass_.get());
    stage()->add2D(title_.get());
    stage()->add2D(prompt_.get());
    stage()->add2D(field_.get());
}

// The stage holds raw pointers, so each drawable comes off here, before the unique_ptr members
// destroy it after this body.
ClientInitLevel::~ClientInitLevel() {
    stage()->remove3D(ground_.get());
    stage()->remove3D(grass_.get());
    stage()->remove2D(title_.get());
    stage()->remove2D(prompt_.get());
    stage()->remove2D(field_.get());
}

glm::vec3 ClientInitLevel::spawnPoint(int32_t /*spawnIndex*/) {
    return glm::vec3(0.0f);
}

// Does not call the base version, so it puts the cover on itself. The form returns to the name
// step, but the stored name, address and port are kept and offered again.
void ClientInitLevel::activate() {
    Kestrum::Camera* camera = Kestrum::Game::camera();
    // The camera is placed before the clouds, because spawnInitialCloud measures from its x.
    camera->setPosition(width() / 2.0f, CameraY, CameraZ);
    for (int i = 0; i < InitialClouds; ++i) {
        spawnInitialCloud();
    }
    // Play input stays off here: the next level's cover gives it back.
    putCoverOn();
    title_->setVisible(true);
    prompt_->setVisible(true);
    field_->setVisible(true);
    prompt_->setText(NamePrompt);
    setField(name_);
    nameDone_ = false;
    addressDone_ = false;
    portDone_ = false;
    portNumber_ = 0;
    // This level's clientUpdate does not move the sound sources with the camera, so they are
    // placed once here.
    musicSource->setPosition(camera->x(), camera->y(), camera->z());
    effectsSource->setPosition(camera->x(), camera->y(), camera->z());
    musicSource->play(birdsSound);
}

// Replaces the base tick, so no chat, status display or camera following runs here. The keys form
// one else-if chain, so at most one of them acts per tick. ESCAPE is tested ahead of portDone_ so
// that it can also end a running attempt, while typing and ENTER are ignored until that attempt is
// over.
void ClientInitLevel::clientUpdate() {
    // With a period of 90, each 90th tick adds a cloud.
    if (++cloudTimer_ >= cloudPeriod_) {
        cloudTimer_ = 0;
        spawnCloud();
    }
    if (!slideCoverTowards(CoverGone)) {
        coverBanner->setVisible(false);
    }

    const Kestrum::InputState& keys = input();
    if (keys.wasKeyPressed(GLFW_KEY_ESCAPE)) {
        effectsSource->play(sys2Sound);
        stepBack();
    } else if (portDone_) {
        if (game().pollConnection()) {
            // Saved only at this point, so values that led to no connection do not replace the
            // remembered ones.
            saveConnectData();
        } else if (game().attemptFailed()) {
            // Refused or timed out: let the player check the port (or go
            // back further) instead of retrying for ever.
            game().disconnect();
            effectsSource->play(sys2Sound);
            showPortPrompt();
        }
    } else if (keys.wasKeyPressed(GLFW_KEY_ENTER)) {
        effectsSource->play(sys1Sound);
        confirmField();
    } else if (keys.isKeyDown(GLFW_KEY_DELETE)) {
        // Tests for a held key, so the field stays empty and typed text is ignored for as long as
        // DELETE is down.
        setField("");
    } else if (keys.wasKeyPressed(GLFW_KEY_BACKSPACE)) {
        if (!fieldText_.empty()) {
            setField(fieldText_.substr(0, fieldText_.size() - 1));
        }
    } else if (keys.isKeyDown(GLFW_KEY_LEFT_CONTROL) && keys.wasKeyPressed(GLFW_KEY_V)) {
        paste();
    } else if (!keys.typedText().empty()) {
        setField(fieldText_ + keys.typedText());
    }
}

// Undoes the latest confirmed step by testing the flags from last to first, and quits when none is
// set. The field is reloaded from the stored value, so an edit that was not confirmed with ENTER
// is lost.
void ClientInitLevel::stepBack() {
    if (portDone_) {
        // The attempt (or the fresh connection) goes with its host, so the
        // server keeps no peer for it.
        game().disconnect();
        showPortPrompt();
    } else if (addressDone_) {
        addressDone_ = false;
        setField(serverAddress_);
        prompt_->setText(AddressPrompt);
    } else if (nameDone_) {
        nameDone_ = false;
        setField(name_);
        prompt_->setText(NamePrompt);
    } else {
        Kestrum::Game::quit();
    }
}

// The first flag that is not set tells which value the field holds. The port step sets no flag
// here, since startConnecting may still reject the number.
void ClientInitLevel::confirmField() {
    if (!nameDone_) {
        nameDone_ = true;
        name_ = fieldText_;
        prompt_->setText(AddressPrompt);
        setField(serverAddress_);
    } else if (!addressDone_) {
        addressDone_ = true;
        serverAddress_ = fieldText_;
        prompt_->setText(PortPrompt);
        setField(port_);
    } else {
        port_ = fieldText_;
        startConnecting();
    }
}

void ClientInitLevel::startConnecting() {
    const std::optional<uint16_t> port = parsePort(port_);
    // 0 stands for a port that could not be parsed.
    portNumber_ = port ? *port : 0;
    // 0, no digits or out of range: the port prompt stays.
    if (!port) {
        return;
    }
    prompt_->setText(ConnectingPrompt);
    // Set before connect, because a failure there goes through showPortPrompt, which has to clear
    // it again.
    portDone_ = true;
    field_->setVisible(false);
    if (!game().connect(serverAddress_, *port)) {
        // The address does not resolve: nothing to wait for.
        effectsSource->play(sys2Sound);
        showPortPrompt();
    }
}

// Clearing portDone_ hands the keys back to the field. The name and address flags stay set, so
// ENTER tries again with the edited port and ESCAPE goes on to the address.
void ClientInitLevel::showPortPrompt() {
    portDone_ = false;
    setField(port_);
    prompt_->setText(PortPrompt);
    field_->setVisible(true);
}

void ClientInitLevel::paste() {
    Kestrum::Window* window = Kestrum::Game::window();
    // The clipboard is read through the window's GLFW handle, so without a window nothing is
    // pasted.
    if (!window) {
        return;
    }
    setField(fieldText_ + pastedText(glfwGetClipboardString(window->handle())));
}

// The one place that writes fieldText_. Edits build on that string and not on the box, so text
// that does not fit is still kept and confirmed.
void ClientInitLevel::setField(const std::string& text) {
    fieldText_ = text;
    // The box shows what fits of it; a full box cuts only its own copy.
    field_->setText(fieldText_);
}

void ClientInitLevel::loadConnectData() {
    ConnectData data = ConnectData::load(DataFile);
    name_ = std::move(data.name);
    serverAddress_ = std::move(data.serverAddress);
    port_ = std::move(data.port);
}

void ClientInitLevel::saveConnectData() const {
    ConnectData{name_, serverAddress_, port_}.save(DataFile);
}

void ClientInitLevel::spawnCloud() {
    addParticle(CloudParticle::draw(this, CloudBaseSize, EnteringDrift));
}

void ClientInitLevel::spawnInitialCloud() {
    // With the camera at 19.53125 the limit is 17.578125.
    const float left = Kestrum::Game::camera()->x() - InitialCloudSpread;
    addParticle(CloudParticle::draw(this, CloudBaseSize, InitialDrift, left));
}

std::string ClientInitLevel::promptText() const {
    return prompt_->text();
}

std::string ClientInitLevel::fieldText() const {
    return fieldText_;
}

bool ClientInitLevel::isFieldVisible() const {
    return field_->isVisible();
}

}  // namespace CoglingGame
