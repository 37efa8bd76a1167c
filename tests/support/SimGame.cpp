/*
 * Lets tests drive a game through the runner's script commands and read back what it did. Run
 * feeds one script, Key repeats a key command, and Well renders the well as rows of characters for
 * SameWell to compare. Sounds and Events return only what the host recorded since their previous
 * call. Place moves the falling piece by writing straight into the game record.
 */
#include "tests/support/SimGame.h"

#include <algorithm>
#include <sstream>

#include "core/GameTestAccess.h"

namespace ostak::testing {

::testing::AssertionResult SameWell(const WellRows& expected, const WellRows& actual) {
  // A well counts as well-shaped only with kRows rows of kColumns cells each, so an expected well
  // of the wrong shape fails even when it equals the actual one.
  auto wellShaped = [](const WellRows& well) {
    return well.size() == kRows &&
           std::all_of(well.begin(), well.end(),
                       [](const std::string& row) { return row.size() == kColumns; });
  };
  if (expected == actual && wellShaped(expected)) return ::testing::AssertionSuccess();
  std::ostringstream out;
  if (!wellShaped(expected))
    out << "the expected well is not " << kRows << " rows of " << kColumns << " cells\n";
  out << "row  expected    actual\n";
  // The table runs to the longer well, printing an empty cell where one side has no row, so extra
  // or missing rows show up.
  const size_t rows = std::max(expected.size(), actual.size());
  for (size_t i = 0; i < rows; ++i) {
    const std::string want = i < expected.size() ? expected[i] : "";
    const std::string got = i < actual.size() ? actual[i] : "";
    // Row numbers below 10 get a leading space, and the expected row is padded to 12 characters
    // (at least one space) so the two columns line up.
    out << (i < 9 ? " " : "") << i + 1 << "   " << want
        << std::string(want.size() < 12 ? 12 - want.size() : 1, ' ') << got
        << (want != got ? "   <-" : "") << '\n';
  }
  return ::testing::AssertionFailure() << out.str();
}

SimGame::SimGame(int type) { Run("type " + std::to_string(type)); }

void SimGame::Run(const std::string& script) {
  std::istringstream in(script);
  std::ostringstream out, errors;
  // A nonzero result from the runner fails the test without stopping it, and the runner's error
  // output is shown.
  EXPECT_EQ(runner_.Run(in, out, errors), 0) << errors.str();
}

void SimGame::Key(const char* name, int times) {
  for (int i = 0; i < times; ++i) Run(std::string("key ") + name);
}

WellRows SimGame::Well() {
  WellRows rows;
  for (int row = 1; row <= kRows; ++row) {
    std::string cells;
    for (int col = 1; col <= kColumns; ++col) cells += CellChar(state().Cell(col, row));
    rows.push_back(cells);
  }
  return rows;
}

void SimGame::ExpectWell(const WellRows& expected, std::source_location where) {
  // The failure is reported at the caller's source location.
  if (const auto same = SameWell(expected, Well()); !same)
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << "the well differs\n"
                                                                      << same.message();
}

std::string SimGame::Sounds() {
  std::string all;
  const auto& sounds = host().sounds;
  for (size_t i = soundsSeen_; i < sounds.size(); ++i) all += (all.empty() ? "" : ",") + sounds[i];
  // Marks the sounds as read: after "a,b" is returned, a later "c" alone comes back on the next
  // call.
  soundsSeen_ = sounds.size();
  return all;
}

std::string SimGame::Events() {
  static constexpr const char* kNames[] = {"Started", "Paused",    "Resumed",
                                           "Ended",   "OverShown", "TypeChanged"};
  std::string all;
  const auto& events = host().events;
  for (size_t i = eventsSeen_; i < events.size(); ++i)
    all += (all.empty() ? "" : " ") + std::string(kNames[static_cast<int>(events[i])]);
  eventsSeen_ = events.size();
  return all;
}

void SimGame::Place(int x, int y, int turn) {
  GameRecord& s = state();
  // The piece is erased at its old place and turn first; otherwise its old cells would stay in the
  // well.
  if (const Shape* shape = game().PieceShape(s.Piece, s.Turn))
    for (const Block& b : *shape) s.Cell(s.PieceX + b.dx, s.PieceY + b.dy) = 0;
  s.PieceX = static_cast<int16_t>(x);
  s.PieceY = static_cast<int16_t>(y);
  s.Turn = static_cast<int16_t>(turn);
  if (const Shape* shape = game().PieceShape(s.Piece, s.Turn))
    for (const Block& b : *shape) s.Cell(x + b.dx, y + b.dy) = b.picture;
}

GameRecord& SimGame::state() { return GameTestAccess::Record(game()); }
GameGlobals& SimGame::globals() { return GameTestAccess::Globals(game()); }

}  // namespace ostak::testing
