// Pick-ups on a headless server with a fixed seed: what each of the sixteen
// kinds does and when it refuses, who collects when several players touch
// one, the lifetime and the level's edges, the sideways hop, the spawner and
// the powerups statistic.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>

#include "ObjectKinds.h"
#include "core/Random.h"
#include "elements/ElementsFixture.h"
#include "pickups/BbGunEquip.h"
#include "pickups/PowerBoost.h"
#include "pickups/Powerup.h"
#include "pickups/PowerupSpawner.h"
#include "pickups/ShieldBoost.h"
#include "pickups/SlingshotEquip.h"
#include "weapons/Weapon.h"

using namespace ElementsTest;

using CoglingGame::CoglingSling;
using CoglingGame::Powerup;
namespace TypeId = CoglingGame::TypeId;

namespace {

constexpr uint32_t Ann = 3;
constexpr uint32_t Bob = 4;
const glm::vec3 OnTheFloor(12.0f, Arena::FloorTop, -1.0f);

// Dereferences the instance without a check, so a game must already exist when this is called.
CoglingGame::CoglingGame& game() {
    return *CoglingGame::CoglingGame::instance();
}

// Seeds the generator so that the random hop of a pick-up is the same in every run, and adds Ann's
// peer to the arena so that the tests can read the powerups statistic from annPeer.record.
class PowerupTest : public ::testing::Test {
protected:
    PowerupTest() {
        Kestrum::srand15(14);
        server.arena.addPeer(&annPeer.peer);
    }

    // A pick-up spawned into the arena; null for a type id of no pick-up.
    Powerup* spawn(uint8_t typeId, glm::vec3 at) {
        // The spawner's call gives no pointer back here, so the new object is found by comparing
        // ids. This has to be a copy of the container: a reference would already hold the new
        // object by the time of the comparison.
        const auto before = server.arena.objects();
        CoglingGame::PowerupSpawner::spawn(server.arena, typeId, at);
        for (const auto& entry : server.arena.objects()) {
            if (!before.count(entry.first)) {
                // The cast gives null when the new object is no pick-up, so a caller gets null
                // both for that and for nothing spawned.
                return dynamic_cast<Powerup*>(entry.second);
            }
        }
        return nullptr;
    }
    // Compares addresses only and does not look into the pick-up, so it can be asked about one
    // that a step has already removed.
    bool present(const Powerup* pickup) const {
        for (const auto& entry : server.arena.objects()) {
            if (entry.second == pickup) {
                return true;
            }
        }
        return false;
    }

    Server server;
    StatsPeer annPeer{Ann};
};

}  // namespace

