#pragma once
// A game of one type on the real core, driven by the simulator's commands,
// with the well read and written as rows of the simulator's cell code.
#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>

#include "GameTestAccess.h"
#include "ScriptRunner.h"

namespace ostak::testing {

// Rows of a well joined as the simulator prints them, one line each.
inline std::string Lines(std::initializer_list<const char*> rows) {
  std::string out;
  for (const char* row : rows) out += std::string(row) + '\n';
  return out;
}

class Bench {
 public:
  explicit Bench(int type) { Run("type " + std::to_string(type)); }

  // Script lines for the simulator; a line it rejects fails the test.
  void Run(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, errors;
    EXPECT_EQ(runner_.Run(in, out, errors), 0) << errors.str();
  }
  void Key(const char* name, int times = 1) {
    for (int i = 0; i < times; ++i) Run(std::string("key ") + name);
  }

  // Writes the bottom of the well: the last row given becomes row 18. Before
  // a game starts, the rows are laid when it starts.
  void Floor(std::initializer_list<const char*> rows) {
    int row = kRows - static_cast<int>(rows.size()) + 1;
    for (const char* cells : rows) Run("row " + std::to_string(row++) + " " + cells);
  }

  // Rows first..last as printed.
  std::string Rows(int first, int last = kRows) const {
    std::string out;
    for (int row = first; row <= last; ++row) {
      for (int col = 1; col <= kColumns; ++col) out += CellChar(state().Cell(col, row));
      out += '\n';
    }
    return out;
  }

  // Moves the falling piece straight to (x, y) in state `turn`, as if it had
  // got there by itself.
  void Place(int x, int y, int turn = 1) {
    GameRecord& s = state();
    if (const Shape* shape = game().PieceShape(s.Piece, s.Turn))
      for (const Block& b : *shape) s.Cell(s.PieceX + b.dx, s.PieceY + b.dy) = 0;
    s.PieceX = static_cast<int16_t>(x);
    s.PieceY = static_cast<int16_t>(y);
    s.Turn = static_cast<int16_t>(turn);
    if (const Shape* shape = game().PieceShape(s.Piece, s.Turn))
      for (const Block& b : *shape) s.Cell(x + b.dx, y + b.dy) = b.picture;
  }

  Game& game() { return runner_.game(); }
  const Game& game() const { return const_cast<ScriptRunner&>(runner_).game(); }
  GameRecord& state() { return GameTestAccess::Record(game()); }
  const GameRecord& state() const { return game().State(); }
  GameGlobals& globals() { return GameTestAccess::Globals(game()); }
  Engine& engine() { return game().CurrentEngine(); }
  SimHost& host() { return runner_.host(); }

 private:
  ScriptRunner runner_;
};

}  // namespace ostak::testing
