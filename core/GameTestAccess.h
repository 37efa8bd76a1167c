#pragma once
// The tests' and the simulator's door into the game's state: they set up
// positions no play would reach quickly and read what no view shows. The
// program never includes this header (the layering test checks it).
#include "core/Game.h"

namespace ostak {

struct GameTestAccess {
  static GameRecord& Record(Game& game) { return game.state_; }
  static GameGlobals& Globals(Game& game) { return game.g_; }
  static GameSettings& Settings(Game& game) { return game.settings_; }

  // Fixed draws: the seed, the next pieces and the split rolls.
  static void ForceSeed(Game& game, std::optional<uint64_t> seed) { game.forcedSeed_ = seed; }
  static std::deque<int>& ForcedPieces(Game& game) { return game.forcedPieces_; }
  static std::deque<int>& ForcedRolls(Game& game) { return game.forcedRolls_; }
  // A row of the well now, or (before a game starts) once the well is cleared.
  static void WriteRow(Game& game, int row, const std::array<int32_t, kColumns>& cells) {
    game.WriteRow(row, cells);
  }
  static void QueueStartRow(Game& game, int row, const std::array<int32_t, kColumns>& cells) {
    game.QueueStartRow(row, cells);
  }
};

}  // namespace ostak
