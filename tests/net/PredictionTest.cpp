// Input queueing on the server, state application and the replay of the
// local player on the client, without a socket between them.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "net/Channels.h"
#include "net/PlayerInput.h"
#include "net/StateMessages.h"
#include "support/net/AddTo.h"
#include "support/net/Encoded.h"
#include "support/net/TestGame.h"

using namespace Kestrum;
using TestSupport::encoded;
using TestSupport::TestGame;
using TestSupport::TestObject;

namespace {

using Bytes = std::vector<uint8_t>;

// Keeps queue order, front first, so a comparison with an expected list checks the order of the
// records as well as which seqs are there.
std::vector<uint8_t> seqs(const std::deque<StateRecord>& queue) {
    std::vector<uint8_t> result;
    for (const auto& record : queue) {
        result.push_back(record.seq);
    }
    return result;
}

// A server-side player as the hello makes it, waiting in the lobby.
struct ServerFixture {
    // Must stay declared before player: members are initialised in declaration order, and player's
    // initialiser asks this game for its lobby.
    TestGame game{NetworkRole::Server};
    TestObject* player = TestObject::player(0, &game.lobby(), false, {1, 1, -1});
    ServerFixture() { TestSupport::addTo(game.lobby(), player); }

    // Sends the input through its encoded bytes, so the encoder and receiveInput are exercised
    // together. A failed ASSERT_TRUE returns from this helper only; the calling test runs on.
    void receive(const PlayerInput& input) {
        const Bytes bytes = encoded(input);
        ASSERT_TRUE(player->receiveInput(bytes.data(), bytes.size()));
    }
};

// Sets only seq and buttons. The other fields keep PlayerInput's defaults, so no previous input is
// filled in here for the server to fall back on.
PlayerInput shortInput(uint8_t seq, uint8_t buttons) {
    PlayerInput in;
    in.seq = seq;
    in.buttons = buttons;
    return in;
}

}  // namespace

TEST(ServerInput, RestoresALostPredecessor) {
    ServerFixture f;
    // lastInputSeq starts at 0; bring it to 10 first.
    f.receive(shortInput(10, 0));
    // Inputs are numbered in steps of two, so 10 does not follow 0: its predecessor 8 is queued as
    // lost along with it, and two pops are needed to empty the queue.
    f.player->popQueuedInput();
    f.player->popQueuedInput();
    ASSERT_EQ(f.player->lastInputSeq(), 10);
    ASSERT_EQ(f.player->inputQueueSize(), 0u);

    // The predecessor of 14 is 12, but the last input received was 10. So 12 counts as lost and is
    // put in front of 14.
    f.receive(shortInput(14, 0x02));
    EXPECT_EQ(seqs(f.player->inputQueue()), (std::vector<uint8_t>{12, 14}));
    // The message does not say what the lost input held, so the restored record takes the buttons
    // of the input that revealed the gap.
    EXPECT_EQ(f.player->inputQueue().front().state, 0x02) << "unchanged buttons: the lost input had these";
    // 16 directly follows 14, so nothing is restored and exactly one record joins the queue.
    f.receive(shortInput(16, 0x02));
    EXPECT_EQ(seqs(f.player->inputQueue()), (std::vector<uint8_t>{12, 14, 16}));
    EXPECT_EQ(f.player->lastInputSeq(), 16);
}

