#pragma once
// A player played by a script against a real brindlemoor-server, for load
// tests: it connects, says hello, toggles ready in the lobby, plays at random
// in the arena (walks, jumps, aims and fires; or, recklessly, walks off the
// deck), follows the return to the lobby and readies up again. It keeps what it saw and what it cost on the
// wire (ENet's own counters, headers and compression included).
// runScriptedPlayers drives several of them in one thread at 60 ticks per
// second; the brindlemoor-players tool and the load tests use it.

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/net/RawClient.h"

namespace TestSupport {

// How a scripted player plays in the arena.
enum class PlayStyle {
    Wander,    // walks both ways, jumps and fires at random
    Reckless,  // heads for the deck's left end and over it, so every fall
               // costs a hit point and a match ends in bounded time
};

// One match as a player saw it: what the events told up to the server's
// return to the lobby, timed from its move into the arena.
struct MatchSeen {
    double seconds = 0.0;
    int32_t lastWave = 0;  // the last wave started
    int statistics = 0;    // GameOverStatistics received in it
    int waveGaps = 0;      // wave starts that did not follow the previous one
};

// One stay in the arena as the object messages told it, up to the level
// change out of it (the game over's events travel on another channel and may
// come before the last of these).
struct ArenaSeen {
    // Ids of the objects created there, and of those but players removed
    // there: the same for everyone who played the whole match.
    std::set<uint32_t> created;
    std::set<uint32_t> removed;
};

struct PlayerReport {
    std::string name;
    bool connected = false;  // the connection was ever up
    int joinAttempts = 0;    // connection attempts until it was in the lobby
    int disconnects = 0;     // drops once it was in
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
    // Mirrors of the server's counts, as last received.
    int32_t playerCount = -1;
    int32_t readyCount = -1;
    std::vector<MatchSeen> matches;  // finished ones
    std::vector<ArenaSeen> arenas;   // stays in the arena that ended
    // The most player objects it knew at once in the lobby, each time it
    // left it for the arena.
    std::vector<int> lobbyPlayersAtStart;
    int lobbyPlayersNow = -1;  // player objects it knows in the lobby now, -1 elsewhere
    // What reliable delivery must rule out: a create for an object it
    // already knows, a removal of one it never saw created.
    int duplicateCreates = 0;
    int unknownRemovals = 0;
    // How far the server's own-player keyframes lie from the previous one
    // moved on by its velocity for the time between their arrivals (up to
    // 0.6 s): what a client that only extrapolates would have to correct.
    std::vector<float> keyframeErrors;
};

class ScriptedPlayer {
public:
    ScriptedPlayer(std::string name, uint32_t seed, PlayStyle style = PlayStyle::Wander);

    void connect(const std::string& server, uint16_t port);
    // Readies in the lobby only once the server counts this many players,
    // as friends wait for one another: a match does not start while one of
    // them is still joining over a slow link.
    void setParty(int players) { party_ = players; }
    // One tick: takes in what arrived, then acts.
    void tick(uint32_t tickIndex);
    // A goodbye the server acknowledges; serviceOnly moves it along.
    void startLeaving();
    void serviceOnly();
    void leave();

    bool isConnected() const { return client_.isConnected(); }
    int32_t level() const { return level_; }
    PlayerReport report(double seconds) const;
    // Back in the lobby after the given number of matches, knowing exactly
    // the given number of players there and counting them connected.
    bool settledInLobby(int matches, int players) const;

private:
    void take(const ReceivedPacket& packet);
    void takeEvent(const std::vector<uint8_t>& bytes);
    void takeObject(const std::vector<uint8_t>& bytes);
    void takeState(const std::vector<uint8_t>& bytes);
    void enterLevel(int32_t level);
    void endMatch();
    int knownPlayers() const;
    void play(uint32_t tickIndex);
    void sendReady();

    RawClient client_;
    std::mt19937 random_;
    PlayStyle style_;
    // Objects of the current level it knows, by id, with their type ids.
    std::map<uint32_t, int32_t> known_;
    MatchSeen match_;
    ArenaSeen arena_;
    int lobbyPeak_ = 0;
    // Moves into the arena whose match has not yet ended.
    std::deque<std::chrono::steady_clock::time_point> fightEntries_;
    bool hasKeyframe_ = false;
    std::chrono::steady_clock::time_point keyframeTime_;
    float keyframeX_ = 0.0f;
    float keyframeY_ = 0.0f;
    float keyframeVX_ = 0.0f;
    float keyframeVY_ = 0.0f;
    // What the server's movement does with those velocities per tick.
    static constexpr float MaxStepX = 0.0390625f;
    static constexpr float MaxStepY = 0.0234375f;
    PlayerReport seen_;
    bool wasConnected_ = false;
    bool ready_ = false;
    int32_t level_ = -1;
    int readyDelay_ = 0;
    int party_ = 1;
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
    PlayStyle style = PlayStyle::Wander;
    // Above 0: stop early, once every player is back in the lobby after this
    // many matches and all of them know one another there.
    int matches = 0;
};

// Runs the players for the duration, or until they settled after the
// matches asked for (a connection that never came up ends nothing early),
// and reports on each.
std::vector<PlayerReport> runScriptedPlayers(const SwarmOptions& options);
// The keyframe error below which the given share (0 to 1) of them lie.
float keyframeErrorShare(const PlayerReport& report, double share);
std::string formatReports(const std::vector<PlayerReport>& reports);

}  // namespace TestSupport
