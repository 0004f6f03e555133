// Every replication message byte for byte, back again, and the lengths and
// ranges its decoder refuses.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "net/ObjectMessages.h"
#include "net/PacketWriter.h"
#include "net/PlayerInput.h"
#include "net/StateMessages.h"
#include "net/TextMessage.h"
#include "net/WireFormat.h"
#include "support/net/Encoded.h"

using namespace Kestrum;
using TestSupport::encoded;

namespace {

using Bytes = std::vector<uint8_t>;

// Joins the parts in order, so an expected message can be written field by field.
Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Little-endian IEEE 754 of a few values used below.
const Bytes F0_5 = {0x00, 0x00, 0x00, 0x3F};
const Bytes F1 = {0x00, 0x00, 0x80, 0x3F};
const Bytes F1_5 = {0x00, 0x00, 0xC0, 0x3F};
const Bytes F2 = {0x00, 0x00, 0x00, 0x40};
const Bytes FMinus1 = {0x00, 0x00, 0x80, 0xBF};
// A quiet NaN: all exponent bits set and a fraction that is not zero. With a zero fraction, as in
// the next constant, the same exponent means infinity.
const Bytes FNaN = {0x00, 0x00, 0xC0, 0x7F};
const Bytes FInf = {0x00, 0x00, 0x80, 0x7F};

// Uses the codec's own writer, so it serves only to build values that must be refused. Expected
// layouts use the literal bytes above, which an error in putF32 could not change along with the
// result.
Bytes f32(float value) {
    Bytes bytes(4);
    Wire::putF32(bytes.data(), value);
    return bytes;
}

// Leaves hasPrevious at its default, which gives the short form with a single button byte.
PlayerInput input(uint8_t seq, uint8_t buttons, float aimX = 0, float aimY = 0) {
    PlayerInput in;
    in.seq = seq;
    in.buttons = buttons;
    in.aimX = aimX;
    in.aimY = aimY;
    return in;
}

// The arguments follow the order on the wire: the previous buttons and their aim, then the current
// ones.
PlayerInput changedInput(uint8_t seq, uint8_t previous, float pax, float pay, uint8_t buttons, float ax, float ay) {
    PlayerInput in = input(seq, buttons, ax, ay);
    in.hasPrevious = true;
    in.previousButtons = previous;
    in.previousAimX = pax;
    in.previousAimY = pay;
    return in;
}

}  // namespace

// A message is the sequence, the previous buttons if they changed, and the current buttons. Each
// button byte with fire, 0x08, is followed by eight bytes of aim. That gives 2 or 10 bytes for
// unchanged buttons and 3, 11 or 19 for changed ones, so the decoder can tell the forms apart from
// the length and the fire bits.
TEST(PlayerInputCodec, FormsByteForByte) {
    struct Case {
        const char* name;
        PlayerInput input;
        Bytes bytes;
    } cases[] = {
        {"unchanged buttons 0x05 at seq 12", input(12, 0x05), {0x0C, 0x05}},
        {"unchanged fire carries the aim", input(3, 0x08, 1.5f, 2.0f), concat({{0x03, 0x08}, F1_5, F2})},
        {"changed without fire", changedInput(7, 0x01, 0, 0, 0x02, 0, 0), {0x07, 0x01, 0x02}},
        {"0x00 to 0x08 with aim (1.5, 2) at seq 14", changedInput(14, 0x00, 0, 0, 0x08, 1.5f, 2.0f),
         concat({{0x0E, 0x00, 0x08}, F1_5, F2})},
        {"0x08 (aim 1, 1) to 0x00", changedInput(20, 0x08, 1.0f, 1.0f, 0x00, 0, 0),
         concat({{0x14, 0x08}, F1, F1, {0x00}})},
        {"0x08 (aim 1, 1) to 0x09 (aim 2, 1)", changedInput(59, 0x08, 1.0f, 1.0f, 0x09, 2.0f, 1.0f),
         concat({{0x3B, 0x08}, F1, F1, {0x09}, F2, F1})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encoded(c.input), c.bytes) << c.name;
        const auto back = PlayerInput::decode(c.bytes.data(), c.bytes.size());
        ASSERT_TRUE(back) << c.name;
        EXPECT_EQ(back->seq, c.input.seq) << c.name;
        EXPECT_EQ(back->hasPrevious, c.input.hasPrevious) << c.name;
        EXPECT_EQ(back->buttons, c.input.buttons) << c.name;
        // Without fire the aim is not sent, and the decoder has to hand back zeros for it.
        EXPECT_EQ(back->aimX, c.input.aimX) << c.name;
        EXPECT_EQ(back->aimY, c.input.aimY) << c.name;
        if (c.input.hasPrevious) {
            EXPECT_EQ(back->previousButtons, c.input.previousButtons) << c.name;
            EXPECT_EQ(back->previousAimX, c.input.previousAimX) << c.name;
            EXPECT_EQ(back->previousAimY, c.input.previousAimY) << c.name;
        }
    }
}

