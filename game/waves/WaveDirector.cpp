/*
 * Runs the fight as a cycle of pauses and waves, one update per tick. countPause leads to
 * startWave, which sets the budget and may mark a tank or battleship as pending; runWave spends
 * the budget through spawnEnemies until it is gone, then waits for the enemy grid to empty before
 * completeWave opens the next pause. A lost match goes through gameOver instead. betweenWaves_
 * picks the branch, wave_ scales budget, strength and tank chance, and spawnEnemy is where enemies
 * enter the level.
 */
#include "waves/WaveDirector.h"

#include <algorithm>
#include <memory>

#include "CoglingGame.h"
#include "Globals.h"
#include "ObjectKinds.h"
#include "core/Random.h"
#include "elements/GameElement.h"
#include "enemies/EnemyAirLevel1.h"
#include "enemies/EnemyAirLevel2.h"
#include "enemies/EnemyAirLevel3.h"
#include "enemies/EnemyAirLevel4.h"
#include "enemies/EnemyBattleshipLevel1.h"
#include "enemies/EnemyBattleshipLevel2.h"
#include "enemies/EnemyBattleshipLevel3.h"
#include "enemies/EnemyBattleshipLevel4.h"
#include "enemies/EnemyTankLevel1.h"
#include "enemies/EnemyTankLevel2.h"
#include "enemies/EnemyTankLevel3.h"
#include "enemies/EnemyTankLevel4.h"
#include "enemies/EnemyWalkerLevel1.h"
#include "enemies/EnemyWalkerLevel2.h"
#include "enemies/EnemyWalkerLevel3.h"
#include "enemies/EnemyWalkerLevel4.h"
#include "levels/FightLevel.h"
#include "net/GameMessages.h"
#include "net/NetworkedGame.h"
#include "net/PeerRecord.h"
#include "physics/CollisionBox.h"
#include "physics/CollisionGrid.h"
#include "world/NetworkedObject.h"