// Runs a table of cases, calling apply() directly instead of stepping the arena, so that neither
// touch nor motion plays a part. Several cases share a kind, one where it takes effect and one
// where it refuses.
TEST_F(PowerupTest, EachKindTakesEffectOrRefuses) {
    using Step = std::function<void(CoglingSling&)>;
    using CoglingGame::Weapon;
    // What a case does to the player first, and what it then expects.
    auto onWeapon = [](void (Weapon::*set)(uint8_t), uint8_t (Weapon::*value)() const) -> Step {
        // Sets a weapon value from one of the weapon's own getters, for example
        // setPower(maxPower()), so the limits are not written out here. The member pointers are
        // captured by value because the step runs after onWeapon has returned.
        return [=](CoglingSling& p) { (p.weapon()->*set)((p.weapon()->*value)()); };
    };
    // Compares with the weapon's own base or limit plus a step. The step is signed: +1 for power,
    // speed and shots, but -1 for delay, where the boost lowers the value. The bytes are promoted
    // to int, so the subtraction is fine.
    auto weaponIs = [](uint8_t (Weapon::*value)() const, uint8_t (Weapon::*base)() const, int step) -> Step {
        return [=](CoglingSling& p) { EXPECT_EQ((p.weapon()->*value)(), (p.weapon()->*base)() + step); };
    };
    // Compares the whole effects string, so the order counts as well as the content: the wrench
    // goes behind a held chef as " #", while the shield goes in front as "% ".
    auto holds = [](const char* effects) -> Step {
        return [=](CoglingSling& p) { EXPECT_EQ(p.effects(), effects); };
    };
    auto holding = [](char effect, bool atBack) -> Step {
        return [=](CoglingSling& p) { p.addEffect(effect, atBack); };
    };
    auto airshipIs = [](uint32_t health) -> Step {
        return [=](CoglingSling&) { EXPECT_EQ(game().airshipHealth(), health); };
    };
    // A null setup or check means there is nothing to do. "taken" is what apply() must return, and
    // "counted" is whether the statistic goes from 0 to 1; weapons, curry and gear are taken
    // without being counted.
    struct Case {
        const char* name;
        uint8_t type;
        Step setup;
        bool taken;
        Step check;
        bool counted;
    } cases[] = {
        {"power", TypeId::PowerBoost, nullptr, true, weaponIs(&Weapon::power, &Weapon::basePower, 1), true},
        {"power at its limit", TypeId::PowerBoost, onWeapon(&Weapon::setPower, &Weapon::maxPower), false,
         weaponIs(&Weapon::power, &Weapon::maxPower, 0), false},
        {"speed", TypeId::SpeedBoost, nullptr, true, weaponIs(&Weapon::speed, &Weapon::baseSpeed, 1), true},
        {"speed at its limit", TypeId::SpeedBoost, onWeapon(&Weapon::setSpeed, &Weapon::maxSpeed), false, nullptr,
         false},
        {"delay", TypeId::DelayBoost, nullptr, true, weaponIs(&Weapon::delay, &Weapon::baseDelay, -1), true},
        {"delay at its limit", TypeId::DelayBoost, onWeapon(&Weapon::setDelay, &Weapon::minDelay), false, nullptr,
         false},
        {"shots", TypeId::ShotBoost, nullptr, true, weaponIs(&Weapon::shots, &Weapon::baseShots, 1), true},
        {"shots at their limit", TypeId::ShotBoost, onWeapon(&Weapon::setShots, &Weapon::maxShots), false, nullptr,
         false},
        {"slingshot already current", TypeId::SlingshotEquip, nullptr, false,
         [](CoglingSling& p) { EXPECT_EQ(p.weapon(), &p.slingshot()); }, false},
        {"bb gun", TypeId::BbGunEquip, nullptr, true, [](CoglingSling& p) { EXPECT_EQ(p.weapon(), &p.bbGun()); },
         false},
        {"bb gun already current", TypeId::BbGunEquip, [](CoglingSling& p) { p.equipWeapon(TypeId::BbGun); }, false,
         nullptr, false},
        {"spicy curry", TypeId::SpicyCurryEquip, nullptr, true,
         [](CoglingSling& p) { EXPECT_EQ(p.weapon(), &p.spicyCurry()); }, false},
        {"paper airplane", TypeId::AirplaneEquip, nullptr, true,
         [](CoglingSling& p) { EXPECT_EQ(p.weapon(), &p.paperAirplane()); }, false},
        {"chef", TypeId::ChefBoost, nullptr, true, holds(" "), true},
        {"chef already held", TypeId::ChefBoost, holding(' ', true), false, holds(" "), false},
        {"spring", TypeId::SpringBoost, nullptr, true,
         [](CoglingSling& p) {
             EXPECT_EQ(p.effects(), "!");
             EXPECT_EQ(p.jumpBonus(), 30.0f);
         },
         true},
        {"shoes", TypeId::ShoesBoost, nullptr, true,
         [](CoglingSling& p) {
             EXPECT_EQ(p.effects(), "\"");
             // The added speed is 3/256, which a float holds exactly.
             EXPECT_EQ(p.speed(), p.baseSpeed() + 0.01171875f);
         },
         true},
        {"wrench behind the chef", TypeId::WrenchBoost, holding(' ', true), true, holds(" #"), true},
        {"binoculars", TypeId::BinocularsBoost, nullptr, true, holds("$"), true},
        {"shield in front", TypeId::ShieldBoost, holding(' ', true), true, holds("% "), true},
        {"second shield", TypeId::ShieldBoost, holding('%', false), false, holds("%"), false},
        {"curry at 4 of 5", TypeId::CurryBoost,
         [](CoglingSling& p) {
             // Goes from 5 hit points to 4, then clears the changed flag, so that the flag seen by
             // the check can only come from the pick-up and not from this damage.
             p.damage(1, 0);
             p.clearHealthChanged();
         },
         true,
         [](CoglingSling& p) {
             EXPECT_EQ(p.hitPoints(), 5u);
             EXPECT_TRUE(p.healthChanged());
         },
         false},
        {"curry at 5 of 5", TypeId::CurryBoost, nullptr, false,
         [](CoglingSling& p) { EXPECT_FALSE(p.healthChanged()); }, false},
        {"gear at 95 of 100", TypeId::GearBoost, [](CoglingSling&) { game().damageAirship(5); }, true, airshipIs(100),
         false},
        {"gear at 100 of 100", TypeId::GearBoost, nullptr, false, airshipIs(100), false},
        {"gear with maximum 9", TypeId::GearBoost,
         [](CoglingSling&) {
             // Runs after the loop has healed the airship to 100. Taking 95 from 100 gives 5,
             // which is also the health expected once the gear is taken, so a true result from
             // apply() does not by itself mean a gain.
             game().setAirshipMaxHealth(9);
             game().damageAirship(95);
         },
         true, airshipIs(5), false},
    };
    // Collects the distinct kinds of the table; the count of 16 at the end fails if a kind has no
    // case.
    std::set<uint8_t> kinds;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kinds.insert(c.type);
        // The maximum goes back up before the heal, since healing stops at the maximum. The game
        // is shared by the cases, so damage left by one would otherwise reach the next.
        game().setAirshipMaxHealth(100);
        game().healAirship(100);
        annPeer.record.powerups = 0;
        CoglingSling* ann = server.player(Ann, OnTheFloor);
        if (c.setup) {
            c.setup(*ann);
        }
        Powerup* pickup = spawn(c.type, OnTheFloor);
        ASSERT_NE(pickup, nullptr);
        EXPECT_EQ(pickup->typeId(), c.type);
        EXPECT_EQ(pickup->apply(*ann), c.taken);
        if (c.check) {
            c.check(*ann);
        }
        EXPECT_EQ(annPeer.record.powerups, c.counted ? 1u : 0u);
        // The next case makes a new player under the same id, with fresh weapons and effects, so
        // this one and the pick-up must be out of the arena first.
        ann->kill();
        pickup->kill();
        server.arena.processRemovals();
    }
    EXPECT_EQ(kinds.size(), 16u);
}

