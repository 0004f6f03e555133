// The level's tick drivers with test objects: how often an object is stepped
// for a given input backlog, the waiting rule, deferred removal, clearing and
// level transfers, without any peer attached.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "net/Channels.h"
#include "net/ObjectMessages.h"
#include "support/net/AddTo.h"
#include "support/net/Encoded.h"
#include "support/net/TestGame.h"
#include "world/Particle.h"

using namespace Kestrum;
using TestSupport::TestGame;
using TestSupport::TestObject;

namespace {

// A remote player whose queue is filled by hand through its input messages.
TestObject* waitingPlayer(TestGame& game, uint32_t id) {
    // Created without local authority, so its steps depend on received input. The level owns the
    // player once it is added; the returned pointer just observes it and is valid until the level
    // deletes it.
    TestObject* player = TestObject::player(id, &game.lobby(), false, {1, 1, -1});
    TestSupport::addTo(game.lobby(), player);
    return player;
}

// A failed ASSERT in a helper leaves the helper and not the test, so callers that depend on the
// exact backlog check the queue size themselves afterwards.
void queueInputs(TestObject* player, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        // Consecutive inputs: each queues exactly one record.
        const uint8_t seq = static_cast<uint8_t>((player->lastInputSeq() + player->sendPeriod()) % 60);
        const uint8_t bytes[] = {seq, 0x00};
        ASSERT_TRUE(player->receiveInput(bytes, sizeof bytes));
    }
}

// Reports its deletion through an outside counter, since the particle itself cannot be asked
// afterwards. The tests declare that counter after the game, so it goes out of scope first: every
// such particle has to be deleted before the test ends.
class CountingParticle : public Particle {
public:
    CountingParticle(Level* level, int* deleted) : Particle(level), deleted_(deleted) {}
    ~CountingParticle() override { ++*deleted_; }
    void update() override { ++updates; }
    Drawable3D* drawable() override { return nullptr; }
    int updates = 0;

private:
    int* deleted_;
};

}  // namespace

TEST(ServerTick, InputBacklogDecidesTheSteps) {
    // Pairs on both sides of each threshold: up to 2 queued inputs the player is stepped once,
    // from 3 to 15 twice to catch up, and at 16 not at all, its peer being marked for
    // disconnection instead.
    struct Case {
        size_t backlog;
        int steps;
        bool disconnect;
    } cases[] = {{2, 1, false}, {3, 2, false}, {15, 2, false}, {16, 0, true}};
    for (const auto& c : cases) {
        TestGame game(NetworkRole::Server);
        TestObject* player = waitingPlayer(game, 3);
        queueInputs(player, c.backlog);
        ASSERT_EQ(player->inputQueueSize(), c.backlog);
        // Puts the player at the start of a send period, so that with a period of 2 the first step
        // finds it not yet due. Without this the number of records taken would depend on how the
        // counters stood after creation.
        player->resetSendTimer();
        // Not waiting: it still holds the record of an earlier step.
        player->currentRecord().valid = 1;
        // Clears the flags a fresh object carries. A flag still set would end the catch-up after
        // the first step, and the rows that expect 2 would see 1.
        game.lobby().sendChanges();  // an older object: nothing flagged
        game.lobby().serverTick();
        EXPECT_EQ(player->counts.serverSteps, c.steps) << c.backlog;
        EXPECT_EQ(game.lobby().peersToDisconnect().count(3), c.disconnect ? 1u : 0u) << c.backlog;
        // With a send period of 2 the first step only counts; the second takes a record.
        const size_t taken = c.steps == 2 ? 1 : 0;
        // For 3 the two steps take one record and leave 2. For 16 no step runs, so all 16 stay
        // queued: an overfull queue is not drained before the peer goes.
        EXPECT_EQ(player->inputQueueSize(), c.backlog - taken) << c.backlog;
    }
}

// Five queued inputs would allow two steps, but a second one must not run over a change that has
// not been sent yet. The test reaches that with the dirty flag first and a pending level transfer
// second.
TEST(ServerTick, SecondStepStopsAtAFlag) {
    TestGame game(NetworkRole::Server);
    TestObject* player = waitingPlayer(game, 3);
    queueInputs(player, 5);
    game.lobby().sendChanges();
    // Due at once: the first step takes a record and sets dirty.
    for (int i = 0; i < 2; ++i) {
        player->advanceCounters();
    }
    game.lobby().serverTick();
    EXPECT_EQ(player->counts.serverSteps, 1);
    EXPECT_EQ(player->inputQueueSize(), 4u);

    // Clears the dirty flag again, so that the queued transfer is the one thing holding the player
    // back. In this case even the first step is skipped, and the count stays at 1.
    game.lobby().sendChanges();
    player->queueLevelTransfer(TestGame::ArenaId, {});
    game.lobby().serverTick();
    EXPECT_EQ(player->counts.serverSteps, 1) << "a player about to change levels is not stepped with a backlog";
}

