/*
 * Pins the byte layout of the game's event messages and checks that malformed ones are refused.
 * Encoders return a Message, which the tests compare with literal bytes or pass to decode(),
 * sometimes after plusOne() or cut() has changed its length. An empty result means the message was
 * dropped. A client's ready toggle has its own decoder, because it shares the first byte 0 with
 * the server's ready count and the direction alone tells them apart.
 */
#include <gtest/gtest.h>

#include "net/GameMessages.h"

using namespace CoglingGame;

namespace {

std::optional<ServerEvent> decode(const Message& m) {
    return decodeServerEvent(m.data(), m.size());
}

// Works on its own copy, so a caller can cut the same message again at another length.
Message cut(Message m, size_t length) {
    m.resize(length);
    return m;
}

Message plusOne(Message m) {
    m.push_back(0);
    return m;
}

}  // namespace

// Numbers of four bytes travel least significant byte first: 0x01020304 follows its kind byte as
// 4, 3, 2, 1, and -1 as four 0xFF bytes.
TEST(GameMessages, BytesOnTheWire) {
    struct Case {
        const char* name;
        Message bytes;
        Message expected;
    } cases[] = {
        {"ready toggle on", encodeReadyToggle(true), {0, 1}},
        {"ready toggle off", encodeReadyToggle(false), {0, 0}},
        {"ready count", encodeReadyCount(3), {0, 3, 0, 0, 0}},
        {"player count", encodePlayerCount(0x01020304), {1, 4, 3, 2, 1}},
        {"back to lobby", encodeBackToLobby(), {2}},
        {"wave start", encodeWaveStart(5), {3, 5, 0, 0, 0}},
        {"wave complete", encodeWaveComplete(-1), {4, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"effect notice", encodeEffectNotice(37, 2), {5, 1, 37, 2, 0, 0, 0}},
        {"pickup notice", encodePickupNotice(9), {5, 1, 9}},
        {"player health", encodePlayerHealth(4, 3), {5, 2, 4, 3}},
        {"weapon equip", encodeWeaponEquip(30, 7), {5, 9, 30, 7, 0, 0, 0}},
        {"airship health", encodeAirshipHealth(88), {6, 88}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.bytes, c.expected) << c.name;
    }
}

TEST(GameMessages, EveryServerMessageDecodesAtItsLengthAndNotOneByteMoreOrLess) {
    const Message messages[] = {
        encodeReadyCount(3),       encodePlayerCount(2),      encodeBackToLobby(),
        encodeWaveStart(5),        encodeWaveComplete(0),     encodeEffectNotice(33, 1),
        encodePickupNotice(38),    encodePlayerHealth(1, 4),  encodeWeaponEquip(28, 1),
        encodeAirshipHealth(100),
    };
    for (const Message& m : messages) {
        EXPECT_TRUE(decode(m).has_value()) << int(m[0]);
        EXPECT_FALSE(decode(plusOne(m)).has_value()) << int(m[0]);
        EXPECT_FALSE(decode(cut(m, m.size() - 1)).has_value()) << int(m[0]);
    }
    // An empty packet has no kind byte, so the size must be checked before the pointer is read.
    EXPECT_FALSE(decodeServerEvent(nullptr, 0).has_value());
}

TEST(GameMessages, DecodedFields) {
    auto wave = decode(encodeWaveStart(10));
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->kind, EventKind::WaveStart);
    EXPECT_EQ(wave->value, 10);

    // Effect and pick-up notices share one player event; the player number 3 lands in value, the
    // effect in type. A health message puts its player in type instead and the hit points in
    // amount.
    auto effect = decode(encodeEffectNotice(34, 3));
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->playerEvent, PlayerEventKind::Pickup);
    EXPECT_EQ(effect->type, 34);
    EXPECT_EQ(effect->value, 3);

    auto health = decode(encodePlayerHealth(2, 0));
    ASSERT_TRUE(health);
    EXPECT_EQ(health->playerEvent, PlayerEventKind::Health);
    EXPECT_EQ(health->type, 2);
    EXPECT_EQ(health->amount, 0);
}

