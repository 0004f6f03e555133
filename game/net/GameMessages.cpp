/*
 * Turns game events into byte messages and back: the encode functions build a Message that starts
 * with its EventKind, and the decode functions check a received buffer before copying its fields
 * out. Messages with a single integer share withInt, and decodeServerEvent branches on the first
 * byte, passing player events and statistics to helpers of their own. No state is kept between
 * calls, but an encoder and its decoder must agree on offsets and lengths, so a layout change has
 * to be made on both sides.
 */
#include "net/GameMessages.h"

#include <algorithm>
#include <cmath>

#include "ObjectKinds.h"
#include "net/WireFormat.h"

namespace CoglingGame {

namespace Wire = Kestrum::Wire;

namespace {

constexpr size_t CountLength = 5;
// Kind, event and type bytes, then a four-byte player id: 3 + 4 = 7.
constexpr size_t EffectNoticeLength = 7;
constexpr size_t PickupNoticeLength = 3;
constexpr size_t WeaponEquipLength = 7;
constexpr size_t AirshipHealthLength = 2;
// The kind byte and eight four-byte fields, 1 + 8 * 4 = 33; the last field starts at 29 and ends
// at 32, so the award names begin at 33.
constexpr size_t StatisticsFixedLength = 33;
constexpr size_t MaxAwardName = 255;

Message withInt(EventKind kind, int32_t value) {
    Message m(CountLength);
    m[0] = static_cast<uint8_t>(kind);
    Wire::putU32(&m[1], static_cast<uint32_t>(value));
    return m;
}

Message playerEventWithInt(PlayerEventKind event, uint8_t type, int32_t playerId) {
    Message m(EffectNoticeLength);
    m[0] = static_cast<uint8_t>(EventKind::PlayerEvent);
    m[1] = static_cast<uint8_t>(event);
    m[2] = type;
    Wire::putU32(&m[3], static_cast<uint32_t>(playerId));
    return m;
}

// Stat and heal notices name no player: they go to the collector's client.
bool isStatBoostOrHeal(uint8_t type) {
    return isStatBoost(type) || isHeal(type);
}

std::optional<ServerEvent> decodePlayerEvent(const uint8_t* data, size_t length) {
    // data[1] and data[2] are read before the event is known, so three bytes must be there first;
    // the exact length is checked for each event below.
    if (length < 3) {
        return std::nullopt;
    }
    ServerEvent event;
    event.kind = EventKind::PlayerEvent;
    event.type = data[2];
    switch (data[1]) {
    case static_cast<uint8_t>(PlayerEventKind::Pickup):
        event.playerEvent = PlayerEventKind::Pickup;
        // The type decides which of two lengths is right: a stat or heal type must come in exactly
        // 3 bytes, an effect type in exactly 7. An effect cut to 3 bytes is dropped, since its
        // player id would lie past the end.
        if (isStatBoostOrHeal(event.type) && length == PickupNoticeLength) {
            return event;
        }
        if (isEffect(event.type) && length == EffectNoticeLength) {
            event.value = Wire::getI32(&data[3]);
            return event;
        }
        return std::nullopt;
    case static_cast<uint8_t>(PlayerEventKind::Health):
        if (length != PlayerHealthLength) {
            return std::nullopt;
        }
        event.playerEvent = PlayerEventKind::Health;
        // For this event data[2] is a player id, not a type id, so it stays in event.type without
        // a range check.
        event.amount = data[3];
        return event;
    case static_cast<uint8_t>(PlayerEventKind::Equip):
        if (!isEquip(event.type) || length != WeaponEquipLength) {
            return std::nullopt;
        }
        event.playerEvent = PlayerEventKind::Equip;
        event.value = Wire::getI32(&data[3]);
        return event;
    default:
        return std::nullopt;
    }
}

std::optional<ServerEvent> decodeStatistics(const uint8_t* data, size_t length) {
    // Even an empty award name takes its length byte, so 33 + 3 = 36 bytes is the least accepted.
    if (length < StatisticsFixedLength + 3) {
        return std::nullopt;
    }
    ServerEvent event;
    event.kind = EventKind::GameOverStatistics;
    MatchFigures& f = event.figures;
    f.damageDealt = Wire::getU32(&data[1]);
    f.damageTaken = Wire::getU32(&data[5]);
    f.deaths = Wire::getU32(&data[9]);
    f.kills = Wire::getU32(&data[13]);
    f.powerups = Wire::getU32(&data[17]);
    f.accuracy = Wire::getF32(&data[21]);
    f.tanksDestroyed = Wire::getU32(&data[25]);
    f.battleshipsDestroyed = Wire::getU32(&data[29]);
    size_t at = StatisticsFixedLength;
    for (std::string& name : f.awardNames) {
        if (at >= length) {
            return std::nullopt;
        }
        const size_t nameLength = data[at++];
        // at is at most length here, so length - at cannot wrap below zero. With 40 bytes, a first
        // name length of 4 moves at from 34 to 38 and two zero lengths take it to 40, which passes
        // the final check; a first length of 7 is refused because only 6 bytes remain.
        if (nameLength > length - at) {
            return std::nullopt;
        }
        name.assign(reinterpret_cast<const char*>(&data[at]), nameLength);
        at += nameLength;
    }
    if (at != length) {
        return std::nullopt;
    }
    return event;
}

}  // namespace

Message encodeReadyToggle(bool ready) {
    return {static_cast<uint8_t>(EventKind::ReadyCount), static_cast<uint8_t>(ready ? 1 : 0)};
}

Message encodeReadyCount(int32_t count) {
    return withInt(EventKind::ReadyCount, count);
}

Message encodePlayerCount(int32_t count) {
    return withInt(EventKind::PlayerCount, count);
}

Message encodeBackToLobby() {
    return {static_cast<uint8_t>(EventKind::BackToLobby)};
}

Message encodeWaveStart(int32_t wave) {
    return withInt(EventKind::WaveStart, wave);
}

Message encodeWaveComplete(int32_t wave) {
    return withInt(EventKind::WaveComplete, wave);
}

Message encodeEffectNotice(uint8_t effectType, int32_t playerId) {
    return playerEventWithInt(PlayerEventKind::Pickup, effectType, playerId);
}

Message encodePickupNotice(uint8_t pickupType) {
    return {static_cast<uint8_t>(EventKind::PlayerEvent), static_cast<uint8_t>(PlayerEventKind::Pickup), pickupType};
}

Message encodePlayerHealth(uint8_t playerId, uint8_t hitPoints) {
    return {static_cast<uint8_t>(EventKind::PlayerEvent), static_cast<uint8_t>(PlayerEventKind::Health), playerId,
            hitPoints};
}

Message encodeWeaponEquip(uint8_t weaponType, int32_t playerId) {
    return playerEventWithInt(PlayerEventKind::Equip, weaponType, playerId);
}

Message encodeAirshipHealth(uint8_t health) {
    return {static_cast<uint8_t>(EventKind::AirshipHealth), health};
}

Message encodeGameOverStatistics(const MatchFigures& f) {
    Message m(StatisticsFixedLength);
    m[0] = static_cast<uint8_t>(EventKind::GameOverStatistics);
    Wire::putU32(&m[1], f.damageDealt);
    Wire::putU32(&m[5], f.damageTaken);
    Wire::putU32(&m[9], f.deaths);
    Wire::putU32(&m[13], f.kills);
    Wire::putU32(&m[17], f.powerups);
    Wire::putF32(&m[21], f.accuracy);
    Wire::putU32(&m[25], f.tanksDestroyed);
    Wire::putU32(&m[29], f.battleshipsDestroyed);
    for (const std::string& name : f.awardNames) {
        // A name of 300 bytes is sent as the length 255 and its first 255 bytes; without the cut
        // the length byte would wrap to 44 and the reader would lose its place.
        const size_t n = std::min(name.size(), MaxAwardName);
        m.push_back(static_cast<uint8_t>(n));
        m.insert(m.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(n));
    }
    return m;
}

std::optional<bool> decodeReadyToggle(const uint8_t* data, size_t length) {
    // Both bytes are read, so both must be there. The second one counts as ready for any value but
    // 0.
    if (length < 2 || data[0] != static_cast<uint8_t>(EventKind::ReadyCount)) {
        return std::nullopt;
    }
    return data[1] != 0;
}

std::optional<ServerEvent> decodeServerEvent(const uint8_t* data, size_t length) {
    if (length == 0) {
        return std::nullopt;
    }
    ServerEvent event;
    switch (data[0]) {
    case static_cast<uint8_t>(EventKind::ReadyCount):
    case static_cast<uint8_t>(EventKind::PlayerCount):
    case static_cast<uint8_t>(EventKind::WaveStart):
    case static_cast<uint8_t>(EventKind::WaveComplete):
        // The exact length also turns away a two-byte ready toggle, which starts with the same
        // kind byte as a ready count.
        if (length != CountLength) {
            return std::nullopt;
        }
        event.kind = static_cast<EventKind>(data[0]);
        event.value = Wire::getI32(&data[1]);
        return event;
    case static_cast<uint8_t>(EventKind::BackToLobby):
        if (length != 1) {
            return std::nullopt;
        }
        event.kind = EventKind::BackToLobby;
        return event;
    case static_cast<uint8_t>(EventKind::PlayerEvent):
        return decodePlayerEvent(data, length);
    case static_cast<uint8_t>(EventKind::AirshipHealth):
        if (length != AirshipHealthLength) {
            return std::nullopt;
        }
        event.kind = EventKind::AirshipHealth;
        event.amount = data[1];
        return event;
    case static_cast<uint8_t>(EventKind::GameOverStatistics):
        return decodeStatistics(data, length);
    default:
        return std::nullopt;
    }
}

}  // namespace CoglingGame