TEST(ClientTick, BacklogAboveThreeStepsTwice) {
    // The client's threshold is one higher than the server's: 3 queued states still mean one step,
    // and 4 mean two. Each step takes one state, so both rows end with 2 in the queue.
    struct Case {
        size_t backlog;
        int steps;
    } cases[] = {{3, 1}, {4, 2}};
    for (const auto& c : cases) {
        TestGame game(NetworkRole::Client);
        TestObject* thing = TestObject::thing(40, &game.lobby(), false, {1, 1, -1}, {0, 0, 0});
        TestSupport::addTo(game.lobby(), thing);
        for (size_t i = 0; i < c.backlog; ++i) {
            // A complete 20-byte object state: id 40, state byte 0, zero velocity and position (1,
            // 1, -1), the place the object was created at. Applying it moves nothing; the test is
            // about how many are used up.
            const uint8_t state[20] = {40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0x80, 0x3F, 0, 0, 0x80, 0xBF};
            ASSERT_TRUE(thing->receiveState(state, sizeof state));
        }
        game.lobby().clientTick();
        EXPECT_EQ(thing->counts.clientSteps, c.steps) << c.backlog;
        EXPECT_EQ(thing->inputQueueSize(), c.backlog - c.steps) << c.backlog;
    }
}

// One input, then silence. The send period of 2 covers ticks 0 and 1; the player is then held
// still for six more ticks, 2 to 7, in case its input is merely late, and from tick 8 on it is
// simulated again with the buttons it last had.
TEST(ServerTick, APlayerWithoutInputWaitsSendPeriodPlusSixTicks) {
    TestGame game(NetworkRole::Server);
    TestObject* player = waitingPlayer(game, 3);
    queueInputs(player, 1);
    player->currentRecord().state = 0x02;
    // Tick T takes the one record (the player has waited long enough).
    for (int i = 0; i < 2; ++i) {
        player->advanceCounters();
    }
    std::vector<int> moved;
    std::vector<int> recorded;
    for (int tick = 0; tick <= 9; ++tick) {
        const int simulatesBefore = player->counts.simulates;
        // The head is compared before and after each tick, which tells whether that tick wrote a
        // history entry. It must agree with the movement: a frozen tick that was recorded would
        // put a standstill into the history that the player never simulated.
        const uint32_t headBefore = player->history().head();
        game.lobby().serverTick();
        game.lobby().sendChanges();
        moved.push_back(player->counts.simulates - simulatesBefore);
        recorded.push_back(player->history().head() != headBefore ? 1 : 0);
    }
    // T, T+1 move; T+2 to T+7 frozen and not recorded; from T+8 on its last buttons.
    EXPECT_EQ(moved, (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(recorded, moved);
}

TEST(ServerTick, CountersSaturate) {
    TestGame game(NetworkRole::Server);
    // The object is never added to a level, so the test owns it and frees it here; the other tests
    // hand theirs over to the level.
    std::unique_ptr<TestObject> thing(TestObject::thing(60, &game.lobby(), true, {}, {}));
    // 300 steps go past what eight bits can hold. A counter that wrapped would read 300 - 256 = 44
    // and make a long overdue object look recently sent.
    for (int i = 0; i < 300; ++i) {
        thing->advanceCounters();
    }
    EXPECT_EQ(thing->ticksSinceSend(), 255);
    EXPECT_EQ(thing->keyframeCounter(), 255);
}

// Calls the stages of a server tick by hand in their order: step, send, remove. Between them a
// dead object must still be found, so that its last changes can go out before it is deleted.
TEST(LevelRemoval, KilledObjectsLeaveAtTheEndOfTheTick) {
    TestGame game(NetworkRole::Server);
    bool destroyed = false;
    TestObject* thing = TestObject::thing(30, &game.lobby(), true, {}, {});
    thing->onDestroyed = [&](uint32_t) { destroyed = true; };
    TestSupport::addTo(game.lobby(), thing);
    thing->kill();
    // The second kill has to be a no-op. Two entries for one object in the removal queue would
    // mean deleting it twice.
    thing->kill();
    EXPECT_EQ(game.lobby().removalQueueSize(), 1u);
    game.lobby().serverTick();
    EXPECT_EQ(game.lobby().findObject(30), thing) << "still stepped and found until the end of the tick";
    EXPECT_EQ(thing->counts.serverSteps, 1);
    EXPECT_EQ(thing->counts.liveSteps, 0) << "a dead object's live step does not run";
    game.lobby().sendChanges();
    game.lobby().processRemovals();
    // The object is gone by now, so the check reads the local flag its hook set and not `thing`.
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(game.lobby().findObject(30), nullptr);
    EXPECT_EQ(game.lobby().removalQueueSize(), 0u);
}

TEST(LevelRemoval, AddingATakenIdLeavesTheLevelUnchanged) {
    TestGame game(NetworkRole::Server);
    TestObject* first = TestObject::thing(30, &game.lobby(), true, {}, {});
    std::unique_ptr<TestObject> second(TestObject::thing(30, &game.lobby(), true, {}, {}));
    // The refused object is freed by the level: its last state is read as it goes.
    int secondEnters = -1;
    // The plain pointer is taken before the move, because `second` is empty afterwards and the
    // hook needs the object itself to read its counters while it is being destroyed.
    TestObject* refused = second.get();
    refused->onDestroyed = [&secondEnters, refused](uint32_t) { secondEnters = refused->counts.enters; };
    EXPECT_TRUE(game.lobby().addObject(std::unique_ptr<NetworkedObject>(first)));
    EXPECT_FALSE(game.lobby().addObject(std::move(second)));
    EXPECT_EQ(game.lobby().findObject(30), first);
    EXPECT_EQ(secondEnters, 0);
}

// An object added while the level is being stepped is stepped and recorded in
// that same tick: ids from nextId lie above the stepping object's.
TEST(LevelTick, AnObjectAddedDuringTheTickIsSteppedInIt) {
    TestGame game(NetworkRole::Server, 0, 12);
    TestObject* spawner = TestObject::thing(NetworkedObject::nextId(), &game.lobby(), true, {}, {});
    TestSupport::addTo(game.lobby(), spawner);
    TestObject* spawned = nullptr;
    spawner->onServerLiveStep = [&](TestObject& self) {
        // The guard limits the spawning to one object even if the spawner is stepped again. The
        // new object has no hook of its own, so it cannot spawn further ones.
        if (!spawned) {
            spawned = TestObject::thing(NetworkedObject::nextId(), self.level(), true, {0, 0, 0}, {0.5f, 0, 0});
            TestSupport::addTo(*self.level(), spawned);
        }
    };
    game.lobby().serverTick();
    ASSERT_NE(spawned, nullptr);
    EXPECT_GT(spawned->id(), spawner->id());
    EXPECT_EQ(spawned->counts.serverSteps, 1);
    // Starting at 0 with a velocity of 0.5, the object stands at 0.5 after exactly one step; a
    // missed step would leave 0 and a second one would give 1.
    EXPECT_EQ(spawned->position().x, 0.5f);
    EXPECT_EQ(spawned->lastRecord().position.x, 0.5f) << "recorded in the same tick";
    EXPECT_TRUE(spawned->isNew());
    game.lobby().sendChanges();
    EXPECT_FALSE(spawned->isNew()) << "announced in the tick it was added";
}

TEST(LevelClear, NoDeathEffectsAndNothingLeft) {
    TestGame game(NetworkRole::Client);
    int particlesDeleted = 0;
    std::vector<TestObject*> things;
    for (uint32_t id : {4u, 5u, 6u}) {
        things.push_back(TestObject::thing(id, &game.lobby(), false, {}, {}));
        TestSupport::addTo(game.lobby(), things.back());
    }
    // On the client the death effect plays inside kill, not at the removal. This object therefore
    // enters the clear with a count of 1 while the other two have 0, and the sum of 1 below shows
    // that clearing added none.
    things[0]->kill();  // already dead, its effect played once
    EXPECT_EQ(things[0]->counts.deathEffects, 1);
    auto* alive = new CountingParticle(&game.lobby(), &particlesDeleted);
    auto* dead = new CountingParticle(&game.lobby(), &particlesDeleted);
    game.lobby().addParticle(std::unique_ptr<Kestrum::Particle>(alive));
    game.lobby().addParticle(std::unique_ptr<Kestrum::Particle>(dead));
    dead->kill();
    dead->kill();
    int effects = 0;
    for (TestObject* thing : things) {
        // `thing` is captured by value because the loop variable ends with each pass, while the
        // hooks run later, during the clear.
        thing->onDestroyed = [&, thing](uint32_t) { effects += thing->counts.deathEffects; };
    }
    game.lobby().clear();
    EXPECT_EQ(effects, 1) << "only the effect played before the clear";
    EXPECT_EQ(particlesDeleted, 2);
    EXPECT_TRUE(game.lobby().objects().empty());
    EXPECT_TRUE(game.lobby().particles().empty());
    // The killed object and the killed particle were both queued for deletion. The clear has to
    // empty those queues as well, or the next processRemovals would work on pointers to objects
    // already freed.
    EXPECT_EQ(game.lobby().removalQueueSize(), 0u);
    EXPECT_EQ(game.lobby().deadParticleCount(), 0u);
}

TEST(LevelClear, ParticlesUpdateEveryClientTickUntilKilled) {
    TestGame game(NetworkRole::Client);
    int deleted = 0;
    auto* particle = new CountingParticle(&game.lobby(), &deleted);
    game.lobby().addParticle(std::unique_ptr<Kestrum::Particle>(particle));
    game.lobby().clientTick();
    // Nothing has been killed yet, so this pass must leave the particle alone; the update count
    // read next would otherwise come from freed memory.
    game.lobby().processRemovals();
    EXPECT_EQ(particle->updates, 1);
    particle->kill();
    game.lobby().clientTick();
    EXPECT_EQ(particle->updates, 2) << "killed particles are updated until the end of the tick";
    game.lobby().processRemovals();
    EXPECT_EQ(deleted, 1);
}

// Both ways in which two removals of one object can meet: the client kills it first and the
// server's message follows, or the game removes it directly while it waits in the queue. Each
// object must end with one deletion and no second effect.
TEST(LevelRemoval, TheServersRemovalOfAnObjectAlreadyDyingDeletesItOnce) {
    TestGame game(NetworkRole::Client);
    // The server's removal is looked up in the current level, so the lobby has to be made current
    // first; in this test no level change message does that.
    game.setCurrentLevel(&game.lobby());
    int destroyed = 0;
    TestObject* shot = TestObject::make(TestObject::ShotType, 70, 0, &game.lobby(), false, 0, {}, {});
    shot->onDestroyed = [&](uint32_t) { ++destroyed; };
    TestSupport::addTo(game.lobby(), shot);
    shot->kill();
    // The shot is already dead and queued, so the message neither plays the effect again nor
    // deletes at once, as it would for a living object. Deletion is left to processRemovals, which
    // keeps it to a single one.
    game.deliverToClient(ObjectChannel, TestSupport::encoded(ObjectRemove{70, {1, 2, 3}}));
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(shot->counts.deathEffects, 1);
    game.lobby().processRemovals();
    EXPECT_EQ(destroyed, 1);

    // Removed at once by the game while queued: the queue forgets it.
    TestObject* other = TestObject::thing(71, &game.lobby(), false, {}, {});
    other->onDestroyed = [&](uint32_t) { ++destroyed; };
    TestSupport::addTo(game.lobby(), other);
    other->kill();
    game.lobby().removeObject(other);
    game.lobby().processRemovals();
    EXPECT_EQ(destroyed, 2);
}

TEST(Transfers, ObjectsRemovedOrMissingLevelsAreSkipped) {
    TestGame game(NetworkRole::Server);
    // Two entries that cannot be carried out: one object is killed after it was queued, the other
    // is bound for level 7, which does not exist. Deleting the first must also take it out of the
    // transfer queue, since the transfers run after the removals in the same update.
    TestObject* doomed = TestObject::thing(20, &game.lobby(), true, {}, {});
    TestObject* lost = TestObject::thing(21, &game.lobby(), true, {}, {});
    TestSupport::addTo(game.lobby(), doomed);
    TestSupport::addTo(game.lobby(), lost);
    doomed->queueLevelTransfer(TestGame::ArenaId, {});
    doomed->kill();
    lost->queueLevelTransfer(7, {});
    // The whole server tick: the killed object is deleted before the transfers run.
    game.update();
    EXPECT_EQ(game.lobby().findObject(20), nullptr);
    EXPECT_EQ(game.arena().findObject(20), nullptr);
    EXPECT_EQ(game.lobby().findObject(21), lost);
    // The flag has to be reset on the skipped transfer too. Left set, it would mark the object as
    // on its way for good, although it stays in the lobby.
    EXPECT_FALSE(lost->isTransferQueued()) << "may be queued again";
    EXPECT_TRUE(game.transfers().empty());
}

// The follower is queued while the queue is being worked through, so processing must pick up
// entries that are added behind the current one. The same pointers turn up in the arena: objects
// are handed over from level to level, not rebuilt.
TEST(Transfers, QueuedDuringTheTransfersRunInTheSamePass) {
    TestGame game(NetworkRole::Server);
    TestObject* thing = TestObject::thing(20, &game.lobby(), true, {}, {});
    TestSupport::addTo(game.lobby(), thing);
    TestObject* follower = TestObject::thing(22, &game.lobby(), true, {}, {});
    TestSupport::addTo(game.lobby(), follower);
    // Moving the first object drags the second along from its hook.
    thing->onMoved = [&](TestObject&) { follower->queueLevelTransfer(TestGame::ArenaId, {}); };
    thing->queueLevelTransfer(TestGame::ArenaId, {});
    game.processTransfers();
    EXPECT_EQ(game.arena().findObject(20), thing);
    EXPECT_EQ(game.arena().findObject(22), follower);
    EXPECT_TRUE(game.transfers().empty());
}
