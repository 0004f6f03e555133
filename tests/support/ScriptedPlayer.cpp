/*
 * Plays clients through lobby and arena by what the server sends: tick services the connection,
 * hands each received packet to the take methods by channel, then lets play choose and send input.
 * Everything seen gathers in seen_, the running report; match_ and arena_ hold the current match
 * and arena stay until endMatch and enterLevel move them there. A match is closed by an event and
 * a stay by a level change, since the two arrive on different channels. runScriptedPlayers ticks
 * its players in one thread, takes their reports and only then disconnects them.
 */
#include "support/ScriptedPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <thread>

#include "Globals.h"
#include "net/Channels.h"
#include "net/GameMessages.h"
#include "net/ObjectMessages.h"
#include "net/PlayerInput.h"
#include "net/StateMessages.h"
#include "support/net/Encoded.h"

namespace TestSupport {

namespace {

constexpr uint8_t Left = 1 << 0;
constexpr uint8_t Right = 1 << 1;
constexpr uint8_t Jump = 1 << 2;
constexpr uint8_t Fire = 1 << 3;
constexpr uint32_t TicksPerSecond = 60;
// The level's extent in world units: aims fall anywhere in it.
constexpr float LevelWidth = 39.0625f;
constexpr float LevelHeight = 15.625f;
constexpr int32_t PlayerTypeId = 0;
// Scales the velocity of a state message to world units per tick: a raw 10 gives 0.0390625, which
// is just MaxStepX.
constexpr float VelocityUnit = 1.0f / 256.0f;
// 36 ticks at 60 a second are 0.6 s.
constexpr float MaxExtrapolationTicks = 36.0f;
// More than any jump climbs in that time.
constexpr float RespawnRise = 1.0f;

}  // namespace

ScriptedPlayer::ScriptedPlayer(std::string name, uint32_t seed, PlayStyle style) : random_(seed), style_(style) {
    seen_.name = std::move(name);
    client_.keepPackets = true;
}

void ScriptedPlayer::connect(const std::string& server, uint16_t port) {
    client_.joinRetrying(port, std::vector<uint8_t>(seen_.name.begin(), seen_.name.end()), server.c_str());
}

void ScriptedPlayer::startLeaving() {
    if (client_.isConnected()) {
        enet_peer_disconnect(client_.peer(), 0);
    }
}

// Drops what arrived without counting it: during the goodbye the reports are already made, and
// clearing each round keeps the received list from growing.
void ScriptedPlayer::serviceOnly() {
    client_.service();
    client_.received.clear();
}

void ScriptedPlayer::leave() {
    client_.disconnectNow();
}

void ScriptedPlayer::tick(uint32_t tickIndex) {
    client_.service();
    if (client_.isConnected() && !wasConnected_) {
        wasConnected_ = true;
        seen_.connected = true;
    }
    // wasConnected_ turns the connection's state into edges, so a drop counts once however many
    // ticks it lasts, and an attempt that never came up counts as none.
    if (client_.wasDisconnected() && wasConnected_) {
        wasConnected_ = false;
        ++seen_.disconnects;
    }
    // Taken in before the connection is checked, so messages that came just ahead of a drop still
    // reach the report.
    for (const ReceivedPacket& packet : client_.received) {
        take(packet);
    }
    client_.received.clear();
    if (!client_.isConnected()) {
        return;
    }
    play(tickIndex);
}

void ScriptedPlayer::take(const ReceivedPacket& packet) {
    switch (packet.channel) {
    case Kestrum::EventChannel:
        takeEvent(packet.bytes);
        break;
    case Kestrum::ObjectChannel:
        takeObject(packet.bytes);
        break;
    case Kestrum::TextChannel:
        ++seen_.texts;
        break;
    case Kestrum::StateChannel:
        takeState(packet.bytes);
        break;
    default:
        break;
    }
}

void ScriptedPlayer::takeEvent(const std::vector<uint8_t>& bytes) {
    const auto event = CoglingGame::decodeServerEvent(bytes.data(), bytes.size());
    if (!event) {
        ++seen_.undecoded;
        return;
    }
    ++seen_.events;
    switch (event->kind) {
    case CoglingGame::EventKind::ReadyCount:
        seen_.readyCount = event->value;
        break;
    case CoglingGame::EventKind::PlayerCount:
        seen_.playerCount = event->value;
        break;
    case CoglingGame::EventKind::WaveStart:
        // lastWave is 0 at the start of each match, so wave 1 is expected first. Waves 1, 2, 4, 5
        // count one gap: 4 does not follow 2, but it becomes the new base and 5 follows it.
        if (event->value != match_.lastWave + 1) {
            ++match_.waveGaps;
        }
        match_.lastWave = event->value;
        seen_.wavesStarted.push_back(event->value);
        break;
    case CoglingGame::EventKind::WaveComplete:
        ++seen_.wavesCompleted;
        break;
    case CoglingGame::EventKind::BackToLobby:
        // The server forgot who was ready: ready up again in the lobby.
        ++seen_.backToLobby;
        ready_ = false;
        endMatch();
        break;
    case CoglingGame::EventKind::GameOverStatistics:
        ++seen_.statistics;
        ++match_.statistics;
        break;
    default:
        break;
    }
}

void ScriptedPlayer::takeObject(const std::vector<uint8_t>& bytes) {
    // The decoders are tried in turn and the first that accepts the bytes decides; the message
    // counts as undecoded only when all three refuse it.
    if (const auto create = Kestrum::ObjectCreate::decode(bytes.data(), bytes.size())) {
        ++seen_.created[create->typeId];
        // emplace leaves an existing entry as it is, so a repeated create is counted but the
        // object keeps the type id it was first given.
        if (!known_.emplace(create->id, create->typeId).second) {
            ++seen_.duplicateCreates;
        }
        if (level_ == CoglingGame::WaitLevelId) {
            lobbyPeak_ = std::max(lobbyPeak_, knownPlayers());
        } else if (level_ == CoglingGame::FightLevelId) {
            arena_.created.insert(create->id);
        }
    } else if (const auto removal = Kestrum::ObjectRemove::decode(bytes.data(), bytes.size())) {
        ++seen_.removed;
        const auto it = known_.find(removal->id);
        if (it == known_.end()) {
            ++seen_.unknownRemovals;
        } else {
            // Players leave the arena one after another at a game over, so
            // who saw whom go differs; every other removal reaches all.
            if (level_ == CoglingGame::FightLevelId && it->second != PlayerTypeId) {
                arena_.removed.insert(removal->id);
            }
            known_.erase(it);
        }
    } else if (const auto change = Kestrum::LevelChange::decode(bytes.data(), bytes.size())) {
        enterLevel(change->levelId);
    } else {
        ++seen_.undecoded;
    }
}

// Until level_ is overwritten near the end it still names the level being left, and the tests
// above that point compare old with new. Moving the assignment up would lose the arena stay, the
// lobby peak and the match's start time.
void ScriptedPlayer::enterLevel(int32_t level) {
    if (level_ == CoglingGame::FightLevelId) {
        seen_.arenas.push_back(std::move(arena_));
        arena_ = ArenaSeen{};
    }
    if (level_ == CoglingGame::WaitLevelId && level == CoglingGame::FightLevelId) {
        seen_.lobbyPlayersAtStart.push_back(lobbyPeak_);
        fightEntries_.push_back(std::chrono::steady_clock::now());
    }
    // The new level's objects follow; the old level's are gone for this client.
    known_.clear();
    lobbyPeak_ = 0;
    // Positions in the new level have nothing to do with those in the old one, so its first
    // keyframe only sets a base and yields no error.
    hasKeyframe_ = false;
    seen_.levels.push_back(level);
    // level_ is negative only before the first level change, so this runs once in the player's
    // life.
    if (level_ < 0) {
        // In: from now on a drop is a drop.
        client_.joined();
    }
    level_ = level;
    // A short pause before readying, as a person would take.
    readyDelay_ = static_cast<int>(random_() % TicksPerSecond);
    if (level_ == CoglingGame::WaitLevelId) {
        ready_ = false;
    }
}

void ScriptedPlayer::endMatch() {
    // The events and the level changes come on different channels: on a
    // lossy link the return to the lobby may follow the next move into the
    // arena. A return with no move before it ends a match not played here.
    if (!fightEntries_.empty()) {
        // The front is the oldest move still open. With moves at 0 s and 30 s and the first return
        // arriving late at 31 s, the first match is timed as 31 s from its own move, and the
        // second keeps its entry for the next return.
        match_.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - fightEntries_.front()).count();
        fightEntries_.pop_front();
        seen_.matches.push_back(match_);
    }
    // Cleared even when no match was recorded, so waves and statistics of one not played here do
    // not leak into the next.
    match_ = MatchSeen{};
}