TEST_F(PowerupTest, TheFirstPlayerInResultOrderWhoCanUseItTakesIt) {
    struct Case {
        const char* name;
        bool annAtLimit;
        bool annDead;
        uint32_t taker;  // 0: nobody
    } cases[] = {
        {"both can: the first", false, false, Ann},
        {"the first refuses: the next", true, false, Bob},
        {"the first is dead: the next", false, true, Bob},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Something in the player grid that is no player comes first.
        Kestrum::CollisionBox stray(OnTheFloor.x, OnTheFloor.y, OnTheFloor.z, 0.5f, 0.5f, nullptr);
        // Added before the players so that it comes ahead of them, with a null last argument. The
        // search for a collector has to pass over it and go on. It lives on this loop's stack, so
        // it must leave the grid before the round ends.
        server.arena.playerGrid()->add(&stray);
        CoglingSling* ann = server.player(Ann, OnTheFloor);
        CoglingSling* bob = server.player(Bob, OnTheFloor);
        if (c.annAtLimit) {
            ann->weapon()->setPower(ann->weapon()->maxPower());
        }
        if (c.annDead) {
            // Takes all five hit points. Ann still stands on the spot, so she has to be passed
            // over for being dead and not for being out of reach.
            ann->damage(5, 0);
        }
        Powerup* pickup = spawn(TypeId::PowerBoost, OnTheFloor + glm::vec3(0.01f, 0.01f, 0.0f));
        server.arena.step();
        EXPECT_TRUE(pickup->isCollected());
        // State 1 in the record is how the clients learn that the pick-up was collected and did
        // not just expire.
        EXPECT_EQ(pickup->currentRecord().state, 1);
        // Ann has base + 1 if she took it, her maximum if she refused at the limit, and her base
        // value if she was dead.
        EXPECT_EQ(ann->weapon()->power(), c.taker == Ann ? ann->weapon()->basePower() + 1
                                                         : c.annAtLimit ? ann->weapon()->maxPower()
                                                                        : ann->weapon()->basePower());
        EXPECT_EQ(bob->weapon()->power(), bob->weapon()->basePower() + (c.taker == Bob ? 1 : 0));
        // Killed in the next step, after its collected state went out.
        EXPECT_TRUE(present(pickup));
        server.arena.step();
        EXPECT_FALSE(present(pickup));

        server.arena.playerGrid()->remove(&stray);
        ann->kill();
        bob->kill();
        server.arena.processRemovals();
    }
}

