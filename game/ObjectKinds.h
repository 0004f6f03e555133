#pragma once
// What each of the forty kinds of replicated object is, told once: its type
// id (the byte that names its class in create messages and the code of a
// pick-up, effect or weapon in the game's events), its group, and for the
// pick-ups the icon column and what a stat or effect kind adds. The factory,
// the event codec, the client handlers, the weapons, the player and the HUD
// all read it, so a range can never disagree between two of them.

#include <array>
#include <cstdint>

namespace CoglingGame {

namespace TypeId {
constexpr uint8_t CoglingSling = 0;
constexpr uint8_t SlingshotShot = 1;
constexpr uint8_t EnemyAirLevel1 = 2;
constexpr uint8_t AirplaneShot = 3;
constexpr uint8_t EnemyAirLevel2 = 4;
constexpr uint8_t EnemyAirLevel3 = 5;
constexpr uint8_t EnemyAirLevel4 = 6;
constexpr uint8_t PowerBoost = 7;
constexpr uint8_t SpeedBoost = 8;
constexpr uint8_t DelayBoost = 9;
constexpr uint8_t ShotBoost = 10;
constexpr uint8_t Bomb = 11;
constexpr uint8_t EnemyTankLevel1 = 12;
constexpr uint8_t EnemyTankLevel2 = 13;
constexpr uint8_t EnemyTankLevel3 = 14;
constexpr uint8_t EnemyTankLevel4 = 15;
constexpr uint8_t EnemyBattleshipLevel1 = 16;
constexpr uint8_t EnemyBattleshipLevel2 = 17;
constexpr uint8_t EnemyBattleshipLevel3 = 18;
constexpr uint8_t EnemyBattleshipLevel4 = 19;
constexpr uint8_t EnemyWalkerLevel1 = 20;
constexpr uint8_t EnemyWalkerLevel2 = 21;
constexpr uint8_t EnemyWalkerLevel3 = 22;
constexpr uint8_t EnemyWalkerLevel4 = 23;
constexpr uint8_t BusterShot = 24;
constexpr uint8_t BombLaunched = 25;
constexpr uint8_t BbGunShot = 26;
constexpr uint8_t SpicyCurryShot = 27;
// The four equip pick-ups are also the codes of the weapons they hand out.
constexpr uint8_t SlingshotEquip = 28;
constexpr uint8_t BbGunEquip = 29;
constexpr uint8_t SpicyCurryEquip = 30;
constexpr uint8_t AirplaneEquip = 31;
// The six effect pick-ups are also the effect characters ' ' to '%'.
constexpr uint8_t ChefBoost = 32;
constexpr uint8_t SpringBoost = 33;
constexpr uint8_t ShoesBoost = 34;
constexpr uint8_t WrenchBoost = 35;
constexpr uint8_t BinocularsBoost = 36;
constexpr uint8_t ShieldBoost = 37;
constexpr uint8_t CurryBoost = 38;
constexpr uint8_t GearBoost = 39;

constexpr uint8_t Slingshot = SlingshotEquip;
constexpr uint8_t BbGun = BbGunEquip;
constexpr uint8_t SpicyCurry = SpicyCurryEquip;
constexpr uint8_t PaperAirplane = AirplaneEquip;

constexpr int Count = 40;
}  // namespace TypeId

enum class KindGroup : uint8_t {
    Player,
    PlayerShot,
    EnemyShot,
    Aircraft,
    Battleship,
    Tank,
    Walker,
    StatBoost,
    Equip,
    Effect,
    Heal,
};

// One row per type id. column: the pick-up's tile of the power sheet (and
// the HUD's weapon icon for an equip); -1 for what is no pick-up.
struct KindRow {
    uint8_t typeId;
    KindGroup group;
    int8_t column;
    // Effects: what holding it adds to the player's jump bonus and speed.
    float jumpBonus;
    float speedBonus;
};

// What one stat pick-up adds to its weapon value.
constexpr int32_t StatBoostAmount = 1;
constexpr float SpringJumpBonus = 30.0f;
constexpr float ShoesSpeedBonus = 0.01171875f;

constexpr std::array<KindRow, TypeId::Count> Kinds = {{
    {TypeId::CoglingSling, KindGroup::Player, -1, 0.0f, 0.0f},
    {TypeId::SlingshotShot, KindGroup::PlayerShot, -1, 0.0f, 0.0f},
    {TypeId::EnemyAirLevel1, KindGroup::Aircraft, -1, 0.0f, 0.0f},
    {TypeId::AirplaneShot, KindGroup::PlayerShot, -1, 0.0f, 0.0f},
    {TypeId::EnemyAirLevel2, KindGroup::Aircraft, -1, 0.0f, 0.0f},
    {TypeId::EnemyAirLevel3, KindGroup::Aircraft, -1, 0.0f, 0.0f},
    {TypeId::EnemyAirLevel4, KindGroup::Aircraft, -1, 0.0f, 0.0f},
    {TypeId::PowerBoost, KindGroup::StatBoost, 0, 0.0f, 0.0f},
    {TypeId::SpeedBoost, KindGroup::StatBoost, 1, 0.0f, 0.0f},
    {TypeId::DelayBoost, KindGroup::StatBoost, 2, 0.0f, 0.0f},
    {TypeId::ShotBoost, KindGroup::StatBoost, 3, 0.0f, 0.0f},
    {TypeId::Bomb, KindGroup::EnemyShot, -1, 0.0f, 0.0f},
    {TypeId::EnemyTankLevel1, KindGroup::Tank, -1, 0.0f, 0.0f},
    {TypeId::EnemyTankLevel2, KindGroup::Tank, -1, 0.0f, 0.0f},
    {TypeId::EnemyTankLevel3, KindGroup::Tank, -1, 0.0f, 0.0f},
    {TypeId::EnemyTankLevel4, KindGroup::Tank, -1, 0.0f, 0.0f},
    {TypeId::EnemyBattleshipLevel1, KindGroup::Battleship, -1, 0.0f, 0.0f},
    {TypeId::EnemyBattleshipLevel2, KindGroup::Battleship, -1, 0.0f, 0.0f},
    {TypeId::EnemyBattleshipLevel3, KindGroup::Battleship, -1, 0.0f, 0.0f},
    {TypeId::EnemyBattleshipLevel4, KindGroup::Battleship, -1, 0.0f, 0.0f},
    {TypeId::EnemyWalkerLevel1, KindGroup::Walker, -1, 0.0f, 0.0f},
    {TypeId::EnemyWalkerLevel2, KindGroup::Walker, -1, 0.0f, 0.0f},
    {TypeId::EnemyWalkerLevel3, KindGroup::Walker, -1, 0.0f, 0.0f},
    {TypeId::EnemyWalkerLevel4, KindGroup::Walker, -1, 0.0f, 0.0f},
    {TypeId::BusterShot, KindGroup::EnemyShot, -1, 0.0f, 0.0f},
    {TypeId::BombLaunched, KindGroup::EnemyShot, -1, 0.0f, 0.0f},
    {TypeId::BbGunShot, KindGroup::PlayerShot, -1, 0.0f, 0.0f},
    {TypeId::SpicyCurryShot, KindGroup::PlayerShot, -1, 0.0f, 0.0f},
    {TypeId::SlingshotEquip, KindGroup::Equip, 4, 0.0f, 0.0f},
    {TypeId::BbGunEquip, KindGroup::Equip, 5, 0.0f, 0.0f},
    {TypeId::SpicyCurryEquip, KindGroup::Equip, 6, 0.0f, 0.0f},
    {TypeId::AirplaneEquip, KindGroup::Equip, 13, 0.0f, 0.0f},
    {TypeId::ChefBoost, KindGroup::Effect, 7, 0.0f, 0.0f},
    {TypeId::SpringBoost, KindGroup::Effect, 9, SpringJumpBonus, 0.0f},
    {TypeId::ShoesBoost, KindGroup::Effect, 10, 0.0f, ShoesSpeedBonus},
    {TypeId::WrenchBoost, KindGroup::Effect, 8, 0.0f, 0.0f},
    {TypeId::BinocularsBoost, KindGroup::Effect, 14, 0.0f, 0.0f},
    {TypeId::ShieldBoost, KindGroup::Effect, 15, 0.0f, 0.0f},
    {TypeId::CurryBoost, KindGroup::Heal, 12, 0.0f, 0.0f},
    {TypeId::GearBoost, KindGroup::Heal, 11, 0.0f, 0.0f},
}};

// Every row sits at its own index, so a type id reads its row directly.
constexpr bool kindsInOrder() {
    for (int i = 0; i < TypeId::Count; ++i) {
        if (Kinds[i].typeId != i) {
            return false;
        }
    }
    return true;
}
static_assert(kindsInOrder(), "the kinds table must be indexed by type id");

constexpr bool isTypeId(int value) {
    return value >= 0 && value < TypeId::Count;
}
// The row of a type id; callers check isTypeId first for network values.
constexpr const KindRow& kindOf(uint8_t typeId) {
    return Kinds[typeId];
}
constexpr bool isKind(int value, KindGroup group) {
    return isTypeId(value) && Kinds[value].group == group;
}

constexpr bool isStatBoost(int value) { return isKind(value, KindGroup::StatBoost); }
constexpr bool isEquip(int value) { return isKind(value, KindGroup::Equip); }
constexpr bool isEffect(int value) { return isKind(value, KindGroup::Effect); }
constexpr bool isHeal(int value) { return isKind(value, KindGroup::Heal); }
constexpr bool isPickup(int value) {
    return isStatBoost(value) || isEquip(value) || isEffect(value) || isHeal(value);
}
constexpr bool isShot(int value) {
    return isKind(value, KindGroup::PlayerShot) || isKind(value, KindGroup::EnemyShot);
}
constexpr bool isEnemy(int value) {
    return isKind(value, KindGroup::Aircraft) || isKind(value, KindGroup::Battleship) ||
           isKind(value, KindGroup::Tank) || isKind(value, KindGroup::Walker);
}
// Enemy strength 1 to 4 of an enemy type id; 0 for anything else.
constexpr int enemyStrength(int value) {
    if (!isEnemy(value)) {
        return 0;
    }
    switch (Kinds[value].group) {
    case KindGroup::Aircraft:
        return value == TypeId::EnemyAirLevel1 ? 1 : value - TypeId::EnemyAirLevel2 + 2;
    case KindGroup::Tank:
        return value - TypeId::EnemyTankLevel1 + 1;
    case KindGroup::Battleship:
        return value - TypeId::EnemyBattleshipLevel1 + 1;
    default:
        return value - TypeId::EnemyWalkerLevel1 + 1;
    }
}

}  // namespace CoglingGame