TEST(ServerInput, LongFormsQueueThePreviousInputOnlyWhenLost) {
    // What decides each case is whether before equals the input's seq minus two, modulo 60. If it
    // does, the previous input carried in the message has already been queued and must not be
    // queued again.
    struct Case {
        const char* name;
        uint8_t before;  // lastInputSeq
        PlayerInput input;
        std::vector<uint8_t> seqs;
        std::vector<uint8_t> states;
        std::vector<float> aimX;
    } cases[] = {
        {"previous received: skipped with its aim", 20, [] {
             // The lambda is called on the spot, which lets the table set a few fields by name and
             // leave the others at their defaults.
             PlayerInput in;
             in.seq = 22; in.hasPrevious = true; in.previousButtons = 0x08; in.previousAimX = 5;
             in.buttons = 0x09; in.aimX = 2; in.aimY = 1;
             return in;
         }(), {22}, {0x09}, {2}},
        {"previous lost: queued first with its aim", 18, [] {
             PlayerInput in;
             // Here before is 18, so 20 is missing. It is queued from the previous buttons and
             // previous aim; 22 follows with its own aim, which is left at 0.
             in.seq = 22; in.hasPrevious = true; in.previousButtons = 0x08; in.previousAimX = 5;
             in.buttons = 0x01;
             return in;
         }(), {20, 22}, {0x08, 0x01}, {5, 0}},
        {"wraps below seq 0", 50, [] {
             PlayerInput in;
             // 1 - 2 goes below zero and wraps to 59. The last seq was 50, not 59, so 59 is queued
             // ahead of 1.
             in.seq = 1; in.hasPrevious = true; in.previousButtons = 0x02; in.buttons = 0x00;
             return in;
         }(), {59, 1}, {0x02, 0x00}, {0, 0}},
    };
    for (const auto& c : cases) {
        ServerFixture f;
        f.receive(shortInput(c.before, 0));
        // How many records the first input queued depends on its distance from 0, so the queue is
        // drained in a loop. Popping leaves lastInputSeq at c.before, which the case relies on.
        while (f.player->inputQueueSize()) {
            f.player->popQueuedInput();
        }
        f.receive(c.input);
        EXPECT_EQ(seqs(f.player->inputQueue()), c.seqs) << c.name;
        std::vector<uint8_t> states;
        std::vector<float> aims;
        for (const auto& r : f.player->inputQueue()) {
            states.push_back(r.state);
            aims.push_back(r.aimX);
            // A record restored from the previous input must look like a received one: valid, and
            // not marked full.
            EXPECT_EQ(r.valid, 1) << c.name;
            EXPECT_EQ(r.full, 0) << c.name;
        }
        EXPECT_EQ(states, c.states) << c.name;
        EXPECT_EQ(aims, c.aimX) << c.name;
    }
}

TEST(ServerInput, MalformedInputIsDroppedAndTheQueueIsBounded) {
    ServerFixture f;
    const Bytes cut = {0x05, 0x08, 0x00};
    // A refused message must leave no trace: nothing is queued and lastInputSeq stays where it
    // was, so the next good input is still judged against the right predecessor.
    EXPECT_FALSE(f.player->receiveInput(cut.data(), cut.size()));
    EXPECT_EQ(f.player->inputQueueSize(), 0u);
    EXPECT_EQ(f.player->lastInputSeq(), 0);
    for (int i = 0; i < 100; ++i) {
        // The seqs run 0, 2, ... 58 and then 0 again, so the sequence has no gaps at the wrap.
        // Nothing is popped, so the hundred inputs far exceed what the queue holds.
        f.receive(shortInput(static_cast<uint8_t>((2 * i) % 60), 0));
    }
    EXPECT_EQ(f.player->inputQueueSize(), 32u);
    // The counter is static and not tied to this player, so the test asks only that it is above
    // zero.
    EXPECT_GT(NetworkedGame::droppedPackets(), 0u);
}