// The slingshot is already Ann's current weapon, so she refuses it at each touch. The loop runs
// 239 steps and the 240th removes the pick-up.
TEST_F(PowerupTest, NobodyWhoCannotUseItTakesItAndItExpiresAfter240Ticks) {
    CoglingSling* ann = server.player(Ann, OnTheFloor);
    Powerup* pickup = spawn(TypeId::SlingshotEquip, OnTheFloor);
    EXPECT_EQ(pickup->lifetime(), Powerup::Lifetime);
    for (int tick = 1; tick < Powerup::Lifetime; ++tick) {
        // The player stays where the pick-up falls and bounces.
        ann->setPosition(pickup->position());
        server.arena.step();
        ASSERT_TRUE(present(pickup)) << tick;
        EXPECT_FALSE(pickup->isCollected());
    }
    // 240 minus the 239 steps of the loop.
    EXPECT_EQ(pickup->lifetime(), 1);
    server.arena.step();
    EXPECT_FALSE(present(pickup));
}

TEST_F(PowerupTest, OutsideTheLevelItExpiresInItsFirstStep) {
    const float w = Arena::Width;
    const float h = Arena::Height;
    // NaN compares false with everything, so a bounds test that only asks "below 0 or above the
    // width" would let such a pick-up live on. It has to count as outside.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The side edges themselves belong to the level: x = 0 and x = w stay, half a unit further out
    // expires.
    struct Case {
        glm::vec3 at;
        bool expires;
    } cases[] = {
        {{-0.5f, 8.0f, -1.0f}, true},   {{w + 0.5f, 8.0f, -1.0f}, true}, {{30.0f, -0.1f, -1.0f}, true},
        {{30.0f, h + 0.1f, -1.0f}, true}, {{nan, 8.0f, -1.0f}, true},     {{30.0f, nan, -1.0f}, true},
        {{0.0f, 8.0f, -1.0f}, false},   {{w, 8.0f, -1.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        Powerup* pickup = spawn(TypeId::ChefBoost, c.at);
        server.arena.step();
        EXPECT_EQ(present(pickup), !c.expires);
        if (!c.expires) {
            EXPECT_EQ(pickup->lifetime(), Powerup::Lifetime - 1);
            pickup->kill();
            server.arena.processRemovals();
        }
    }
}

TEST_F(PowerupTest, ItHopsWithOneSignedSidewaysDrawAndBouncesOffTheFloor) {
    for (int32_t draw : {0, 1, 2, 3, 4, 5, Kestrum::Rand15Max}) {
        // The speed is (draw % 6 - 3) / 256, so draw 0 gives -3/256 and draw 5 gives 2/256. The
        // range is not symmetric: there is a -3 but no +3.
        EXPECT_EQ(Powerup::sidewaysSpeed(draw) * 256.0f, static_cast<float>(draw % 6 - 3)) << draw;
    }
    std::set<int> steps;
    for (int i = 0; i < 600; ++i) {
        const uint64_t before = Kestrum::rand15Draws();
        CoglingGame::PowerBoost pickup(Kestrum::NetworkedObject::nextId(), &server.arena, OnTheFloor);
        // Exactly one draw for each pick-up. A further draw would shift the random sequence for
        // whatever draws after it.
        EXPECT_EQ(Kestrum::rand15Draws(), before + 1);
        EXPECT_EQ(pickup.velocity().y, Powerup::UpwardSpeed);
        // The speed is a whole number of 256ths, so the cast cuts nothing off.
        steps.insert(static_cast<int>(pickup.velocity().x * 256.0f));
        EXPECT_TRUE(pickup.hasLocalAuthority());
        EXPECT_EQ(pickup.lifetime(), Powerup::Lifetime);
    }
    // 600 pick-ups are plenty for all six steps to turn up under the fixed seed.
    EXPECT_EQ(steps, (std::set<int>{-3, -2, -1, 0, 1, 2}));

    // A replica takes the velocity it is given and draws nothing.
    const uint64_t before = Kestrum::rand15Draws();
    // The constructor that is given a velocity makes the client's copy: no random draw and no
    // local authority.
    CoglingGame::ShieldBoost replica(900, &server.arena, OnTheFloor, glm::vec3(0.01f, -0.02f, 0.0f));
    EXPECT_EQ(Kestrum::rand15Draws(), before);
    EXPECT_FALSE(replica.hasLocalAuthority());
    EXPECT_EQ(replica.velocity(), glm::vec3(0.01f, -0.02f, 0.0f));
    // The larger kinds have the larger box.
    EXPECT_EQ(replica.box().width, 0.10546875f);
    // The wide box is 27/256 across and the small one below 18/256, a ratio of 1.5.
    EXPECT_EQ(replica.box().height, 0.1875f);

    // Gravity down to the terminal speed; the floor turns the fall round.
    Powerup* pickup = spawn(TypeId::PowerBoost, OnTheFloor + glm::vec3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(pickup->box().width, 0.0703125f);
    float lowest = pickup->position().y;
    bool bounced = false;
    for (int tick = 0; tick < 200; ++tick) {
        const float vy = pickup->velocity().y;
        pickup->runSimulate();
        // The terminal speed is 0.025 per tick; the extra 0.0005 is tolerance.
        EXPECT_GE(pickup->velocity().y, -0.025f - 0.0005f);
        // A bounce is a tick that starts falling and ends rising. The upward speed at the start
        // does not count, because the tick must begin with a negative speed.
        bounced = bounced || (vy < 0.0f && pickup->velocity().y > 0.0f);
        lowest = std::min(lowest, pickup->position().y);
    }
    EXPECT_TRUE(bounced);
    // The pick-up may sink below the floor by at most one tick's fall at terminal speed before it
    // is turned round.
    EXPECT_GE(lowest, Arena::FloorTop - 0.025f);
}

TEST_F(PowerupTest, TheSpawnerDropsEveryPickupKindAndNothingElse) {
    for (int type = 0; type < TypeId::Count; ++type) {
        SCOPED_TRACE(type);
        Powerup* pickup = spawn(static_cast<uint8_t>(type), OnTheFloor);
        // Checks both directions: a kind that isPickup() accepts must spawn, and any other type id
        // must add no pick-up.
        ASSERT_EQ(pickup != nullptr, CoglingGame::isPickup(type));
        if (pickup) {
            EXPECT_EQ(pickup->typeId(), type);
            EXPECT_TRUE(pickup->isNew());
            EXPECT_GE(pickup->id(), 12u);
        }
    }
    // Nothing steps the arena in this test, so all sixteen are still there to be counted.
    EXPECT_EQ(server.all<Powerup>().size(), 16u);
    // 255 is no type id either.
    EXPECT_EQ(spawn(255, OnTheFloor), nullptr);
}

// Six pick-ups land on Ann at once, this time collected through the arena's steps. Only power,
// shield and delay count, giving 3; the BB gun, curry and gear take effect without counting.
TEST_F(PowerupTest, ThePowerupsStatisticCountsStatAndEffectKindsCollectedInPlay) {
    CoglingSling* ann = server.player(Ann, OnTheFloor);
    ann->damage(1, 0);
    game().damageAirship(20);
    for (uint8_t type : {TypeId::PowerBoost, TypeId::ShieldBoost, TypeId::BbGunEquip, TypeId::CurryBoost,
                         TypeId::GearBoost, TypeId::DelayBoost}) {
        spawn(type, OnTheFloor + glm::vec3(0.01f, 0.01f, 0.0f));
    }
    // Collecting and removing happen in different steps, so one tick is not enough. Ann is put
    // back on the spot before each.
    for (int tick = 0; tick < 3; ++tick) {
        ann->setPosition(OnTheFloor);
        server.arena.step();
    }
    EXPECT_TRUE(server.all<Powerup>().empty());
    EXPECT_EQ(annPeer.record.powerups, 3u);
    EXPECT_EQ(ann->hitPoints(), 5u);
    // 100 less 20 is 80, and the gear adds 10.
    EXPECT_EQ(game().airshipHealth(), 90u);
}