int ScriptedPlayer::knownPlayers() const {
    return static_cast<int>(std::count_if(known_.begin(), known_.end(),
                                          [](const auto& entry) { return entry.second == PlayerTypeId; }));
}

void ScriptedPlayer::takeState(const std::vector<uint8_t>& bytes) {
    // States of other lengths are passed over without counting as undecoded; only a full one
    // serves as a keyframe here.
    if (bytes.size() != Kestrum::OwnPlayerState::FullLength) {
        return;
    }
    const auto state = Kestrum::OwnPlayerState::decode(bytes.data(), bytes.size());
    if (!state || state->id != client_.peerId()) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    const float x = state->position.x;
    const float y = state->position.y;
    // Measured between arrivals, not between sends, so uneven delivery by the network shows up as
    // error too.
    const float ticks = std::chrono::duration<float>(now - keyframeTime_).count() * TicksPerSecond;
    // Over longer silences (input unchanged, nothing relevant moved) no
    // client would extrapolate blindly; those are not corrections.
    // A fall off the deck puts the player back on it: the game's jump, not
    // the network's.
    const bool respawned = y > keyframeY_ + RespawnRise;
    // Say the last keyframe had x = 10 and a velocity of 0.08, and 6 ticks have passed. The step
    // is clamped to 0.0390625, so x should be 10.234; a keyframe at 10.3 is off by about 0.066 in
    // x.
    if (hasKeyframe_ && ticks <= MaxExtrapolationTicks && !respawned) {
        // Moved on as the server moves: each tick's step is limited.
        const float dx = x - (keyframeX_ + std::clamp(keyframeVX_, -MaxStepX, MaxStepX) * ticks);
        const float dy = y - (keyframeY_ + std::clamp(keyframeVY_, -MaxStepY, MaxStepY) * ticks);
        seen_.keyframeErrors.push_back(std::sqrt(dx * dx + dy * dy));
    }
    // Every full own state becomes the new base, also after a respawn or a long silence, so one
    // jump that was left out does not spoil the next comparison.
    hasKeyframe_ = true;
    keyframeTime_ = now;
    keyframeX_ = x;
    keyframeY_ = y;
    keyframeVX_ = state->velocity[0] * VelocityUnit;
    keyframeVY_ = state->velocity[1] * VelocityUnit;
}