TEST(GameMessages, TypeIdsOutsideTheirKindAreDropped) {
    // Several rows have a valid length on purpose, so that only the check of the type id can
    // refuse them.
    const Message bad[] = {
        {5, 1, 11},               // no pick-up of type 11 sends a notice
        {5, 1, 31, 0, 0, 0, 0},   // a weapon is not an effect
        {5, 1, 32},               // an effect notice names its player
        {5, 9, 27, 1, 0, 0, 0},   // not a weapon
        {5, 9, 32, 1, 0, 0, 0},
        {5, 3, 1, 1},             // no such player event
        {8},                      // no such event
        {200, 1, 2, 3, 4},
    };
    for (const Message& m : bad) {
        EXPECT_FALSE(decode(m).has_value()) << int(m[0]) << "/" << int(m.size() > 1 ? m[1] : 0);
    }
}

TEST(GameMessages, StatisticsForOnePlayerWinningEverything) {
    MatchFigures f;
    f.damageDealt = 1;
    f.damageTaken = 2;
    f.deaths = 3;
    f.kills = 4;
    f.powerups = 5;
    f.accuracy = 0.5f;
    f.tanksDestroyed = 6;
    f.battleshipsDestroyed = 7;
    f.awardNames = {"Cogling 41", "Cogling 41", "Cogling 41"};
    const Message m = encodeGameOverStatistics(f);
    // One kind byte, eight figures of four bytes and three names of 1 + 10 bytes: 1 + 32 + 33 =
    // 66. The first name's length byte therefore sits at index 33.
    ASSERT_EQ(m.size(), 66u);
    EXPECT_EQ(m[0], 7);
    EXPECT_EQ(m[33], 10);
    auto back = decode(m);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->figures.kills, 4u);
    EXPECT_EQ(back->figures.accuracy, 0.5f);
    EXPECT_EQ(back->figures.battleshipsDestroyed, 7u);
    EXPECT_EQ(back->figures.awardNames[2], "Cogling 41");

    EXPECT_FALSE(decode(plusOne(m)));
    // Cuts at each shorter length, so the end falls inside the figures, on a length byte and
    // inside a name.
    for (size_t length = 0; length < m.size(); ++length) {
        EXPECT_FALSE(decode(cut(m, length))) << length;
    }
}

TEST(GameMessages, StatisticsWithThreeLongNamesExceedTheOldBuffer) {
    MatchFigures f;
    f.awardNames = {std::string(31, 'a'), std::string(31, 'b'), std::string(31, 'c')};
    const Message m = encodeGameOverStatistics(f);
    // 1 + 32 + 3 * (1 + 31) = 129; the length byte is not part of the 31 characters.
    EXPECT_EQ(m.size(), 129u);
    auto back = decode(m);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->figures.awardNames[1], std::string(31, 'b'));
}

TEST(GameMessages, StatisticsWhoseNameLengthsLieAreDropped) {
    MatchFigures f;
    f.awardNames = {"Ann", "Bob", "Cy"};
    Message m = encodeGameOverStatistics(f);
    m[33] = 200;  // first name claims more bytes than follow
    EXPECT_FALSE(decode(m));
    // The first name is read as "An", and the second 'n', 110, is then taken for the next length,
    // far more than the bytes left.
    m[33] = 2;  // now the rest is misread and the total cannot match
    EXPECT_FALSE(decode(m));
}

TEST(GameMessages, ReadyToggleFromAClient) {
    const Message on = encodeReadyToggle(true);
    EXPECT_EQ(decodeReadyToggle(on.data(), on.size()), true);
    const Message off = {0, 0};
    EXPECT_EQ(decodeReadyToggle(off.data(), off.size()), false);
    const Message shortOne = {0};
    EXPECT_FALSE(decodeReadyToggle(shortOne.data(), shortOne.size()));
    // Long enough for a toggle, but the first byte is not 0.
    const Message otherKind = {3, 1};
    EXPECT_FALSE(decodeReadyToggle(otherKind.data(), otherKind.size()));
}