// The length must be exactly what the button bytes call for. The cases with a bad sequence, NaN or
// infinity have a correct length, so only the value can be the reason for refusing them.
TEST(PlayerInputCodec, RefusesWhatItsBytesDoNotAnnounce) {
    // Nineteen bytes, with fire in both button bytes and the highest sequence allowed, 59.
    const Bytes longest = concat({{0x3B, 0x08}, F1, F1, {0x09}, F2, F1});
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"one byte", {0x0C}},
        {"short form with fire but no aim", {0x0C, 0x08}},
        {"ten bytes without fire", concat({{0x0C, 0x00}, F1, F1})},
        {"long form cut short", Bytes(longest.begin(), longest.end() - 1)},
        {"long form one byte over", concat({longest, {0x00}})},
        {"previous with fire but no room for buttons", concat({{0x01, 0x08}, F1, {0x00}})},
        {"four bytes", {0x01, 0x01, 0x02, 0x03}},
        {"sequence 60", {60, 0x05}},
        {"sequence 255 in the long form", {0xFF, 0x01, 0x02}},
        {"NaN aim", concat({{0x01, 0x08}, FNaN, F1})},
        {"infinite previous aim", concat({{0x01, 0x08}, FInf, F1, {0x00}})},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(PlayerInput::decode(c.bytes.data(), c.bytes.size())) << c.name;
    }
    // The unaltered message passes, so the cut and the lengthened copy above fail because of their
    // length.
    EXPECT_TRUE(PlayerInput::decode(longest.data(), longest.size()));
}

// Twenty bytes: a little-endian id, the state, three signed velocity bytes and three floats. The
// velocity -2 becomes 0xFE.
TEST(StateCodec, ObjectStateLayout) {
    const ObjectState state{0x01020304, 0x81, {5, -2, 127}, {1.0f, -1.0f, 0.5f}};
    const Bytes bytes = concat({{0x04, 0x03, 0x02, 0x01, 0x81, 0x05, 0xFE, 0x7F}, F1, FMinus1, F0_5});
    EXPECT_EQ(encoded(state), bytes);
    const auto back = ObjectState::decode(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->id, state.id);
    EXPECT_EQ(back->state, state.state);
    EXPECT_EQ(back->velocity, state.velocity);
    EXPECT_EQ(back->position, state.position);

    EXPECT_FALSE(ObjectState::decode(bytes.data(), 19));
    Bytes longer = concat({bytes, {0}});
    EXPECT_FALSE(ObjectState::decode(longer.data(), longer.size()));
    // Twelve bytes reach to the end of x, so the NaN stands in y and the length is still a valid
    // 20.
    Bytes nan = concat({Bytes(bytes.begin(), bytes.begin() + 12), FNaN, F1});
    EXPECT_FALSE(ObjectState::decode(nan.data(), nan.size()));
}

TEST(StateCodec, OwnPlayerStateIsTheBareIdOutsideKeyframes) {
    OwnPlayerState bare{9, false, 0, {}, {}};
    EXPECT_EQ(encoded(bare), (Bytes{0x09, 0, 0, 0}));
    // The full form adds the sequence, three velocity bytes and the position to the id, 20 bytes
    // in all.
    OwnPlayerState full{9, true, 42, {6, 0, -1}, {2.0f, 1.0f, -1.0f}};
    const Bytes bytes = concat({{0x09, 0, 0, 0, 42, 6, 0, 0xFF}, F2, F1, FMinus1});
    EXPECT_EQ(encoded(full), bytes);
    const auto back = OwnPlayerState::decode(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->full);
    EXPECT_EQ(back->seq, 42);
    EXPECT_EQ(back->velocity, full.velocity);
    EXPECT_EQ(back->position, full.position);
    // The first four bytes of a full message are a complete bare one, so a cut at that point is
    // read as the short form and not refused.
    const auto shortBack = OwnPlayerState::decode(bytes.data(), 4);
    ASSERT_TRUE(shortBack);
    EXPECT_FALSE(shortBack->full);

    // Only 4 and 20 are valid lengths; these are the neighbours of both and the empty message.
    for (size_t length : {0u, 3u, 5u, 19u, 21u}) {
        Bytes padded = bytes;
        padded.resize(length);
        EXPECT_FALSE(OwnPlayerState::decode(padded.data(), padded.size())) << length;
    }
    Bytes seq60 = bytes;
    // Byte 4 is the sequence, and 60 is the first value out of range.
    seq60[4] = 60;
    EXPECT_FALSE(OwnPlayerState::decode(seq60.data(), seq60.size()));
}

