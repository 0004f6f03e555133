/*
 * Runs the game's rules on top of NetworkedGame, for a headless server and a windowed client
 * alike. On the server, a client's hello, ready toggles and chat lines change peer records and
 * counters, and the result is broadcast as an encoded event or text. On the client, those events
 * are decoded and applied to its own copies of the counters, the fight level, the sounds and the
 * screen elements. The unique_ptr members own the levels and elements, while raw globals give
 * other code access to them. init() has to run before any handler, because it builds the levels
 * and sets those globals.
 */
#include "CoglingGame.h"

#include <cstdio>

#include "Globals.h"
#include "ObjectFactory.h"
#include "ObjectKinds.h"
#include "audio/SoundSource.h"
#include "chat/ChatLog.h"
#include "chat/ChatText.h"
#include "core/ConsoleText.h"
#include "core/Random.h"
#include "elements/CoglingSling.h"
#include "hud/HudText.h"
#include "levels/ClientInitLevel.h"
#include "levels/FightLevel.h"
#include "levels/WaitLevel.h"
#include "net/GameMessages.h"
#include "net/ObjectMessages.h"
#include "net/PeerRecord.h"
#include "render/DrawableInterface.h"
#include "render/Spriteset2D.h"
#include "render/DrawableText.h"
#include "render/Stage.h"
#include "weapons/Weapon.h"

namespace CoglingGame {

// Set by init(), not by the constructor, so a game that was constructed but not initialised is not
// the current one.
CoglingGame* CoglingGame::instance_ = nullptr;

namespace {

constexpr float NoticeGreen = 0.3f;
const glm::vec3 NewcomerPosition{1.0f, 1.0f, -1.0f};

// On a 64-bit platform the cast keeps the low 32 bits of the address. One object gives the same
// seed each time, which lets init() repeat the seed the constructor used.
uint32_t seedOf(const void* address) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address));
}

// The test for wave > 0 matters because 0 % 5 is 0 too: 5, 10 and 15 pass, 0 does not.
bool isMultipleOfFive(int32_t wave) {
    return wave > 0 && wave % 5 == 0;
}

// Frees what the game owns and clears the global that points to it.
template <typename T>
void release(std::unique_ptr<T>& owned, T*& global) {
    // The global is cleared after the object is gone, so code run by the destructor still finds it
    // set. An empty owner, as for the client's elements on a headless game, is fine: reset() does
    // nothing and the global becomes null.
    owned.reset();
    global = nullptr;
}

}  // namespace

// Runs before the base class is constructed, so it may use the object's address but none of its
// members. Remainders 0 to 3 pick a rare title and any other remainder gives the default. Seeding
// here changes the shared generator; init() seeds it again.
std::string CoglingGame::randomTitle(const void* address) {
    Kestrum::srand15(seedOf(address));
    switch (Kestrum::rand15() % 20) {
    case 0: return "Pellwick";
    case 1: return "Tumbrelle";
    case 2: return "Skarrow";
    case 3: return "Flintaro";
    default: return "Brindlemoor";
    }
}

CoglingGame::CoglingGame(bool headless, int32_t port, int32_t playerCap)
    : NetworkedGame(randomTitle(this), headless, port, playerCap) {}

// The server's form: headless, so init() stops after the two levels.
CoglingGame::CoglingGame(int32_t port, int32_t playerCap) : CoglingGame(true, port, playerCap) {}

// The client's form: not headless, so init() also builds the screen elements, chat log and sound
// sources.
CoglingGame::CoglingGame() : CoglingGame(false, 0, 1) {}

