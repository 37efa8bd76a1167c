#pragma once
#include <memory>

#include "core/Engine.h"

namespace ostak {

// The engine of each game type, made from its row of the game-type table; a
// type outside 1..10 gets the classic one.
std::unique_ptr<Engine> MakeEngine(int gameType);

}  // namespace ostak