// The short form is 7 bytes and the full one 22. Both button bytes are sent even when they are
// equal, unlike in a player's input, where an unchanged byte is sent once.
TEST(StateCodec, RemotePlayerStateKeepsBothButtonBytes) {
    RemotePlayerState same{3, 10, 0x05, 0x05, false, {}, {}};
    EXPECT_EQ(encoded(same), (Bytes{3, 0, 0, 0, 10, 0x05, 0x05}));
    RemotePlayerState full{3, 10, 0x01, 0x02, true, {1, 2, 3}, {1.0f, 2.0f, 0.5f}};
    const Bytes bytes = concat({{3, 0, 0, 0, 10, 0x01, 0x02, 1, 2, 3}, F1, F2, F0_5});
    EXPECT_EQ(encoded(full), bytes);
    const auto back = RemotePlayerState::decode(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->full);
    EXPECT_EQ(back->previousButtons, 0x01);
    EXPECT_EQ(back->buttons, 0x02);
    EXPECT_EQ(back->position, full.position);

    for (size_t length : {6u, 8u, 21u, 23u}) {
        Bytes resized = bytes;
        resized.resize(length);
        EXPECT_FALSE(RemotePlayerState::decode(resized.data(), resized.size())) << length;
    }
    Bytes seq99 = bytes;
    // The first seven bytes are a valid short message apart from this sequence, so the length
    // cannot be what refuses it.
    seq99[4] = 99;
    EXPECT_FALSE(RemotePlayerState::decode(seq99.data(), 7));
}

TEST(ObjectCodec, ObjectCreateLayout) {
    const ObjectCreate create{21, 3, 7, {1.0f, 2.0f, -1.0f}, {0.0f, 0.025f, 0.0f}, 0};
    const Bytes bytes = encoded(create);
    // Three four-byte integers, two vectors of three floats and one last byte: 12 + 24 + 1.
    ASSERT_EQ(bytes.size(), 37u);
    // The type id takes four bytes on the wire although its values are small.
    EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.begin() + 12), (Bytes{0x07, 0x00, 0x00, 0x00}));
    EXPECT_EQ(bytes, concat({{21, 0, 0, 0, 3, 0, 0, 0, 7, 0, 0, 0}, F1, F2, FMinus1,
                             {0, 0, 0, 0, 0xCD, 0xCC, 0xCC, 0x3C, 0, 0, 0, 0}, {0}}));
    const auto back = ObjectCreate::decode(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->id, 21u);
    EXPECT_EQ(back->owner, 3u);
    EXPECT_EQ(back->typeId, 7);
    EXPECT_EQ(back->position, create.position);
    EXPECT_EQ(back->velocity, create.velocity);
}

TEST(ObjectCodec, ObjectCreateRefusals) {
    // Type 39 is the highest accepted, one below the 40 refused in the table.
    const Bytes valid = encoded(ObjectCreate{21, 3, 39, {1, 2, -1}, {0, 0, 0}, 4});
    EXPECT_TRUE(ObjectCreate::decode(valid.data(), valid.size()));
    // The limit itself is allowed in either direction; the table below goes just past it.
    const Bytes fastest = encoded(ObjectCreate{21, 3, 12, {1, 2, -1}, {MaxCreateSpeed, -MaxCreateSpeed, 0}, 0});
    EXPECT_TRUE(ObjectCreate::decode(fastest.data(), fastest.size())) << "the largest speed";
    // Each case spoils one thing in the valid message. The offsets are 8 for the type, 12 for
    // position x, and 24, 28 and 32 for the velocity. The type bytes 7, 0, 1, 0 make 65543, which
    // a decoder looking only at the lowest byte would take for 7.
    struct Case {
        const char* name;
        size_t offset;
        Bytes patch;
        size_t length;
    } cases[] = {
        {"36 bytes", 0, {}, 36},
        {"38 bytes", 0, {}, 38},
        {"type 40", 8, {40, 0, 0, 0}, 37},
        {"type -1", 8, {0xFF, 0xFF, 0xFF, 0xFF}, 37},
        {"type with an upper byte set", 8, {7, 0, 1, 0}, 37},
        {"NaN position", 12, FNaN, 37},
        {"infinite velocity", 28, FInf, 37},
        {"velocity y -1.7e38", 28, f32(-1.7e38f), 37},
        {"velocity x just beyond the largest speed", 24, f32(std::nextafter(MaxCreateSpeed, 64.0f)), 37},
        {"velocity z below minus the largest speed", 32, f32(-MaxCreateSpeed - 1), 37},
    };
    for (const auto& c : cases) {
        Bytes bytes = valid;
        // Growing to 38 adds a zero byte. The two length cases have an empty patch, so nothing but
        // the length is wrong with them.
        bytes.resize(c.length);
        std::copy(c.patch.begin(), c.patch.end(), bytes.begin() + c.offset);
        EXPECT_FALSE(ObjectCreate::decode(bytes.data(), bytes.size())) << c.name;
    }
}