TEST(ClientState, OwnPlayerReplaysOnlyWhenTheServerDisagrees) {
    struct Case {
        const char* name;
        // 6/256 is a whole number of wire steps and comes back unchanged. 0.03 * 256 = 7.68 is cut
        // to 7 and comes back as 0.02734375, so even the client's own state returned to it differs
        // from the prediction.
        float velocity;        // the client's prediction, per tick
        bool sameAsServer;     // the server sends the client's own state back
        bool replays;
    } cases[] = {
        {"exact agreement", 6.0f / 256.0f, true, false},
        {"0.03 does not survive the quantisation", 0.03f, true, true},
        {"a different position", 6.0f / 256.0f, false, true},
    };
    for (const auto& c : cases) {
        TestGame game(NetworkRole::Client);
        game.setCurrentLevel(&game.lobby());
        TestObject* player = TestObject::player(0, &game.lobby(), true, {1, 1, -1});
        TestSupport::addTo(game.lobby(), player);
        NetworkedGame::setLocalPlayer(player);
        // Ten records bring the history head from 0 to 10. The velocity is set before each one, so
        // entry 6 is sure to hold the velocity of the case.
        for (int tick = 0; tick < 10; ++tick) {
            player->setVelocity({c.velocity, 0, 0});
            player->recordState();
        }
        const uint32_t seq = 6;
        // A copy, not a reference: a replay may rewrite the later history entries, and the state
        // to send has to be built from what was predicted.
        const StateHistoryEntry predicted = player->history().entry(seq);
        // Only the velocity goes through quantisation here; the position is passed on as floats.
        // That is why a velocity alone can cause the disagreement in the second case.
        const OwnPlayerState state{0, true, static_cast<uint8_t>(seq), quantiseVelocity(predicted.velocity),
                                   c.sameAsServer ? predicted.position : predicted.position + glm::vec3(0, 1, 0)};
        // Taken just before the delivery, so that only the simulation steps caused by the server's
        // state are counted.
        const int simulatesBefore = player->counts.simulates;
        game.deliverToClient(StateChannel, encoded(state));
        // The state is for seq 6 and the head is at 10, so a replay runs the ticks 7, 8, 9 and 10:
        // four steps.
        EXPECT_EQ(player->counts.simulates - simulatesBefore, c.replays ? 4 : 0) << c.name;
        // A replay goes back to seq 6 and records its four ticks again, so the head must end where
        // it began. Any other value would shift the later ticks against the server's seqs.
        EXPECT_EQ(player->history().head(), 10u) << c.name;
    }
}

TEST(ClientState, BareOwnStateAndUnfilledSlotsChangeNothing) {
    TestGame game(NetworkRole::Client);
    game.setCurrentLevel(&game.lobby());
    TestObject* player = TestObject::player(0, &game.lobby(), true, {1, 1, -1});
    TestSupport::addTo(game.lobby(), player);
    // Two records fill the slots 1 and 2 only, which leaves slot 30 unfilled for the second
    // message below.
    player->recordState();
    player->recordState();
    // The false flag makes this a bare state with no motion in it, so there is nothing to compare
    // or to correct.
    game.deliverToClient(StateChannel, encoded(OwnPlayerState{0, false, 0, {}, {}}));
    // Slot 30 holds no prediction, so the client has nothing to check the server's state against.
    // It must not jump to (5, 5, 5) or start a replay.
    game.deliverToClient(StateChannel, encoded(OwnPlayerState{0, true, 30, {9, 9, 9}, {5, 5, 5}}));
    EXPECT_EQ(player->counts.simulates, 0);
    EXPECT_EQ(player->position(), glm::vec3(1, 1, -1));
    // The counter goes on counting across messages, so the check below compares against this
    // reading and not against a fixed number.
    const uint64_t dropped = NetworkedGame::droppedPackets();
    Bytes seq60 = encoded(OwnPlayerState{0, true, 0, {}, {}});
    // The ring's slots are 0 to 59, so 60 is the first seq outside it. It is patched into the
    // finished bytes, and the client must count the message as dropped rather than wrap the seq to
    // slot 0.
    seq60[4] = 60;
    game.deliverToClient(StateChannel, seq60);
    EXPECT_EQ(NetworkedGame::droppedPackets(), dropped + 1);
    EXPECT_EQ(player->counts.simulates, 0);
}