CoglingGame::~CoglingGame() {
    // The levels go first: their stages hold the chat log and the screen
    // elements, which must not be freed under them.
    setStage(nullptr);
    release(waitLevel_, waitLevel);
    release(fightLevel_, fightLevel);
    release(clientInitLevel_, clientInitLevel);

    // These exist on a client alone. The levels whose stages refer to them are already gone at
    // this point.
    release(chatLog_, chatLog);
    release(statusText_, statusText);
    release(gameOverText_, gameOverText);
    release(gameOverBackground_, gameOverBackground);
    release(debugText_, debugText);
    release(coverBanner_, coverBanner);
    release(musicSource_, musicSource);
    release(effectsSource_, effectsSource);
    // Last of the owned things, after the elements and sound sources have been destroyed.
    resources_.release();
    // Another game may have run init() since and become the current one; its pointer must survive
    // this destructor.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void CoglingGame::init() {
    instance_ = this;
    // The generator restarts from the seed that chose the title.
    Kestrum::srand15(seedOf(this));
    const bool headless = isHeadless();
    if (!headless) {
        // The levels' decoration is made of them.
        resources_.loadSpritesets();
    }
    // Both levels are built and their globals set before either is registered or initClient()
    // runs, since initClient() reaches their stages through the globals. addLevel() gets raw
    // pointers; ownership stays with the members.
    waitLevel_ = std::make_unique<WaitLevel>(headless);
    fightLevel_ = std::make_unique<FightLevel>(headless);
    waitLevel = waitLevel_.get();
    fightLevel = fightLevel_.get();
    addLevel(waitLevel);
    addLevel(fightLevel);
    if (!headless) {
        initClient();
    }
}

// The order counts: createScreenElements() sets the globals that the loop below puts on the
// stages, and the connect screen becomes current once everything else is there.
void CoglingGame::initClient() {
    createScreenElements();
    clientInitLevel_ = std::make_unique<ClientInitLevel>();
    clientInitLevel = clientInitLevel_.get();

    chatLog_ = std::make_unique<ChatLog>();
    chatLog = chatLog_.get();
    chatLog->addToStage(waitLevel->stage());
    chatLog->addToStage(fightLevel->stage());
    // The casts give the braced list one element type, without which it would not compile. Both
    // stages share the same four elements, so a change to the status text, for example, holds in
    // the lobby and in the fight.
    for (Kestrum::Level* level : {static_cast<Kestrum::Level*>(waitLevel), static_cast<Kestrum::Level*>(fightLevel)}) {
        level->stage()->add2D(statusText);
        level->stage()->add2D(gameOverText);
        level->stage()->add2D(gameOverBackground);
        level->stage()->add2D(debugText);
    }

    musicSource_ = std::make_unique<Kestrum::SoundSource>(0.0f, 0.0f, 0.0f);
    musicSource_->setLooping(true);
    effectsSource_ = std::make_unique<Kestrum::SoundSource>(0.0f, 0.0f, 0.0f);
    musicSource = musicSource_.get();
    effectsSource = effectsSource_.get();
    resources_.loadSounds();

    setCurrentLevel(clientInitLevel);
}