TEST(ObjectCodec, ObjectRemoveAndLevelChange) {
    // The id 300 is 0x012C, which needs two bytes and so shows their order.
    const ObjectRemove remove{300, {1.0f, 2.0f, 0.5f}};
    const Bytes removeBytes = concat({{0x2C, 0x01, 0, 0}, F1, F2, F0_5});
    EXPECT_EQ(encoded(remove), removeBytes);
    ASSERT_TRUE(ObjectRemove::decode(removeBytes.data(), 16));
    EXPECT_EQ(ObjectRemove::decode(removeBytes.data(), 16)->id, 300u);
    EXPECT_FALSE(ObjectRemove::decode(removeBytes.data(), 15));

    LevelChange change{2, 0, {1, 2, 0.5f, 1, 0, 0, 0, -1}};
    const Bytes changeBytes = encoded(change);
    // Two four-byte integers and eight layout floats: 8 + 32.
    ASSERT_EQ(changeBytes.size(), 40u);
    EXPECT_EQ(Bytes(changeBytes.begin(), changeBytes.begin() + 16), concat({{2, 0, 0, 0, 0, 0, 0, 0}, F1, F2}));
    const auto back = LevelChange::decode(changeBytes.data(), changeBytes.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->levelId, 2);
    EXPECT_EQ(back->layout, change.layout);
    EXPECT_FALSE(LevelChange::decode(changeBytes.data(), 39));
    Bytes nan = changeBytes;
    // The last layout value starts at byte 36, which is 8 + 7 * 4.
    std::copy(FNaN.begin(), FNaN.end(), nan.begin() + 36);
    // The change still happens; the bad layout value reads as 0.
    const auto withNan = LevelChange::decode(nan.data(), nan.size());
    ASSERT_TRUE(withNan);
    // This value was -1 before it was overwritten, so the 0 comes from the decoder's handling of
    // the NaN.
    EXPECT_EQ(withNan->layout[7], 0.0f);
    EXPECT_EQ(withNan->layout[6], 0.0f);
}

TEST(TextCodec, KindAndTextWithoutTerminator) {
    std::string buffer;
    // A message without text is refused when encoding, as the decoder refuses a lone kind byte at
    // the end of this test.
    EXPECT_FALSE(TextMessage::encode(1, "", buffer));
    ASSERT_TRUE(TextMessage::encode(1, "hi", buffer));
    // The hex escape ends before the h, which is no hex digit, so the three bytes are the kind and
    // two letters.
    EXPECT_EQ(buffer, std::string("\x01hi", 3));
    const auto* data = reinterpret_cast<const uint8_t*>(buffer.data());
    const auto back = TextMessage::decode(data, buffer.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, 1);
    // The text has no terminator, so it must be read with its length.
    EXPECT_EQ(std::string(back->text, back->length), "hi");
    EXPECT_FALSE(TextMessage::decode(data, 1));
}

TEST(PacketWriter, RefusesToWritePastItsBuffer) {
    PacketWriter writer;
    // The string is written without a prefix or terminator. With the byte after it, exactly two
    // bytes of room are left.
    writer.writeString(std::string(PacketWriter::Capacity - 3, 'x'));
    writer.writeU8(1);
    EXPECT_FALSE(writer.overflowed());
    // Four bytes do not fit in two, and the writer must leave the length alone and not write half
    // a number.
    writer.writeI32(7);
    EXPECT_TRUE(writer.overflowed());
    EXPECT_EQ(writer.length(), PacketWriter::Capacity - 2);
    // A broken message stays broken: nothing more fits in it.
    writer.writeU8(2);
    // One byte would still have fitted; it is refused because the overflow mark holds until reset.
    EXPECT_EQ(writer.length(), PacketWriter::Capacity - 2);
    writer.reset();
    EXPECT_FALSE(writer.overflowed());
    writer.writeF32(1.0f);
    // Reset also sets the length back to zero, so the float is all that the buffer now holds.
    EXPECT_EQ(Bytes(writer.data(), writer.data() + writer.length()), F1);
}
