#pragma once
// The end of a match in figures: the three awards, the message each player
// of the fight receives, and the reset of every counter for the next match.
// The per-peer counters live in the peers' records, the two destroyed
// counters are the game's globals; the fight level owns one of these.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "hud/HudText.h"

typedef struct _ENetPeer ENetPeer;

namespace Kestrum {
struct PeerRecord;
}

namespace CoglingGame {

class MatchStatistics {
public:
    // Most Kills, Sharpshooter, Most Deaths.
    using AwardNames = std::array<std::string, 3>;

    // Hits per shot fired, in single precision; hits alone when nothing was
    // fired.
    static float accuracy(const Kestrum::PeerRecord& record);
    // The winners' names among records given in ascending peer id: each award
    // goes to the first record and only moves on a strictly greater value,
    // so ties go to the lowest peer id. Empty names when there is no record.
    static AwardNames awards(const std::vector<const Kestrum::PeerRecord*>& records);
    // What the message tells one player.
    static MatchFigures figuresOf(const Kestrum::PeerRecord& record, const AwardNames& names);

    // Sends every peer of the fight its figures, then resets their counters,
    // their current weapons' upgrades and the destroyed counters.
    void send(const std::map<uint32_t, ENetPeer*>& fightPeers);
    // The bytes of the last message sent.
    uint32_t lastLength() const { return statsLength_; }

    // A peer's seven counters and its player's current weapon.
    static void resetPeer(Kestrum::PeerRecord& record);
    static void resetDestroyedCounters();
    // Only what happens in the match is its figures: called as a match
    // begins (every connected peer) and as a newcomer joins one.
    static void resetCounters(Kestrum::PeerRecord& record);

private:
    uint32_t statsLength_ = 0;
};

}  // namespace CoglingGame
