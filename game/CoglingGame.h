#pragma once
// The game class: the networked game of the wave-defence game. It holds the
// match-wide state both sides need (the airship's health, the ready and
// player counts, whether a match runs), loads the client's images and
// sounds, creates the levels, and fills the networked game's hooks: the
// message handlers and the object and level factories.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Resources.h"
#include "net/Allowance.h"
#include "net/NetworkedGame.h"

namespace Kestrum {
class DrawableInterface;
class DrawableText;
class SoundSource;
}  // namespace Kestrum

namespace CoglingGame {

class ChatLog;
class ClientInitLevel;
class FightLevel;
class Player;
class WaitLevel;
struct ServerEvent;

class CoglingGame : public Kestrum::NetworkedGame {
public:
    static constexpr uint32_t AirshipMaxHealth = 100;
    // Server: what one player may make everyone hear. Chat: a burst of 5
    // lines, then two a second. Ready toggles: a burst of 30, then twenty a
    // second, faster than anyone presses F4 by hand; a player refused ten
    // bursts' worth in a row is flooding and is disconnected.
    static constexpr uint32_t ChatBurstLines = 5;
    static constexpr uint32_t ChatMsPerLine = 500;
    static constexpr uint32_t ReadyBurstToggles = 30;
    static constexpr uint32_t ReadyMsPerToggle = 50;
    static constexpr uint32_t ReadyFloodToggles = 10 * ReadyBurstToggles;

    // The server: headless, listening on port for up to playerCap clients.
    CoglingGame(int32_t port, int32_t playerCap);
    // The client: a window, and no host until the player connects.
    CoglingGame();
    ~CoglingGame() override;

    // The window's title, drawn from the generator seeded with the address.
    static std::string randomTitle(const void* address);

    void init() override;

    // Server: saturating changes of the airship's health, each broadcast.
    void healAirship(uint32_t n);
    void damageAirship(uint32_t n);
    // Server, after a game over: full airship, no match, nobody ready.
    void returnToLobby();

    static CoglingGame* instance() { return instance_; }
    static uint32_t airshipHealth() { return instance_->airshipHealth_; }
    static uint32_t airshipMaxHealth() { return instance_->airshipMaxHealth_; }
    // A ship of another size, for tests of what heals it.
    void setAirshipMaxHealth(uint32_t health) { airshipMaxHealth_ = health; }
    static bool inputEnabled() { return instance_->inputEnabled_; }
    static void setInputEnabled(bool on) { instance_->inputEnabled_ = on; }
    static void setGameRunning() { instance_->gameRunning_ = true; }
    static int32_t playerCount() { return instance_->playerCount_; }
    static bool isLocalReady() { return instance_->localReady_; }
    bool isGameRunning() const { return gameRunning_; }
    // Client: the length of the player's name as the server keeps it from
    // the hello (at most 31 bytes, up to the first NUL).
    static size_t playerNameLength();
    // Client: the HUD's line on the match's wave.
    static std::string waveStatus();
    int32_t readyCount() const { return readyCount_; }
    // Server: chat lines and ready toggles dropped as over their sender's
    // allowance.
    uint64_t chatLinesDropped() const { return chatLinesDropped_; }
    uint64_t readyTogglesDropped() const { return readyTogglesDropped_; }
    void setLocalReady(bool ready) { localReady_ = ready; }

protected:
    void onClientMessage(ENetPeer* peer, const uint8_t* data, size_t length) override;
    void onServerMessage(const uint8_t* data, size_t length) override;
    void createObject(const Kestrum::ObjectCreate& message) override;
    void onClientTick() override;
    Kestrum::Level* levelFromMessage(const Kestrum::LevelChange& message) override;
    void onClientText(ENetPeer* peer, const char* text, size_t length, uint8_t kind) override;
    void onServerText(const char* text, size_t length, uint8_t kind) override;
    std::string helloPayload() override;
    void onClientHello(ENetPeer* peer, const uint8_t* data, size_t length) override;
    void onClientDisconnected(ENetPeer* peer) override;
    void onDisconnected() override;

private:
    CoglingGame(bool headless, int32_t port, int32_t playerCap);
    void initClient();
    void createScreenElements();
    // Server: whether a ready toggle of this player is within its allowance.
    bool takeReadyToggle(const Kestrum::PeerRecord& record);
    void broadcastEvent(const std::vector<uint8_t>& message);
    void broadcastReadyCount();
    void broadcastPlayerCount();
    void broadcastAirshipHealth();

    void onPlayerEvent(const ServerEvent& event);
    void onPickupNotice(const ServerEvent& event);
    void onHealthEvent(const ServerEvent& event);
    void onGameOver(const ServerEvent& event);
    // A player of the fight level, or null: the id may name anything.
    Player* fightPlayer(uint32_t id) const;

    static CoglingGame* instance_;

    uint32_t airshipHealth_ = AirshipMaxHealth;
    uint32_t airshipMaxHealth_ = AirshipMaxHealth;
    bool inputEnabled_ = true;
    bool gameRunning_ = false;
    bool localReady_ = false;
    int32_t readyCount_ = 0;
    int32_t playerCount_ = 0;
    struct Allowances {
        Allowance chat{ChatBurstLines, ChatMsPerLine};
        Allowance ready{ReadyBurstToggles, ReadyMsPerToggle};
        uint32_t readyRefusedInARow = 0;
    };
    // Server: each player's allowances, by peer id.
    std::map<uint32_t, Allowances> allowances_;
    uint64_t chatLinesDropped_ = 0;
    uint64_t readyTogglesDropped_ = 0;

    Resources resources_;
    std::unique_ptr<WaitLevel> waitLevel_;
    std::unique_ptr<FightLevel> fightLevel_;
    std::unique_ptr<ClientInitLevel> clientInitLevel_;
    std::unique_ptr<ChatLog> chatLog_;
    std::unique_ptr<Kestrum::DrawableText> statusText_;
    std::unique_ptr<Kestrum::DrawableText> gameOverText_;
    std::unique_ptr<Kestrum::DrawableInterface> gameOverBackground_;
    std::unique_ptr<Kestrum::DrawableText> debugText_;
    std::unique_ptr<Kestrum::DrawableInterface> coverBanner_;
    std::unique_ptr<Kestrum::SoundSource> musicSource_;
    std::unique_ptr<Kestrum::SoundSource> effectsSource_;
};

}  // namespace CoglingGame