void CoglingGame::createScreenElements() {
    statusText_ = std::make_unique<Kestrum::DrawableText>(5.0f, 640.0f, 0.9f, 250.0f, 55.0f);
    statusText_->setColour(0.0f, 0.0f, 0.0f, 1.0f);
    statusText_->setSpaceAdvance(12.8f);
    statusText_->setGlyphExtra(-10.0f);

    gameOverText_ = std::make_unique<Kestrum::DrawableText>(100.0f, 200.0f, 0.9f, 500.0f, 358.0f);
    gameOverText_->setColour(0.0f, 0.0f, 0.0f, 1.0f);
    gameOverText_->setLineSpacing(5.0f);
    gameOverText_->setSpaceAdvance(15.36f);
    gameOverText_->setGlyphExtra(-8.0f);
    gameOverText_->setVisible(false);

    // Tied to the text's numbers: it starts 5 units before 100, 200 on both axes and is 10 wider
    // and 20 taller than 500 by 358. Change the two together. Both stay hidden until onGameOver()
    // shows them.
    gameOverBackground_ = std::make_unique<Kestrum::DrawableInterface>(whiteSheet, 95.0f, 195.0f, 0.8f);
    gameOverBackground_->scale(510.0f, 378.0f);
    gameOverBackground_->setColour(1.0f, 1.0f, 1.0f, 0.4f);
    gameOverBackground_->setVisible(false);

    debugText_ = std::make_unique<Kestrum::DrawableText>(5.0f, 575.0f, 0.9f, 300.0f, 75.0f);
    debugText_->setColour(0.0f, 0.0f, 0.0f, 1.0f);
    debugText_->setSpaceAdvance(12.8f);
    debugText_->setGlyphExtra(-10.0f);

    coverBanner_ = std::make_unique<Kestrum::DrawableInterface>(whiteSheet, 0.0f, 0.0f, 0.99f);
    coverBanner_->scale(1000.0f, 700.0f);
    coverBanner_->setColour(0.0f, 0.0f, 0.0f, 1.0f);

    statusText = statusText_.get();
    gameOverText = gameOverText_.get();
    gameOverBackground = gameOverBackground_.get();
    debugText = debugText_.get();
    coverBanner = coverBanner_.get();
}

// Passes the typed name through helloName(), the function onClientHello() applies to the received
// one. A headless game has no connect screen and gets 0.
size_t CoglingGame::playerNameLength() {
    if (!clientInitLevel) {
        return 0;
    }
    // The server prefixes the name it kept of the hello, not the one typed.
    const std::string& name = clientInitLevel->name();
    return helloName(reinterpret_cast<const unsigned char*>(name.data()), name.size()).size();
}

std::string CoglingGame::waveStatus() {
    return waveStatusText(fightLevel->wave(), fightLevel->betweenWaves());
}

// --- Airship -------------------------------------------------------------------

void CoglingGame::healAirship(uint32_t n) {
    // The inner min keeps the unsigned subtraction from wrapping should the health exceed the
    // maximum. With a maximum of 100 and a health of 95, healing 20 finds room for 5 and stops at
    // 100.
    const uint32_t room = airshipMaxHealth_ - std::min(airshipHealth_, airshipMaxHealth_);
    airshipHealth_ += std::min(room, n);
    broadcastAirshipHealth();
}

void CoglingGame::damageAirship(uint32_t n) {
    if (n == 0) {
        return;
    }
    // Compares before subtracting, as the health is unsigned: 8 damage to a health of 5 gives 0
    // instead of wrapping to a huge number. Reaching 0 is merely broadcast here; ending the match
    // is not done in this method.
    airshipHealth_ = n > airshipHealth_ ? 0 : airshipHealth_ - n;
    broadcastAirshipHealth();
}

// Server side of the return. The airship's health is not broadcast separately, because clients
// refill their own copy when the back-to-lobby event arrives.
void CoglingGame::returnToLobby() {
    airshipHealth_ = airshipMaxHealth_;
    gameRunning_ = false;
    readyCount_ = 0;
    // The flags must fall with the count. A flag left at 1 would make that player's next ready
    // toggle look like no change, and the count would miss them.
    for (const auto& entry : peers()) {
        if (Kestrum::PeerRecord* record = peerRecord(entry.second)) {
            record->ready = 0;
        }
    }
    broadcastEvent(encodeBackToLobby());
}

void CoglingGame::broadcastEvent(const std::vector<uint8_t>& message) {
    broadcast(message.data(), message.size());
}

void CoglingGame::broadcastPlayerCount() {
    // Players are the peers that said hello, not every open connection.
    broadcastEvent(encodePlayerCount(static_cast<int32_t>(greetedPeerCount())));
}

void CoglingGame::broadcastReadyCount() {
    broadcastEvent(encodeReadyCount(readyCount_));
}

