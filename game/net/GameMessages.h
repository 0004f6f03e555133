#pragma once
// The game's events on EventChannel, byte for byte. Every message starts
// with an EventKind; multi-byte fields are little-endian.
//
//   message             bytes  layout
//   ReadyToggle           2    [0] [u8 ready]                 client -> server
//   ReadyCount            5    [0] [i32 ready players]
//   PlayerCount           5    [1] [i32 connected players]
//   BackToLobby           1    [2]
//   WaveStart             5    [3] [i32 wave]
//   WaveComplete          5    [4] [i32 wave]
//   EffectNotice          7    [5] [1] [u8 type 32..37] [i32 player id]
//   PickupNotice          3    [5] [1] [u8 type 7..10, 38, 39]
//   PlayerHealth          4    [5] [2] [u8 player id] [u8 hit points]
//   WeaponEquip           7    [5] [9] [u8 type 28..31] [i32 player id]
//   AirshipHealth         2    [6] [u8 health]
//   GameOverStatistics  36+a+b+c
//        [7] [u32 dealt] [u32 taken] [u32 deaths] [u32 kills] [u32 powerups]
//        [f32 accuracy] [u32 tanks] [u32 battleships]
//        [u8 a] [a name bytes] [u8 b] [b bytes] [u8 c] [c bytes]
//
// A server message is decoded in one place: its length must be exactly that
// of its kind, its type ids in their ranges; anything else is dropped.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "hud/HudText.h"

namespace CoglingGame {

enum class EventKind : uint8_t {
    ReadyCount = 0,  // and ReadyToggle from a client
    PlayerCount = 1,
    BackToLobby = 2,
    WaveStart = 3,
    WaveComplete = 4,
    PlayerEvent = 5,
    AirshipHealth = 6,
    GameOverStatistics = 7,
};

enum class PlayerEventKind : uint8_t {
    Pickup = 1,
    Health = 2,
    Equip = 9,
};

using Message = std::vector<uint8_t>;

Message encodeReadyToggle(bool ready);
Message encodeReadyCount(int32_t count);
Message encodePlayerCount(int32_t count);
Message encodeBackToLobby();
Message encodeWaveStart(int32_t wave);
Message encodeWaveComplete(int32_t wave);
Message encodeEffectNotice(uint8_t effectType, int32_t playerId);
Message encodePickupNotice(uint8_t pickupType);
Message encodePlayerHealth(uint8_t playerId, uint8_t hitPoints);
Message encodeWeaponEquip(uint8_t weaponType, int32_t playerId);
Message encodeAirshipHealth(uint8_t health);
// Names longer than a length byte can say are cut.
Message encodeGameOverStatistics(const MatchFigures& figures);

// A ReadyToggle from a client: whether the player is now ready. Nothing for
// any other message; clients send nothing else on this channel.
std::optional<bool> decodeReadyToggle(const uint8_t* data, size_t length);

// One checked message from the server.
struct ServerEvent {
    EventKind kind = EventKind::ReadyCount;
    PlayerEventKind playerEvent = PlayerEventKind::Pickup;
    // The count, the wave, or the player id of an effect or equip notice.
    int32_t value = 0;
    // The type id of a pick-up, effect or weapon; the player of a health event.
    uint8_t type = 0;
    // Hit points of a health event, or the airship's health.
    uint8_t amount = 0;
    MatchFigures figures;
};

std::optional<ServerEvent> decodeServerEvent(const uint8_t* data, size_t length);

constexpr size_t PlayerHealthLength = 4;

}  // namespace CoglingGame
