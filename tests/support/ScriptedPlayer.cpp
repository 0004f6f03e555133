#include "support/ScriptedPlayer.h"

#include <cstdio>
#include <sstream>
#include <thread>

#include "Globals.h"
#include "net/Channels.h"
#include "net/GameMessages.h"
#include "net/ObjectMessages.h"
#include "net/PlayerInput.h"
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

}  // namespace

ScriptedPlayer::ScriptedPlayer(std::string name, uint32_t seed) : random_(seed) {
    seen_.name = std::move(name);
    client_.keepPackets = true;
}

void ScriptedPlayer::connect(const std::string& server, uint16_t port) {
    client_.connect(port, server.c_str());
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
    if (client_.wasDisconnected() && wasConnected_) {
        wasConnected_ = false;
        ++seen_.disconnects;
    }
    for (const ReceivedPacket& packet : client_.received) {
        take(packet);
    }
    client_.received.clear();
    if (!client_.isConnected()) {
        return;
    }
    if (!helloSent_) {
        client_.send(Kestrum::HelloChannel, std::vector<uint8_t>(seen_.name.begin(), seen_.name.end()),
                     ENET_PACKET_FLAG_RELIABLE);
        helloSent_ = true;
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
    case CoglingGame::EventKind::WaveStart:
        seen_.wavesStarted.push_back(event->value);
        break;
    case CoglingGame::EventKind::WaveComplete:
        ++seen_.wavesCompleted;
        break;
    case CoglingGame::EventKind::BackToLobby:
        // The server forgot who was ready: ready up again in the lobby.
        ++seen_.backToLobby;
        ready_ = false;
        break;
    case CoglingGame::EventKind::GameOverStatistics:
        ++seen_.statistics;
        break;
    default:
        break;
    }
}

void ScriptedPlayer::takeObject(const std::vector<uint8_t>& bytes) {
    if (const auto create = Kestrum::ObjectCreate::decode(bytes.data(), bytes.size())) {
        ++seen_.created[create->typeId];
    } else if (Kestrum::ObjectRemove::decode(bytes.data(), bytes.size())) {
        ++seen_.removed;
    } else if (const auto change = Kestrum::LevelChange::decode(bytes.data(), bytes.size())) {
        seen_.levels.push_back(change->levelId);
        level_ = change->levelId;
        // A short pause before readying, as a person would take.
        readyDelay_ = static_cast<int>(random_() % TicksPerSecond);
        if (level_ == CoglingGame::WaitLevelId) {
            ready_ = false;
        }
    } else {
        ++seen_.undecoded;
    }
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
    if (readyDelay_ > 0) {
        --readyDelay_;
    } else if (level_ == CoglingGame::WaitLevelId && !ready_) {
        sendReady();
    }
    // A few changes a second: walk or stand, jump now and then, and fire in
    // bursts at random points of the level.
    uint8_t buttons = buttons_;
    if (random_() % 20 == 0) {
        const uint32_t walk = random_() % 3;
        buttons = static_cast<uint8_t>((buttons & ~(Left | Right)) | (walk == 0 ? Left : walk == 1 ? Right : 0));
    }
    if (random_() % 30 == 0) {
        buttons ^= Jump;
    }
    float aimX = aimX_;
    float aimY = aimY_;
    if (random_() % 15 == 0) {
        buttons ^= Fire;
        std::uniform_real_distribution<float> x(0.0f, LevelWidth);
        std::uniform_real_distribution<float> y(0.0f, LevelHeight);
        aimX = x(random_);
        aimY = y(random_);
    }
    if (buttons == buttons_ && aimX == aimX_ && aimY == aimY_) {
        return;
    }
    Kestrum::PlayerInput input;
    input.seq = static_cast<uint8_t>(tickIndex % TicksPerSecond);
    input.hasPrevious = buttons != buttons_;
    input.previousButtons = buttons_;
    input.previousAimX = aimX_;
    input.previousAimY = aimY_;
    input.buttons = buttons;
    input.aimX = aimX;
    input.aimY = aimY;
    client_.send(Kestrum::StateChannel, encoded(input), 0);
    ++seen_.inputsSent;
    buttons_ = buttons;
    aimX_ = aimX;
    aimY_ = aimY;
}

PlayerReport ScriptedPlayer::report(double seconds) const {
    PlayerReport report = seen_;
    report.seconds = seconds;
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
        players.push_back(std::make_unique<ScriptedPlayer>("bot" + std::to_string(i + 1), options.seed + 7919u * i));
        players.back()->connect(options.server, options.port);
    }
    const auto start = std::chrono::steady_clock::now();
    const auto tickLength = std::chrono::microseconds(1000000 / TicksPerSecond);
    auto next = start;
    for (uint32_t tick = 0; std::chrono::steady_clock::now() - start < options.duration; ++tick) {
        for (auto& player : players) {
            player->tick(tick);
        }
        next += tickLength;
        std::this_thread::sleep_until(next);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::vector<PlayerReport> reports;
    for (auto& player : players) {
        reports.push_back(player->report(seconds));
        player->leave();
    }
    return reports;
}

std::string formatReports(const std::vector<PlayerReport>& reports) {
    std::ostringstream out;
    char line[256];
    std::snprintf(line, sizeof line, "%-8s %4s %4s %10s %10s %7s %7s %6s %5s %5s %5s  %s\n", "player", "up", "drop",
                  "sent B/s", "recv B/s", "pk/s up", "pk/s dn", "inputs", "waves", "lobby", "stats", "created (type:count)");
    out << line;
    for (const PlayerReport& r : reports) {
        const double s = r.seconds > 0.0 ? r.seconds : 1.0;
        std::snprintf(line, sizeof line, "%-8s %4s %4d %10.0f %10.0f %7.1f %7.1f %6d %5zu %5d %5d  ", r.name.c_str(),
                      r.connected ? "yes" : "no", r.disconnects, r.bytesSent / s, r.bytesReceived / s,
                      r.packetsSent / s, r.packetsReceived / s, r.inputsSent, r.wavesStarted.size(), r.backToLobby,
                      r.statistics);
        out << line;
        for (const auto& [type, count] : r.created) {
            out << type << ':' << count << ' ';
        }
        out << "levels";
        for (int32_t level : r.levels) {
            out << ' ' << level;
        }
        out << '\n';
    }
    return out.str();
}

}  // namespace TestSupport
