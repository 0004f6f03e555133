#pragma once
// A player played by a script against a real brindlemoor-server, for load
// tests: it connects, says hello, toggles ready in the lobby, plays at random
// in the arena (walks, jumps, aims and fires), follows the return to the
// lobby and readies up again. It keeps what it saw and what it cost on the
// wire (ENet's own counters, headers and compression included).
// runScriptedPlayers drives several of them in one thread at 60 ticks per
// second; the brindlemoor-players tool and the load tests use it.

#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "support/net/RawClient.h"

namespace TestSupport {

struct PlayerReport {
    std::string name;
    bool connected = false;  // the connection was ever up
    int disconnects = 0;
    double seconds = 0.0;
    // ENet's counters of this player's host.
    uint64_t bytesSent = 0;
    uint64_t bytesReceived = 0;
    uint64_t packetsSent = 0;
    uint64_t packetsReceived = 0;
    // What it did and saw.
    int inputsSent = 0;
    int readyToggles = 0;
    std::vector<int32_t> levels;        // every level change, in order
    std::vector<int32_t> wavesStarted;  // WaveStart values, in order
    int wavesCompleted = 0;
    int backToLobby = 0;
    int statistics = 0;  // GameOverStatistics received
    std::map<int32_t, int> created;  // objects created, by type id
    int removed = 0;
    int texts = 0;
    int events = 0;
    int undecoded = 0;  // messages it could not read
};

class ScriptedPlayer {
public:
    ScriptedPlayer(std::string name, uint32_t seed);

    void connect(const std::string& server, uint16_t port);
    // One tick: takes in what arrived, then acts.
    void tick(uint32_t tickIndex);
    void leave();

    bool isConnected() const { return client_.isConnected(); }
    int32_t level() const { return level_; }
    PlayerReport report(double seconds) const;

private:
    void take(const ReceivedPacket& packet);
    void takeEvent(const std::vector<uint8_t>& bytes);
    void takeObject(const std::vector<uint8_t>& bytes);
    void play(uint32_t tickIndex);
    void sendReady();

    RawClient client_;
    std::mt19937 random_;
    PlayerReport seen_;
    bool wasConnected_ = false;
    bool helloSent_ = false;
    bool ready_ = false;
    int32_t level_ = -1;
    int readyDelay_ = 0;
    uint8_t buttons_ = 0;
    float aimX_ = 0.0f;
    float aimY_ = 0.0f;
};

struct SwarmOptions {
    std::string server = "127.0.0.1";
    uint16_t port = 9876;
    int players = 4;
    std::chrono::milliseconds duration{10000};
    uint32_t seed = 1;
};

// Runs the players for the duration (a connection that never came up ends
// nothing early) and reports on each.
std::vector<PlayerReport> runScriptedPlayers(const SwarmOptions& options);
std::string formatReports(const std::vector<PlayerReport>& reports);

}  // namespace TestSupport
