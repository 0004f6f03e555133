#pragma once
// The bits of a player's buttons byte, as the owning client sets them and
// every side's movement reads them.

#include <cstdint>

#include "world/StateRecord.h"

namespace CoglingGame::Buttons {

constexpr uint8_t LeftBit = 0;
constexpr uint8_t RightBit = 1;
constexpr uint8_t JumpBit = 2;
// The framework's: it decides whether an input carries an aim.
constexpr uint8_t FireBit = Kestrum::FireBit;

}  // namespace CoglingGame::Buttons
