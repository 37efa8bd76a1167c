#pragma once
#include <memory>

#include "core/Engine.h"

namespace ostak {

// The engine of each game type, made from its row of the game-type table
// (core/GameTypes.h); a type outside the table gets the first row's.
std::unique_ptr<Engine> MakeEngine(int gameType);

}  // namespace ostak