void CoglingGame::broadcastAirshipHealth() {
    // The event carries the health in one byte. Without the limit a health of 300 would arrive as
    // 44; with it clients see 255.
    broadcastEvent(encodeAirshipHealth(static_cast<uint8_t>(std::min<uint32_t>(airshipHealth_, 255))));
}

// --- Server handlers -------------------------------------------------------------

void CoglingGame::onClientMessage(ENetPeer* peer, const uint8_t* data, size_t length) {
    // Handles ready toggles. One that cannot be decoded, or comes from a peer without a player, is
    // counted as dropped before it touches any allowance.
    Kestrum::PeerRecord* record = peerRecord(peer);
    const std::optional<bool> ready = decodeReadyToggle(data, length);
    // Only a player who said hello counts towards the start of a match.
    if (!record || !record->player || !ready) {
        countDropped();
        return;
    }
    // The allowance is spent before the toggle is compared with the player's state, since even a
    // toggle that changes nothing ends in a broadcast.
    if (!takeReadyToggle(*record)) {
        ++readyTogglesDropped_;
        return;
    }
    // The count moves only when the flag changes, so two ready toggles in a row count the player
    // once and two unready ones cannot push the count below its true value.
    if (!*ready && record->ready) {
        record->ready = 0;
        --readyCount_;
    } else if (*ready && !record->ready) {
        record->ready = 1;
        ++readyCount_;
    }
    broadcastReadyCount();
}

// The allowance entry is created by onClientHello() and erased on disconnect; with no entry the
// toggle is refused.
bool CoglingGame::takeReadyToggle(const Kestrum::PeerRecord& record) {
    auto it = allowances_.find(record.id);
    if (it == allowances_.end()) {
        return false;
    }
    // Each toggle is told to everyone: over its allowance it is dropped, so
    // that one player cannot bury the others' connections under broadcasts.
    Allowances& allowance = it->second;
    // One accepted toggle clears the streak, so the flood limit measures refusals in an unbroken
    // row, not their total.
    if (allowance.ready.take(enet_time_get())) {
        allowance.readyRefusedInARow = 0;
        return true;
    }
    // No client of ours sends on after that many refusals. Such a flood
    // costs the server more to receive than to drop: it is disconnected, at
    // the end of the tick once its player is in a level.
    if (++allowance.readyRefusedInARow >= ReadyFloodToggles) {
        // If no level is found for the player, nothing is scheduled yet. The streak stays at or
        // above the limit, so the next refusal tries again.
        if (Kestrum::Level* level = findLevel(record.levelId)) {
            level->disconnectPeerLater(record.id);
        }
    }
    return false;
}

void CoglingGame::onClientHello(ENetPeer* peer, const uint8_t* data, size_t length) {
    Kestrum::PeerRecord* record = peerRecord(peer);
    // A second hello would build a second player with the same id.
    if (!record || record->player) {
        countDropped();
        return;
    }
    const std::string name = helloName(data, length);
    // The cleaning by consoleText() is for the printed line; the record keeps the name as
    // helloName() returned it.
    std::printf("Name: %s\n", Kestrum::consoleText(name).c_str());
    record->name = name;
    record->levelId = WaitLevelId;

    // In no level until the end of the tick: its transfer owns it till then
    // and hands it to the lobby.
    auto player = std::make_unique<CoglingSling>(peer, record->id, waitLevel, false, 0, NewcomerPosition,
                                                 glm::vec3(0.0f));
    // The raw pointer is stored before release() gives up ownership on the next line. From here on
    // the record refers to the player without owning it.
    record->player = player.get();
    player.release()->queueLevelTransfer(WaitLevelId, ArenaLayout{});
    // Assignment through the index replaces whatever is stored under this id, so the player begins
    // with fresh allowances.
    allowances_[record->id] = Allowances{};

    broadcastPlayerCount();
    // A running match is announced with its current wave, to everyone. Otherwise the ready count
    // goes to the newcomer alone, as the others were told of each change.
    if (gameRunning_) {
        broadcastEvent(encodeWaveStart(fightLevel->wave()));
    } else {
        const auto count = encodeReadyCount(readyCount_);
        sendTo(count.data(), count.size(), peer);
    }
    broadcastText(name + " has connected.", static_cast<uint8_t>(TextStyle::Notice));
}

