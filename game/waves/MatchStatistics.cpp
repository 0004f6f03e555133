/*
 * Turns the counters of the fight's peers into award names and one message per player, then clears
 * them for the next match. send drives it: it gathers the records, lets awards pick the winners,
 * passes each record through figuresOf to the encoder, and resets once everything has gone out.
 * The counters sit in the peer records and two globals, so the resets act on shared state.
 */
#include "waves/MatchStatistics.h"

#include <algorithm>
#include <functional>

#include "Globals.h"
#include "elements/GameElement.h"
#include "net/GameMessages.h"
#include "net/NetworkedGame.h"
#include "net/PeerRecord.h"
#include "weapons/Weapon.h"

namespace CoglingGame {

namespace {

template <typename Value>
const Kestrum::PeerRecord* bestOf(const std::vector<const Kestrum::PeerRecord*>& records,
                                  const std::function<Value(const Kestrum::PeerRecord&)>& value) {
    const Kestrum::PeerRecord* best = nullptr;
    for (const Kestrum::PeerRecord* record : records) {
        // Strictly greater, so with 4 kills in both the first and the third record the first keeps
        // the award; an empty list gives null.
        if (!best || value(*record) > value(*best)) {
            best = record;
        }
    }
    return best;
}

}  // namespace

float MatchStatistics::accuracy(const Kestrum::PeerRecord& record) {
    // The floor of 1 keeps the division defined: 3 hits from 12 shots give 0.25, and 0 from 0 give
    // 0.
    return static_cast<float>(record.hits) / static_cast<float>(std::max<uint32_t>(record.shotsFired, 1));
}

MatchStatistics::AwardNames MatchStatistics::awards(const std::vector<const Kestrum::PeerRecord*>& records) {
    // The order fixes what each index means, as the slots of AwardNames are filled by position.
    const Kestrum::PeerRecord* winners[] = {
        bestOf<uint32_t>(records, [](const Kestrum::PeerRecord& r) { return r.kills; }),
        bestOf<float>(records, accuracy),
        bestOf<uint32_t>(records, [](const Kestrum::PeerRecord& r) { return r.deaths; }),
    };
    AwardNames names;
    for (size_t i = 0; i < names.size(); ++i) {
        if (winners[i]) {
            names[i] = winners[i]->name;
        }
    }
    return names;
}

MatchFigures MatchStatistics::figuresOf(const Kestrum::PeerRecord& record, const AwardNames& names) {
    MatchFigures f;
    f.damageDealt = record.damageDealt;
    f.damageTaken = record.damageTaken;
    f.deaths = record.deaths;
    f.kills = record.kills;
    f.powerups = record.powerups;
    f.accuracy = accuracy(record);
    // These two are globals, so every player is told the same numbers.
    f.tanksDestroyed = tanksDestroyed;
    f.battleshipsDestroyed = battleshipsDestroyed;
    f.awardNames = names;
    return f;
}

void MatchStatistics::send(const std::map<uint32_t, ENetPeer*>& fightPeers) {
    // A peer that left in this tick has no record any more: it is skipped.
    std::vector<std::pair<ENetPeer*, Kestrum::PeerRecord*>> players;
    std::vector<const Kestrum::PeerRecord*> records;
    for (const auto& entry : fightPeers) {
        if (Kestrum::PeerRecord* record = Kestrum::NetworkedGame::peerRecord(entry.second)) {
            players.emplace_back(entry.second, record);
            records.push_back(record);
        }
    }
    const AwardNames names = awards(records);
    Kestrum::NetworkedGame* game = Kestrum::NetworkedGame::instance();
    for (const auto& [peer, record] : players) {
        // Sized to its names: three of 31 bytes make 129.
        const Message message = encodeGameOverStatistics(figuresOf(*record, names));
        // Overwritten for each player; with no players the earlier length stays.
        statsLength_ = static_cast<uint32_t>(message.size());
        game->sendTo(message.data(), message.size(), peer);
    }
    // Resetting waits until all messages are sent, because the destroyed counters go into each of
    // them.
    for (const auto& entry : players) {
        resetPeer(*entry.second);
    }
    resetDestroyedCounters();
}

void MatchStatistics::resetCounters(Kestrum::PeerRecord& record) {
    record.shotsFired = 0;
    record.hits = 0;
    record.damageDealt = 0;
    record.kills = 0;
    record.powerups = 0;
    record.deaths = 0;
    record.damageTaken = 0;
}

void MatchStatistics::resetPeer(Kestrum::PeerRecord& record) {
    resetCounters(record);
    // A null player casts to null, so a peer without one has just its counters reset.
    if (auto* player = dynamic_cast<GameElement*>(record.player); player && player->weapon()) {
        player->weapon()->resetStats();
    }
}

void MatchStatistics::resetDestroyedCounters() {
    tanksDestroyed = 0;
    battleshipsDestroyed = 0;
}

}  // namespace CoglingGame
