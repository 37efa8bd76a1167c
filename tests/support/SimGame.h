#pragma once
// A game on the real core, driven by the simulator's commands, with the well
// read and compared whole, as 18 rows of 10 characters in the simulator's cell
// code ('.' empty, '1'..'9', 'a'..'k' for 10..20).
#include <gtest/gtest.h>

#include <cstdint>
#include <source_location>
#include <string>
#include <vector>

#include "tools/sim/ScriptRunner.h"

namespace ostak::testing {

// A well, top row first.
using WellRows = std::vector<std::string>;

// Expected and actual wells side by side, the rows that differ marked; success
// when they are equal and both have 18 rows of 10 cells.
::testing::AssertionResult SameWell(const WellRows& expected, const WellRows& actual);

class SimGame {
 public:
  SimGame() = default;
  // A game of this type chosen, not yet started.
  explicit SimGame(int type);

  // Script lines for the simulator; a line it rejects fails the test.
  void Run(const std::string& script);
  void Key(const char* name, int times = 1);

  WellRows Well();
  // Fails the calling test, at the caller's line, when the well differs.
  void ExpectWell(const WellRows& expected,
                  std::source_location where = std::source_location::current());

  // Sounds started since the last call, joined by commas.
  std::string Sounds();
  // What the game told its host since the last call ("Started Paused").
  std::string Events();

  // Moves the falling piece straight to (x, y) in state `turn`, as if it had
  // got there by itself.
  void Place(int x, int y, int turn = 1);

  // The two doors into the game's state.
  GameRecord& state();
  GameGlobals& globals();

  Game& game() { return runner_.game(); }
  Engine& engine() { return game().CurrentEngine(); }
  SimHost& host() { return runner_.host(); }
  int64_t now() { return runner_.clock().NowUs(); }

 private:
  ScriptRunner runner_;
  size_t soundsSeen_ = 0;
  size_t eventsSeen_ = 0;
};

}  // namespace ostak::testing