void CoglingGame::onClientText(ENetPeer* peer, const char* text, size_t length, uint8_t /*kind*/) {
    Kestrum::PeerRecord* record = peerRecord(peer);
    // Chat speaks for a player: nobody speaks before saying hello.
    if (!record || !record->player) {
        countDropped();
        return;
    }
    // Over its allowance a line is dropped: the others' chat still goes out.
    auto allowance = allowances_.find(record->id);
    // The end test comes first, so a missing entry is not dereferenced. Chat has an allowance
    // separate from ready toggles: using up one leaves the other intact.
    if (allowance == allowances_.end() || !allowance->second.chat.take(enet_time_get())) {
        ++chatLinesDropped_;
        return;
    }
    // The name comes from the server's record and the style from composeChatLine(); the kind sent
    // by the client is ignored.
    const ChatLine line = composeChatLine(record->name, text, length);
    broadcastText(line.text, static_cast<uint8_t>(line.style));
}

void CoglingGame::onClientDisconnected(ENetPeer* peer) {
    Kestrum::PeerRecord* record = peerRecord(peer);
    // One that never said hello was never announced: its going is no news.
    if (!record || !record->greeted) {
        return;
    }
    allowances_.erase(record->id);
    broadcastPlayerCount();
    broadcastText(record->name + " has disconnected.", static_cast<uint8_t>(TextStyle::Notice));
    // The static_cast relies on onClientHello() having stored a CoglingSling here. A null pointer
    // stays null and is tested below.
    auto* player = static_cast<Player*>(record->player);
    if (gameRunning_ && player && player->hitPoints() == 0) {
        fightLevel->removeDeadPlayer(player);
    } else if (record->ready) {
        record->ready = 0;
        --readyCount_;
        broadcastReadyCount();
    }
}

// --- Client handlers -------------------------------------------------------------

void CoglingGame::onServerMessage(const uint8_t* data, size_t length) {
    // Mirrors the server's state on the client. A message that does not decode changes nothing
    // except the dropped count.
    const std::optional<ServerEvent> event = decodeServerEvent(data, length);
    if (!event) {
        countDropped();
        return;
    }
    switch (event->kind) {
    case EventKind::ReadyCount:
        readyCount_ = event->value;
        break;
    case EventKind::PlayerCount:
        playerCount_ = event->value;
        break;
    case EventKind::BackToLobby:
        // Repeats what returnToLobby() did on the server, and also clears this client's own ready
        // state.
        airshipHealth_ = airshipMaxHealth_;
        gameRunning_ = false;
        localReady_ = false;
        readyCount_ = 0;
        break;
    case EventKind::WaveStart:
        // The server sends this event on a hello during a match too, so it can arrive for a wave
        // already under way.
        fightLevel->onWaveStart(event->value);
        gameRunning_ = true;
        if (isMultipleOfFive(event->value)) {
            effectsSource->play(enemy1Sound);
            musicSource->play(balloonSound);
        } else {
            effectsSource->play(beginSound);
        }
        break;
    case EventKind::WaveComplete:
        fightLevel->onWaveComplete(event->value);
        // Set for wave 0 as well, though that value skips the win sound and the banner.
        gameRunning_ = true;
        if (event->value > 0) {
            effectsSource->play(winSound);
            fightLevel->setBannerX(700.0f);
        }
        musicSource->stop();
        break;
    case EventKind::PlayerEvent:
        onPlayerEvent(*event);
        break;
    case EventKind::AirshipHealth:
        airshipHealth_ = event->amount;
        break;
    case EventKind::GameOverStatistics:
        onGameOver(*event);
        break;
    }
}