TEST(Reconcile, ReplaysAcrossTheRingAndReloadsEverySendPeriod) {
    TestGame game(NetworkRole::Client);
    TestObject* player = TestObject::player(0, &game.lobby(), true, {0, 0, 0});
    TestSupport::addTo(game.lobby(), player);
    // Turns on the collection of simulatedButtons and simulatedAimX. Both lists must end up with
    // the five replayed ticks and nothing else.
    player->traceSimulations = true;
    // Record 64 ticks: the head ends at 4 - 1 = 3 after wrapping; slot k holds
    // buttons k and aim x k.
    for (uint32_t k = 1; k <= 63; ++k) {
        // recordState moves the head on before it writes, so the k-th call fills slot k % 60. The
        // calls 61, 62 and 63 write the slots 1, 2 and 3 a second time with the same values, and
        // the head ends at 63 % 60 = 3.
        const uint32_t slot = k % 60;
        player->currentRecord().state = static_cast<uint8_t>(slot);
        player->currentRecord().aimX = static_cast<float>(slot);
        player->recordState();
    }
    ASSERT_EQ(player->history().head(), 3u);
    player->reconcile(58, 3, {10, 0, 0}, {1.0f / 256.0f, 0, 0});
    // 58 -> 3 is 5 ticks: slots 59, 0, 1, 2, 3; buttons reloaded before the
    // 1st, 3rd and 5th (from slots 59, 1, 3) and held in between.
    EXPECT_EQ(player->simulatedButtons, (std::vector<uint8_t>{59, 59, 1, 1, 3}));
    EXPECT_EQ(player->simulatedAimX, (std::vector<float>{59, 59, 1, 1, 3}));
    // Going back from 3 to 58 and replaying five ticks brings the head round to 3 again, across
    // the end of the ring.
    EXPECT_EQ(player->history().head(), 3u);
    EXPECT_EQ(player->lastRecord().seq, 3);
    // Buttons 59 = 0b111011: left and right cancel out; 1 is left; 3 both.
    EXPECT_EQ(player->history().entry(59).velocity.x, 0.0f);
    // Entry 1 comes from the third replayed tick, the first one run with the buttons 1. It shows
    // that the replay writes its results over the old history.
    EXPECT_EQ(player->history().entry(1).velocity.x, -TestObject::WalkSpeed);
    // Of the five ticks only the two with buttons 1 move the player; 59 and 3 press left and right
    // together. The starting velocity of 1/256 leaves no trace, because the buttons decide the
    // velocity of the first tick already.
    EXPECT_EQ(player->position().x, 10.0f - 2 * TestObject::WalkSpeed);
}

TEST(Reconcile, NothingToReplayAndASendPeriodOfZero) {
    TestGame game(NetworkRole::Client);
    // Built with the constructor rather than TestObject::player, so that the test can choose the
    // send period itself.
    TestObject* player = new TestObject(0, 0, &game.lobby(), true, true, 0, 30, 0, {}, {}, TestObject::PlayerType);
    TestSupport::addTo(game.lobby(), player);
    player->traceSimulations = true;
    for (int i = 0; i < 5; ++i) {
        // The first call writes slot 1, so here slot k holds the buttons k - 1, unlike in the test
        // above.
        player->currentRecord().state = static_cast<uint8_t>(i);
        player->recordState();
    }
    // Equal seqs mean zero ticks, not a full lap of 60. The server's position is still taken over.
    player->reconcile(5, 5, {3, 3, 3}, {0, 0, 0});
    EXPECT_EQ(player->counts.simulates, 0);
    EXPECT_EQ(player->position(), glm::vec3(3, 3, 3));
    player->reconcile(2, 5, {3, 3, 3}, {0, 0, 0});
    // From 2 to 5 the slots 3, 4 and 5 are replayed, and they hold the buttons 2, 3 and 4. A
    // period of zero must also not end up as a divisor.
    EXPECT_EQ(player->simulatedButtons, (std::vector<uint8_t>{2, 3, 4})) << "period 0 reloads before every tick";
}