namespace CoglingGame {

namespace {

constexpr int32_t WavesPerBattleship = 5;
constexpr int32_t FirstTankWave = 3;
// The draw is out of this many: wave 11 gets a tank in about 11 of 50 cases, and from wave 50
// every wave but the battleship ones has one.
constexpr int TankWaveDraw = 50;
constexpr float TankBudgetDivisor = 1.5f;
constexpr float EnemyZ = -1.0f;
constexpr float TankDropHeight = 4.0f;
constexpr float WalkerHeight = 5.0f;
constexpr uint32_t RevivedHitPoints = 5;
constexpr uint32_t LivingBonus = 1;
constexpr uint32_t AirshipRepair = 20;
constexpr uint32_t FullHeal = 100;
constexpr float RandMax = 32767.0f;

// Ordered by strength: spawnRegularEnemy takes entry strength - 1, so this table and the next need
// four entries in this order.
constexpr uint8_t AirTypes[] = {TypeId::EnemyAirLevel1, TypeId::EnemyAirLevel2, TypeId::EnemyAirLevel3,
                                TypeId::EnemyAirLevel4};
constexpr uint8_t WalkerTypes[] = {TypeId::EnemyWalkerLevel1, TypeId::EnemyWalkerLevel2, TypeId::EnemyWalkerLevel3,
                                   TypeId::EnemyWalkerLevel4};

// The battleship grows with the match's tank waves, the tank with the wave.
uint8_t battleshipType(uint32_t tankWaves) {
    // The argument counts the tank waves so far: 2 gives level 1, 4 gives level 2, 7 or more give
    // level 4.
    if (tankWaves < 3) return TypeId::EnemyBattleshipLevel1;
    if (tankWaves < 5) return TypeId::EnemyBattleshipLevel2;
    if (tankWaves < 7) return TypeId::EnemyBattleshipLevel3;
    return TypeId::EnemyBattleshipLevel4;
}

uint8_t tankType(int32_t wave) {
    if (wave < 15) return TypeId::EnemyTankLevel1;
    if (wave < 25) return TypeId::EnemyTankLevel2;
    if (wave < 40) return TypeId::EnemyTankLevel3;
    return TypeId::EnemyTankLevel4;
}

// The regular enemy's strength; the second draw only when the first fails.
int drawStrength(int32_t wave) {
    const int32_t t = wave / 3;
    if (wave < 5) {
        return 1;
    }
    if (wave < 10) {
        return Kestrum::rand15() % 10 < t ? 2 : 1;
    }
    const int top = wave < 20 ? 3 : 4;
    // In wave 12 t is 4: strength 3 comes from 4 of 20 draws, otherwise 2 from 4 of 10, otherwise
    // 1. From wave 30 the second test passes every time, so 3 is the least; from wave 60 the first
    // one does, so every regular enemy has strength 4.
    if (Kestrum::rand15() % 20 < t) {
        return top;
    }
    return Kestrum::rand15() % 10 < t ? top - 1 : top - 2;
}

// Every enemy of the director: a fresh id, the fight level, local authority, at rest.
template <typename Kind>
std::unique_ptr<Enemy> make(Kestrum::Level& level, uint8_t state, const glm::vec3& position) {
    return std::make_unique<Kind>(Kestrum::NetworkedObject::nextId(), &level, true, state, position, glm::vec3(0.0f));
}

std::unique_ptr<Enemy> makeEnemy(Kestrum::Level& level, uint8_t typeId, uint8_t state, const glm::vec3& position) {
    // A type without a case here gives null, which spawnEnemy turns into no enemy and a cost of 0.
    switch (typeId) {
    case TypeId::EnemyAirLevel1: return make<EnemyAirLevel1>(level, state, position);
    case TypeId::EnemyAirLevel2: return make<EnemyAirLevel2>(level, state, position);
    case TypeId::EnemyAirLevel3: return make<EnemyAirLevel3>(level, state, position);
    case TypeId::EnemyAirLevel4: return make<EnemyAirLevel4>(level, state, position);
    case TypeId::EnemyWalkerLevel1: return make<EnemyWalkerLevel1>(level, state, position);
    case TypeId::EnemyWalkerLevel2: return make<EnemyWalkerLevel2>(level, state, position);
    case TypeId::EnemyWalkerLevel3: return make<EnemyWalkerLevel3>(level, state, position);
    case TypeId::EnemyWalkerLevel4: return make<EnemyWalkerLevel4>(level, state, position);
    case TypeId::EnemyTankLevel1: return make<EnemyTankLevel1>(level, state, position);
    case TypeId::EnemyTankLevel2: return make<EnemyTankLevel2>(level, state, position);
    case TypeId::EnemyTankLevel3: return make<EnemyTankLevel3>(level, state, position);
    case TypeId::EnemyTankLevel4: return make<EnemyTankLevel4>(level, state, position);
    case TypeId::EnemyBattleshipLevel1: return make<EnemyBattleshipLevel1>(level, state, position);
    case TypeId::EnemyBattleshipLevel2: return make<EnemyBattleshipLevel2>(level, state, position);
    case TypeId::EnemyBattleshipLevel3: return make<EnemyBattleshipLevel3>(level, state, position);
    case TypeId::EnemyBattleshipLevel4: return make<EnemyBattleshipLevel4>(level, state, position);
    default: return nullptr;
    }
}

GameElement* playerOf(ENetPeer* peer) {
    const Kestrum::PeerRecord* record = Kestrum::NetworkedGame::peerRecord(peer);
    // Null for a peer without a record, a record without a player, or a player that is not a
    // GameElement.
    return record ? dynamic_cast<GameElement*>(record->player) : nullptr;
}

}  // namespace

WaveDirector::WaveDirector(FightLevel& level) : level_(level) {}

void WaveDirector::update() {
    if (!CoglingGame::instance()->isGameRunning()) {
        return;
    }
    if (betweenWaves_) {
        countPause();
    } else {
        runWave();
    }
}

void WaveDirector::countPause() {
    // wave_ is still the wave just ended: after waves 0, 5 and 10 the pause lasts 600 ticks, after
    // wave 1 or 7 it lasts 275.
    ++pauseTicks_;
    // Wave 0 counts as a multiple of five: the first wave waits long too.
    if (pauseTicks_ < longPause_ && (wave_ % WavesPerBattleship == 0 || pauseTicks_ < shortPause_)) {
        return;
    }
    startWave();
}

void WaveDirector::startWave() {
    ++wave_;
    // Wave 7 gets 7 * 3 = 21. The branches below cut this to a third for a battleship (wave 5: 15
    // to 5) or divide it by 1.5 for a tank (wave 7: 21 to 14).
    budget_ = budgetPerWave_ * wave_;
    spawnTicks_ = 0;
    betweenWaves_ = false;
    broadcastWaveStart();
    if (wave_ % WavesPerBattleship == 0) {
        battleshipPending_ = true;
        budget_ /= 3;
    } else if (wave_ >= FirstTankWave && Kestrum::rand15() % TankWaveDraw < wave_) {
        ++tankWaves_;
        tankPending_ = true;
        budget_ = static_cast<int32_t>(static_cast<float>(budget_) / TankBudgetDivisor);
    }
}

void WaveDirector::runWave() {
    // The loss is tested first, so a wave cleared in the tick the last player dies still counts as
    // lost.
    if (everyPlayerDead() || CoglingGame::airshipHealth() == 0) {
        gameOver();
        return;
    }
    const size_t enemies = level_.enemyGrid()->boxes().size();
    // While budget is left the wave goes on even with an empty grid, so killing everything early
    // does not end it.
    if (budget_ > 0) {
        // A full grid holds the spawn clock.
        if (enemies < maxEnemies_) {
            spawnEnemies();
        }
        return;
    }
    // Dying enemies still hold the wave open.
    if (enemies > 0) {
        return;
    }
    completeWave();
}

void WaveDirector::completeWave() {
    pauseTicks_ = 0;
    betweenWaves_ = true;
    broadcastWaveComplete();
    // The heal below revives the dead; an entry left here would count a revived player as dead in
    // the next wave.
    deadPlayers_.clear();
    for (const auto& entry : level_.peers()) {
        if (GameElement* player = playerOf(entry.second)) {
            player->heal(player->hitPoints() > 0 ? LivingBonus : RevivedHitPoints);
        }
    }
    CoglingGame::instance()->healAirship(AirshipRepair);
}

bool WaveDirector::everyPlayerDead() const {
    for (const auto& entry : level_.peers()) {
        // A player's id is its peer's; a peer without a record has gone.
        if (Kestrum::NetworkedGame::peerRecord(entry.second) &&
            std::find(deadPlayers_.begin(), deadPlayers_.end(), entry.first) == deadPlayers_.end()) {
            return false;
        }
    }
    return true;
}

void WaveDirector::gameOver() {
    // Sent first, while the counters and records still describe this match.
    statistics_.send(level_.peers());
    // The pending tank or battleship stays for the first spawn of the next match.
    betweenWaves_ = true;
    pauseTicks_ = 0;
    budget_ = 0;
    spawnTicks_ = 0;
    // Zeroed before the broadcast, so the clients are told wave 0; it also makes the next pause
    // the long one.
    wave_ = 0;
    tankWaves_ = 0;
    broadcastWaveComplete();
    sendPlayersToLobby();
    CoglingGame::instance()->returnToLobby();
    killNonPlayers();
}

void WaveDirector::sendPlayersToLobby() {
    deadPlayers_.clear();
    for (const auto& entry : level_.peers()) {
        if (GameElement* player = playerOf(entry.second)) {
            player->heal(FullHeal);
            player->queueLevelTransfer(WaitLevelId, ArenaLayout{});
        }
    }
}

void WaveDirector::killNonPlayers() {
    // Killing only queues the removal, but the map is not walked while it
    // happens: whatever a kill might add or take cannot upset the walk.
    const uint32_t firstObjectId = static_cast<uint32_t>(std::max(Kestrum::NetworkedGame::playerCap(), 0));
    std::vector<Kestrum::NetworkedObject*> doomed;
    for (const auto& entry : level_.objects()) {
        // Ids below the player cap belong to players and are spared: with a cap of 8, ids 0 to 7
        // stay. A negative cap is raised to 0 above, since cast to unsigned it would become huge
        // and spare nearly everything.
        if (entry.first >= firstObjectId && !entry.second->isDead()) {
            doomed.push_back(entry.second);
        }
    }
    for (Kestrum::NetworkedObject* object : doomed) {
        object->kill();
    }
}

void WaveDirector::broadcastWaveStart() const {
    const Message message = encodeWaveStart(wave_);
    Kestrum::NetworkedGame::instance()->broadcast(message.data(), message.size());
}

void WaveDirector::broadcastWaveComplete() const {
    const Message message = encodeWaveComplete(wave_);
    Kestrum::NetworkedGame::instance()->broadcast(message.data(), message.size());
}

void WaveDirector::addDeadPlayer(uint32_t playerId) {
    // A second report of the same death adds nothing, so the list holds each id once.
    if (std::find(deadPlayers_.begin(), deadPlayers_.end(), playerId) == deadPlayers_.end()) {
        deadPlayers_.push_back(playerId);
    }
}

void WaveDirector::removeDeadPlayer(uint32_t playerId) {
    deadPlayers_.erase(std::remove(deadPlayers_.begin(), deadPlayers_.end(), playerId), deadPlayers_.end());
}

// Sets just the number and the phase; clocks, budget and pending flags stay untouched.
void WaveDirector::onWaveStart(int32_t wave) {
    wave_ = wave;
    betweenWaves_ = false;
}

void WaveDirector::onWaveComplete(int32_t wave) {
    wave_ = wave;
    betweenWaves_ = true;
}

// --- Spawning --------------------------------------------------------------------

void WaveDirector::spawnEnemies() {
    // startWave zeroes the clock, so the first enemies come on the 120th call of a wave.
    if (++spawnTicks_ < spawnInterval_) {
        return;
    }
    spawnTicks_ = 0;
    // The large enemy comes on top of the regular one and its cost is dropped, as startWave has
    // already cut the budget for it. With both flags set the battleship goes first and the tank
    // waits for the next spawn step.
    if (battleshipPending_) {
        battleshipPending_ = false;
        spawnEnemy(battleshipType(tankWaves_), 0, glm::vec3(0.0f, 0.0f, EnemyZ));
    } else if (tankPending_) {
        // The type follows the wave at spawn time, so a tank left pending by an earlier match gets
        // the level of the present wave.
        tankPending_ = false;
        spawnEnemy(tankType(wave_), 0, glm::vec3(level_.walkerMinX(), platformY() + TankDropHeight, EnemyZ));
    }
    // Nothing checks that the budget covers the cost.
    budget_ -= spawnRegularEnemy(drawStrength(wave_));
}

int32_t WaveDirector::spawnRegularEnemy(int strength) {
    // Clamping keeps the index within 0 to 3: a strength of 0 counts as 1, one of 7 as 4.
    const size_t index = static_cast<size_t>(std::clamp(strength, 1, 4) - 1);
    if (Kestrum::rand15() % 2 == 0) {
        const std::vector<glm::vec2>& points = level_.airSpawnPoints();
        // The arena always has eight; none would leave the walker line's start.
        const glm::vec2 point = points.empty() ? randomWalkerPoint()
                                               : points[static_cast<size_t>(Kestrum::rand15()) % points.size()];
        return spawnEnemy(AirTypes[index], 0, glm::vec3(point, EnemyZ));
    }
    const glm::vec2 point = randomWalkerPoint();
    const uint8_t state = static_cast<uint8_t>(Kestrum::rand15() % 2);
    return spawnEnemy(WalkerTypes[index], state, glm::vec3(point, EnemyZ));
}

glm::vec2 WaveDirector::randomWalkerPoint() const {
    // Scales the draw to the line: 0 lands on walkerMinX, 32767 on walkerMaxX.
    const float x = static_cast<float>(Kestrum::rand15()) / RandMax * (level_.walkerMaxX() - level_.walkerMinX()) +
                    level_.walkerMinX();
    return {x, platformY() + WalkerHeight};
}

float WaveDirector::platformY() const {
    // Walker and tank heights are measured from the first geometry box, so the order of the boxes
    // matters; without boxes the constant is used.
    return level_.geometryBoxes().empty() ? FightLevel::MainPlatformY : level_.geometryBoxes().front()->y;
}

int32_t WaveDirector::spawnEnemy(uint8_t typeId, uint8_t state, const glm::vec3& position) {
    std::unique_ptr<Enemy> enemy = makeEnemy(level_, typeId, state, position);
    if (!enemy) {
        return 0;
    }
    // The cost is read before the level takes the enemy over.
    const int32_t cost = enemy->spawnCost();
    level_.addObject(std::move(enemy));
    return cost;
}

}  // namespace CoglingGame
