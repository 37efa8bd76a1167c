#pragma once
// The tests' and the simulator's door into the game's state: they set up
// positions no play would reach quickly and read what no view shows. The
// program never includes this header (the layering test checks it).
#include "Game.h"

namespace ostak {

struct GameTestAccess {
  static GameRecord& Record(Game& game) { return game.state_; }
  static GameGlobals& Globals(Game& game) { return game.g_; }
  static GameSettings& Settings(Game& game) { return game.settings_; }
};

}  // namespace ostak
