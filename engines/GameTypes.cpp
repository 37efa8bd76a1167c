/*
 * Builds an engine from the game type's rules: an AdvancedEngine when they split pieces, else a
 * plain Engine.
 */
#include "core/GameTypes.h"

#include "engines/AdvancedEngine.h"
#include "engines/EngineFactory.h"

namespace ostak {

std::unique_ptr<Engine> MakeEngine(int gameType) {
  const GameTypeRules& rules = GameTypeOf(gameType).rules;
  if (rules.splits) return std::make_unique<AdvancedEngine>(rules);
  return std::make_unique<Engine>(rules);
}

}  // namespace ostak