TEST(ClientState, RemotePlayerKeepsOneRecordAsABuffer) {
    TestGame game(NetworkRole::Client);
    game.setCurrentLevel(&game.lobby());
    TestObject* remote = TestObject::player(4, &game.lobby(), false, {1, 1, -1});
    TestSupport::addTo(game.lobby(), remote);
    // A known, valid record to start from, so that the checks below can tell a record that was
    // kept from one that was replaced.
    remote->currentRecord().state = 0x02;
    remote->currentRecord().valid = 1;
    game.deliverToClient(StateChannel, encoded(RemotePlayerState{4, 10, 0x02, 0x01, false, {}, {}}));
    ASSERT_EQ(remote->inputQueueSize(), 1u);
    remote->applyQueuedState();
    // With a single record queued nothing is taken out: it stays behind as the buffer, and the
    // current record is only marked invalid.
    EXPECT_FALSE(remote->recordValid());
    EXPECT_EQ(remote->currentRecord().state, 0x02) << "runs on with the buttons it has";

    game.deliverToClient(StateChannel,
                         encoded(RemotePlayerState{4, 12, 0x01, 0x00, true, {3, 0, 0}, {2, 2, -1}}));
    // 12 directly follows 10, so one record is added to the one held back. With two in the queue
    // the older can now be applied.
    ASSERT_EQ(remote->inputQueueSize(), 2u);
    remote->applyQueuedState();
    EXPECT_TRUE(remote->recordValid());
    // Record 10 is used and 12 becomes the new buffer, so a remote player runs one record behind
    // what has arrived.
    EXPECT_EQ(remote->currentRecord().seq, 10);
    EXPECT_EQ(remote->currentRecord().state, 0x01);
    // The message for 10 carried no motion. The motion that came with 12 stays in the queue with
    // its record and must not take effect early.
    EXPECT_FALSE(remote->isCorrectionPending());

    // A gap (seq 16 after 12) queues the lost predecessor from the message.
    game.deliverToClient(StateChannel, encoded(RemotePlayerState{4, 16, 0x03, 0x00, false, {}, {}}));
    EXPECT_EQ(seqs(remote->inputQueue()), (std::vector<uint8_t>{12, 14, 16}));
    // Takes 12, the record that came with a velocity and a position. Applying it only marks the
    // correction as pending.
    remote->applyQueuedState();
    EXPECT_TRUE(remote->isCorrectionPending()) << "the keyframe record carries the server's motion";
    // The pending correction is carried out here: the player takes the server's position and the
    // velocity 3/256, and the mark is cleared so that it happens once.
    remote->recordState();
    EXPECT_EQ(remote->position(), glm::vec3(2, 2, -1));
    EXPECT_EQ(remote->velocity().x, 3.0f / 256.0f);
    EXPECT_FALSE(remote->isCorrectionPending());
}

TEST(ClientState, OtherObjectsFollowTheServerOnlyWhereTheyWereNot) {
    TestGame game(NetworkRole::Client);
    game.setCurrentLevel(&game.lobby());
    TestObject* thing = TestObject::thing(50, &game.lobby(), false, {1, 1, -1}, {0, 0, 0});
    TestSupport::addTo(game.lobby(), thing);
    thing->recordState();  // history: (1, 1, -1)
    // 59 more records after the first fill all 60 slots, with x from 100 to 158. An unfilled slot
    // would count as a match in the history search, and the position sent further down would then
    // be ignored.
    for (int i = 0; i < 59; ++i) {
        thing->setPosition({100.0f + i, 0, 0});
        thing->recordState();
    }
    // A place that is neither in the history nor sent by the server, so it shows whether the
    // position was kept or replaced.
    thing->setPosition({7, 7, 7});
    game.deliverToClient(StateChannel, encoded(ObjectState{50, 0x04, {0, 0, 0}, {101, 0, 0}}));
    thing->applyQueuedState();
    EXPECT_EQ(thing->position(), glm::vec3(7, 7, 7)) << "the client was there lately";
    // Only the motion depends on the history. The state byte is taken over even when the position
    // is left alone.
    EXPECT_EQ(thing->currentRecord().state, 0x04);
    // x 500 is in none of the 60 entries, so this time the thing jumps there and takes the
    // server's velocity, 2 steps of 1/256.
    game.deliverToClient(StateChannel, encoded(ObjectState{50, 0x05, {2, 0, 0}, {500, 0, 0}}));
    thing->applyQueuedState();
    EXPECT_EQ(thing->position(), glm::vec3(500, 0, 0));
    EXPECT_EQ(thing->velocity(), glm::vec3(2.0f / 256.0f, 0, 0));
    // Lengths of another role are ignored, and counted.
    const uint64_t dropped = NetworkedGame::droppedPackets();
    game.deliverToClient(StateChannel, encoded(RemotePlayerState{50, 1, 0, 0, false, {}, {}}));
    EXPECT_EQ(thing->inputQueueSize(), 0u);
    EXPECT_EQ(NetworkedGame::droppedPackets(), dropped + 1);
}