// Gives null both for an unknown id and for an object that is not a Player, so callers must check.
// The search covers the fight level, not the lobby.
Player* CoglingGame::fightPlayer(uint32_t id) const {
    return dynamic_cast<Player*>(fightLevel->findObject(id));
}

void CoglingGame::onPlayerEvent(const ServerEvent& event) {
    switch (event.playerEvent) {
    case PlayerEventKind::Pickup:
        onPickupNotice(event);
        break;
    case PlayerEventKind::Equip:
        if (Player* player = fightPlayer(static_cast<uint32_t>(event.value))) {
            player->equipWeapon(event.type);
            // The leading :: is needed: inside the class, plain CoglingGame names the class and
            // not the namespace that holds localPlayer(). Other players' weapons change silently.
            if (player == ::CoglingGame::localPlayer() && player->soundSource()) {
                player->soundSource()->play(equipSound);
            }
        }
        break;
    case PlayerEventKind::Health:
        onHealthEvent(event);
        break;
    }
}

void CoglingGame::onPickupNotice(const ServerEvent& event) {
    const uint8_t type = event.type;
    if (isEffect(type)) {
        // Effects can belong to any player in the fight, so the event names one by id in its
        // value. An id not found here is ignored.
        Player* player = fightPlayer(static_cast<uint32_t>(event.value));
        if (!player) {
            return;
        }
        const KindRow& kind = kindOf(type);
        player->addEffect(static_cast<char>(type), type != TypeId::ShieldBoost);
        // A bonus of 0 in the kind's row means this effect does not alter jumping; the speed bonus
        // below works the same way.
        if (kind.jumpBonus != 0.0f) {
            player->addJumpBonus(kind.jumpBonus);
        }
        if (kind.speedBonus != 0.0f) {
            player->addSpeed(kind.speedBonus);
        }
        if (player == ::CoglingGame::localPlayer() && player->soundSource()) {
            player->soundSource()->play(powerupSound);
        }
        return;
    }
    // The stat and heal notices always concern this client's own player.
    Player* player = ::CoglingGame::localPlayer();
    if (!player || !player->weapon()) {
        return;
    }
    Weapon* weapon = player->weapon();
    switch (type) {
    case TypeId::PowerBoost: weapon->boostPower(StatBoostAmount); break;
    case TypeId::SpeedBoost: weapon->boostSpeed(StatBoostAmount); break;
    case TypeId::DelayBoost: weapon->boostDelay(StatBoostAmount); break;
    case TypeId::ShotBoost: weapon->boostShots(StatBoostAmount); break;
    // Heals land here: the weapon is left alone and just the sound below is played. Hit points are
    // set by the separate health event.
    default: break;
    }
    if (player->soundSource()) {
        player->soundSource()->play(isHeal(type) ? healSound : powerupSound);
    }
}

void CoglingGame::onHealthEvent(const ServerEvent& event) {
    // In this event the player's id is in type, not in value as for pickups and equips; amount
    // holds the new hit points.
    Player* player = fightPlayer(event.type);
    if (!player) {
        return;
    }
    const uint32_t old = player->hitPoints();
    const uint32_t now = event.amount;
    if (old > now) {
        if (player->soundSource()) {
            player->soundSource()->play(hurtSound);
        }
        // Takes the difference: going from 5 to 3 deals 2 damage.
        player->damage(old - now, 0);
        player->removeShield();
    } else if (old == now && player->hasEffect(ShieldEffect)) {
        // Unchanged hit points on a shielded player are treated as a hit the shield took: the hurt
        // sound plays and the shield goes.
        if (player->soundSource()) {
            player->soundSource()->play(hurtSound);
        }
        player->removeShield();
    }
    // Runs in every case, so the server's figure has the last word over whatever damage() left,
    // and a rise in hit points is applied here alone.
    player->setHitPoints(event.amount);
    // A player at 0 loses the weapon boosts gathered through pickup notices.
    if (player->hitPoints() == 0 && player->weapon()) {
        player->weapon()->resetStats();
    }
}

