// Walks the kinds table: for every type id the client's object factory, the
// event decoder and the client's handlers must agree with the table's group.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

#include "ClientHandlersFixture.h"
#include "Globals.h"
#include "ObjectFactory.h"
#include "ObjectKinds.h"
#include "audio/SoundSource.h"
#include "levels/FightLevel.h"
#include "net/GameMessages.h"
#include "weapons/Weapon.h"

using namespace CoglingGame;
using ClientTests::ClientHandlers;

namespace {

// The groups whose classes exist: the factory must build every id of them.
// A new group joins this list together with its factory cases.
constexpr std::array<KindGroup, 11> BuiltGroups = {
    KindGroup::Player,    KindGroup::PlayerShot, KindGroup::EnemyShot, KindGroup::Aircraft,
    KindGroup::Battleship, KindGroup::Tank,      KindGroup::Walker,    KindGroup::StatBoost,
    KindGroup::Equip,     KindGroup::Effect,     KindGroup::Heal};

bool isBuilt(KindGroup group) {
    return std::find(BuiltGroups.begin(), BuiltGroups.end(), group) != BuiltGroups.end();
}

// An id no player has: the factory builds it without local authority.
constexpr uint32_t ReplicaId = 500;
// The client's own peer id before it connects.
constexpr uint32_t OwnId = 0;

}  // namespace

TEST_F(ClientHandlers, TheFactoryBuildsEachKindAsItsOwnTypeId) {
    for (int t = 0; t < TypeId::Count; ++t) {
        SCOPED_TRACE(t);
        Kestrum::ObjectCreate create;
        create.id = ReplicaId;
        create.typeId = t;
        create.position = {19.0f, 4.5f, -1.0f};
        const std::unique_ptr<Kestrum::NetworkedObject> object = ObjectFactory::create(create, fightLevel, OwnId);
        const KindGroup group = kindOf(static_cast<uint8_t>(t)).group;
        if (isBuilt(group)) {
            ASSERT_NE(object, nullptr);
        }
        if (object) {
            EXPECT_EQ(object->typeId(), t);
        }
    }
    EXPECT_EQ(std::count_if(Kinds.begin(), Kinds.end(), [](const KindRow& k) { return isShot(k.typeId); }), 7);
}

TEST(ObjectKinds, TheDecoderTakesEachNoticeExactlyForItsGroup) {
    for (int t = 0; t <= 255; ++t) {
        SCOPED_TRACE(t);
        const auto type = static_cast<uint8_t>(t);
        const Message pickup = encodePickupNotice(type);
        const Message effect = encodeEffectNotice(type, 4);
        const Message equip = encodeWeaponEquip(type, 4);
        EXPECT_EQ(decodeServerEvent(pickup.data(), pickup.size()).has_value(), isStatBoost(t) || isHeal(t));
        EXPECT_EQ(decodeServerEvent(effect.data(), effect.size()).has_value(), isEffect(t));
        EXPECT_EQ(decodeServerEvent(equip.data(), equip.size()).has_value(), isEquip(t));
    }
}

// Every notice the decoder lets through does what its group says.
TEST_F(ClientHandlers, EveryAcceptedNoticeActsOnThePlayer) {
    enter(fightLevel);
    Player* own = game_->addPlayer(OwnId);
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(localPlayer(), own);
    for (int t = 0; t < TypeId::Count; ++t) {
        SCOPED_TRACE(t);
        const auto type = static_cast<uint8_t>(t);
        own->clearEffects();
        own->soundSource()->stop();
        own->soundSource()->detach();
        Weapon* weapon = own->weapon();
        weapon->resetStats();
        const std::array<uint8_t, 4> before = {weapon->power(), weapon->speed(), weapon->delay(), weapon->shots()};
        if (isStatBoost(t) || isHeal(t)) {
            game_->event(encodePickupNotice(type));
            EXPECT_EQ(own->soundSource()->buffer(), isHeal(t) ? healSound : powerupSound);
            const std::array<uint8_t, 4> after = {weapon->power(), weapon->speed(), weapon->delay(), weapon->shots()};
            EXPECT_EQ(after != before, isStatBoost(t)) << "a stat boost changes one weapon value, a heal none";
        } else if (isEffect(t)) {
            game_->event(encodeEffectNotice(type, static_cast<int32_t>(OwnId)));
            EXPECT_TRUE(own->hasEffect(static_cast<char>(type)));
        } else if (isEquip(t)) {
            game_->event(encodeWeaponEquip(type, static_cast<int32_t>(OwnId)));
            ASSERT_NE(own->weapon(), nullptr);
            EXPECT_EQ(own->weapon()->equipTypeId(), t);
        }
    }
}