TEST(NetworkedObject, ConstructionImpulseAndIds) {
    {
        // The ids handed out continue after the 12 given here. nextId is static, so the inner
        // block ends this game before the client game below starts its count at 1.
        TestGame server(NetworkRole::Server, 0, 12);
        EXPECT_EQ(NetworkedObject::nextId(), 13u);
        EXPECT_EQ(NetworkedObject::nextId(), 14u);
        EXPECT_EQ(NetworkedObject::nextId(), 15u);
        // Not added to the level, so the unique_ptr is the owner. It is declared after the game
        // and is therefore destroyed before the lobby it points to.
        std::unique_ptr<TestObject> local(TestObject::thing(20, &server.lobby(), true, {}, {}));
        EXPECT_FALSE(local->isPlayerControlled());
        EXPECT_TRUE(local->recordValid());
    }
    TestGame client(NetworkRole::Client);
    EXPECT_EQ(NetworkedObject::nextId(), 1u);
    EXPECT_EQ(NetworkedObject::nextId(), 2u);
    EXPECT_EQ(NetworkedObject::nextId(), 3u);
    std::unique_ptr<TestObject> local(TestObject::thing(20, &client.lobby(), true, {}, {}));
    // The same arguments gave false on the server: the role of the running game decides, not the
    // flag alone.
    EXPECT_TRUE(local->isPlayerControlled());

    std::unique_ptr<TestObject> pushed(TestObject::thing(21, &client.lobby(), false, {}, {}));
    pushed->currentRecord().velocity = {126, 0, 0};
    // 0.02 * 256 = 5.12 is cut to 5, and 126 + 5 = 131 wraps to -125 in the signed byte. The float
    // velocity takes the impulse unrounded, so the two are changed separately.
    pushed->addImpulse({0.02f, 0, 0});
    EXPECT_EQ(pushed->velocity().x, 0.02f);
    EXPECT_EQ(pushed->currentRecord().velocity[0], static_cast<int8_t>(131)) << "5 added; the byte wraps";
    EXPECT_TRUE(pushed->isForcedFull());
}

TEST(NetworkedObject, OneTransferUntilItIsCarriedOut) {
    TestGame game(NetworkRole::Server);
    TestObject* thing = TestObject::thing(20, &game.lobby(), true, {}, {});
    TestSupport::addTo(game.lobby(), thing);
    thing->queueLevelTransfer(TestGame::ArenaId, {1, 2, 3, 4, 5, 6, 7, 8});
    // Ignored because the first transfer is still waiting. The checks below find the arena and its
    // layout, not the lobby and an empty one.
    thing->queueLevelTransfer(TestGame::LobbyId, {});
    ASSERT_EQ(game.transfers().size(), 1u);
    EXPECT_EQ(game.transfers()[0].levelId, TestGame::ArenaId);
    EXPECT_EQ(game.transfers()[0].layout[7], 8.0f);
    // Carries out the move: the thing leaves the lobby's objects, enters the arena's, is placed at
    // the arena's spawn and has its queued mark cleared.
    game.processTransfers();
    EXPECT_EQ(game.arena().findObject(20), thing);
    EXPECT_EQ(game.lobby().findObject(20), nullptr);
    EXPECT_EQ(thing->position(), game.arena().spawn);
    EXPECT_FALSE(thing->isTransferQueued());
    EXPECT_EQ(thing->counts.levelChanges, 1);
    // With the mark cleared a new transfer is accepted. The size is 1 again, which also shows that
    // the finished one was taken off the list.
    thing->queueLevelTransfer(TestGame::LobbyId, {});
    EXPECT_EQ(game.transfers().size(), 1u);
}