// The match and player counts come as events, the level and the player objects on the object
// channel, so either side may run ahead of the other. Only when all of them agree has this player
// caught up with the server.
bool ScriptedPlayer::settledInLobby(int matches, int players) const {
    return static_cast<int>(seen_.matches.size()) >= matches && level_ == CoglingGame::WaitLevelId &&
           seen_.playerCount == players && knownPlayers() == players;
}

void ScriptedPlayer::sendReady() {
    client_.send(Kestrum::EventChannel, CoglingGame::encodeReadyToggle(true), ENET_PACKET_FLAG_RELIABLE);
    ready_ = true;
    ++seen_.readyToggles;
}

void ScriptedPlayer::play(uint32_t tickIndex) {
    if (level_ < 0) {
        return;
    }
    // The pause runs out first, one tick at a time. seen_.playerCount starts at -1, so nobody
    // readies before the server's first count has arrived, even in a party of one.
    if (readyDelay_ > 0) {
        --readyDelay_;
    } else if (level_ == CoglingGame::WaitLevelId && !ready_ && seen_.playerCount >= party_) {
        sendReady();
    }
    // A few changes a second: walk or stand, jump now and then, and fire in
    // bursts at random points of the level.
    uint8_t buttons = buttons_;
    // Left is held for good and Right released; jumping and firing below still vary as for the
    // other style.
    if (style_ == PlayStyle::Reckless) {
        buttons = static_cast<uint8_t>((buttons & ~Right) | Left);
    } else if (random_() % 20 == 0) {
        // Drawn on one tick in 20, about three times a second: 0 walks left, 1 walks right and 2
        // stands still, with the other buttons kept.
        const uint32_t walk = random_() % 3;
        buttons = static_cast<uint8_t>((buttons & ~(Left | Right)) | (walk == 0 ? Left : walk == 1 ? Right : 0));
    }
    if (random_() % 30 == 0) {
        // Toggled rather than pressed for one tick, so a jump button once down stays down for
        // about half a second on average.
        buttons ^= Jump;
    }
    float aimX = aimX_;
    float aimY = aimY_;
    if (random_() % 15 == 0) {
        // About four toggles a second. The aim is drawn anew with each of them, on release as well
        // as on press, and stays put in between.
        buttons ^= Fire;
        std::uniform_real_distribution<float> x(0.0f, LevelWidth);
        std::uniform_real_distribution<float> y(0.0f, LevelHeight);
        aimX = x(random_);
        aimY = y(random_);
    }
    // An input goes out only on a change, so the traffic follows what the player does and not the
    // tick rate.
    if (buttons == buttons_ && aimX == aimX_ && aimY == aimY_) {
        return;
    }
    Kestrum::PlayerInput input;
    // Runs from 0 to 59 with the tick, not with the inputs sent: changes on ticks 58 and 61 go out
    // as 58 and 1.
    input.seq = static_cast<uint8_t>(tickIndex % TicksPerSecond);
    input.hasPrevious = buttons != buttons_;
    input.previousButtons = buttons_;
    input.previousAimX = aimX_;
    input.previousAimY = aimY_;
    input.buttons = buttons;
    input.aimX = aimX;
    input.aimY = aimY;
    // No reliable flag here, unlike the ready toggle: ENet does not send a lost input again.
    client_.send(Kestrum::StateChannel, encoded(input), 0);
    ++seen_.inputsSent;
    buttons_ = buttons;
    aimX_ = aimX;
    aimY_ = aimY;
}

