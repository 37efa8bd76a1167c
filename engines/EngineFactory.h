#pragma once
#include <memory>

#include "Engine.h"

namespace ostak {

// The engine of each game type: the classic one for 1 and 8, the variant
// engines for the others.
std::unique_ptr<Engine> MakeEngine(int gameType);

}  // namespace ostak