void CoglingGame::onGameOver(const ServerEvent& event) {
    effectsSource->stop();
    effectsSource->play(loseSound);
    musicSource->stop();
    if (Player* player = ::CoglingGame::localPlayer(); player && player->weapon()) {
        player->weapon()->resetStats();
    }
    // The wave comes from the client's own fight level, the other figures from the event.
    gameOverText->setText(gameOverMessage(fightLevel->wave(), event.figures));
    gameOverText->setVisible(true);
    gameOverBackground->setVisible(true);
}

void CoglingGame::onServerText(const char* text, size_t length, uint8_t kind) {
    // A kind that is neither chat nor notice shows nothing.
    const std::string line = shownTextLine(text, length);
    if (kind == static_cast<uint8_t>(TextStyle::Chat)) {
        chatLog->addMessage(line, 0.0f, 0.0f, 0.0f);
    } else if (kind == static_cast<uint8_t>(TextStyle::Notice)) {
        chatLog->addMessage(line, 0.0f, NoticeGreen, 0.0f);
    }
}

void CoglingGame::onDisconnected() {
    // Must come before the switch below, after which the current level would be the connect
    // screen. Only the level being left is emptied.
    if (Kestrum::Level* level = currentLevel()) {
        level->clear();
    }
    chatLog->clear();
    setCurrentLevel(clientInitLevel);
    gameRunning_ = false;
    localReady_ = false;
    airshipHealth_ = airshipMaxHealth_;
}

void CoglingGame::onClientTick() {
    Player* player = ::CoglingGame::localPlayer();
    // Input is sent when it changed, not on every tick. The flags are cleared after sending, so
    // one change is not sent again on the next tick.
    if (player && player->hasInputChanged()) {
        Kestrum::NetworkedObject::sendLocalInput(serverPeer());
        player->clearSendFlags();
    }
}

std::string CoglingGame::helloPayload() {
    // A reference on purpose: the default name is written back to the connect screen, where
    // playerNameLength() reads it later.
    std::string& name = clientInitLevel->name();
    if (name.empty()) {
        name = DefaultPlayerName;
    }
    // The server keeps no more than this of it.
    return name.substr(0, MaxNameLength);
}

// --- Factories -------------------------------------------------------------------

void CoglingGame::createObject(const Kestrum::ObjectCreate& message) {
    Kestrum::Level* level = currentLevel();
    if (!level) {
        return;
    }
    std::unique_ptr<Kestrum::NetworkedObject> object = ObjectFactory::create(message, level, ownPeerId());
    // Taken before the move below, which leaves the unique_ptr empty.
    Kestrum::NetworkedObject* added = object.get();
    if (!object || !level->addObject(std::move(object))) {
        return;
    }
    // A client's own player carries its peer id, because onClientHello() builds the player with
    // the record's id.
    if (message.typeId == TypeId::CoglingSling && message.id == ownPeerId()) {
        setLocalPlayer(added);
    }
    if (message.typeId == TypeId::SpicyCurryShot) {
        // The sound comes from whoever fired the shot. The owner may be missing from the level or
        // have no sound source, and the shot then appears silently.
        if (auto* owner = dynamic_cast<GameElement*>(level->findObject(message.owner)); owner && owner->soundSource()) {
            owner->soundSource()->play(flameSound);
        }
    }
}

Kestrum::Level* CoglingGame::levelFromMessage(const Kestrum::LevelChange& message) {
    switch (message.levelId) {
    case WaitLevelId:
        return waitLevel;
    case FightLevelId:
        // The layout is applied before the level is handed back to the caller. The lobby ignores
        // the message's layout, and an unknown id gives null.
        fightLevel->configure(message.layout);
        return fightLevel;
    default:
        return nullptr;
    }
}

}  // namespace CoglingGame