PlayerReport ScriptedPlayer::report(double seconds) const {
    PlayerReport report = seen_;
    report.seconds = seconds;
    report.joinAttempts = static_cast<int>(client_.attempts());
    report.lobbyPlayersNow = level_ == CoglingGame::WaitLevelId ? knownPlayers() : -1;
    // Without a host the traffic counters stay 0.
    if (const ENetHost* host = client_.host()) {
        report.bytesSent = host->totalSentData;
        report.bytesReceived = host->totalReceivedData;
        report.packetsSent = host->totalSentPackets;
        report.packetsReceived = host->totalReceivedPackets;
    }
    return report;
}

std::vector<PlayerReport> runScriptedPlayers(const SwarmOptions& options) {
    std::vector<std::unique_ptr<ScriptedPlayer>> players;
    for (int i = 0; i < options.players; ++i) {
        // Each player gets its own random sequence, yet the same options give the same seeds
        // again: seed 1 gives 1, 7920 and 15839 to bot1, bot2 and bot3.
        players.push_back(
            std::make_unique<ScriptedPlayer>("bot" + std::to_string(i + 1), options.seed + 7919u * i, options.style));
        players.back()->setParty(options.players);
        players.back()->connect(options.server, options.port);
    }
    const auto start = std::chrono::steady_clock::now();
    // Whole microseconds: 1000000 / 60 is cut to 16666, so 60 ticks take 0.99996 s.
    const auto tickLength = std::chrono::microseconds(1000000 / TicksPerSecond);
    auto next = start;
    for (uint32_t tick = 0; std::chrono::steady_clock::now() - start < options.duration; ++tick) {
        for (auto& player : players) {
            player->tick(tick);
        }
        // With matches at 0 this never ends the run and the duration alone does. A single player
        // that has not settled keeps all of them playing.
        if (options.matches > 0 &&
            std::all_of(players.begin(), players.end(),
                        [&](const auto& p) { return p->settledInLobby(options.matches, options.players); })) {
            break;
        }
        // Advanced from the schedule and not from the present time, so after a slow round the next
        // ones sleep less, or not at all, until the rate is made up.
        next += tickLength;
        std::this_thread::sleep_until(next);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::vector<PlayerReport> reports;
    for (auto& player : players) {
        // Reported before the goodbye begins, so its traffic and the disconnects it causes are not
        // in the figures.
        reports.push_back(player->report(seconds));
        player->startLeaving();
    }
    // Said goodbye reliably, so the server sees them go at once even when a
    // lossy link eats a datagram; whoever is not gone in time is cut off.
    const auto goodbyeEnd = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < goodbyeEnd &&
           std::any_of(players.begin(), players.end(), [](const auto& p) { return p->isConnected(); })) {
        for (auto& player : players) {
            player->serviceOnly();
        }
        std::this_thread::sleep_for(tickLength);
    }
    for (auto& player : players) {
        player->leave();
    }
    return reports;
}

// Sorts a copy and picks one element, rounding its index down. Of 11 errors, a share of 0.95 gives
// 9.5 and so index 9, the second largest; a share of 1 gives the largest. The empty case must
// return first, as size() - 1 would wrap around.
float keyframeErrorShare(const PlayerReport& report, double share) {
    if (report.keyframeErrors.empty()) {
        return 0.0f;
    }
    std::vector<float> errors = report.keyframeErrors;
    std::sort(errors.begin(), errors.end());
    const auto at = static_cast<size_t>(share * static_cast<double>(errors.size() - 1));
    return errors[at];
}

std::string formatReports(const std::vector<PlayerReport>& reports) {
    std::ostringstream out;
    char line[256];
    // The column widths here and in the row format below must change together, or the headings no
    // longer stand over their figures.
    std::snprintf(line, sizeof line, "%-8s %4s %5s %4s %10s %10s %7s %7s %6s %5s %5s %5s  %s\n", "player", "up",
                  "tries", "drop", "sent B/s", "recv B/s", "pk/s up", "pk/s dn", "inputs", "waves", "lobby", "stats",
                  "created (type:count)");
    out << line;
    for (const PlayerReport& r : reports) {
        // A run of no length would divide by zero; with 1 in its place the rates show the plain
        // totals.
        const double s = r.seconds > 0.0 ? r.seconds : 1.0;
        std::snprintf(line, sizeof line, "%-8s %4s %5d %4d %10.0f %10.0f %7.1f %7.1f %6d %5zu %5d %5d  ",
                      r.name.c_str(), r.connected ? "yes" : "no", r.joinAttempts, r.disconnects, r.bytesSent / s,
                      r.bytesReceived / s,
                      r.packetsSent / s, r.packetsReceived / s, r.inputsSent, r.wavesStarted.size(), r.backToLobby,
                      r.statistics);
        out << line;
        // Lists of open length go straight to the stream, as snprintf would cut them off at the
        // size of line.
        for (const auto& [type, count] : r.created) {
            out << type << ':' << count << ' ';
        }
        out << "levels";
        for (int32_t level : r.levels) {
            out << ' ' << level;
        }
        for (const MatchSeen& match : r.matches) {
            std::snprintf(line, sizeof line, " | match %.1f s to wave %d", match.seconds, match.lastWave);
            out << line;
        }
        if (!r.keyframeErrors.empty()) {
            std::snprintf(line, sizeof line, " | keyframe off by p95 %.3f max %.3f", keyframeErrorShare(r, 0.95),
                          keyframeErrorShare(r, 1.0));
            out << line;
        }
        out << '\n';
    }
    return out.str();
}

}  // namespace TestSupport
