// The pieces that never turn: splitting into column parts, the last drops on
// the floor, the keys while split and the game-over cells at spawn.
#include <algorithm>
#include <vector>

#include "tests/support/SimGame.h"

namespace ostak::testing {
namespace {

// A T of Advanced Quadrel over a single block under its centre.
void TOnAPost(SimGame& bench, int roll) {
  // Runs a script that fixes the split roll, queues piece 6 followed by piece 1, and lays one
  // block in column 5 of row 10 before the game starts, so the T's centre column meets that post
  // while its arms have open space below.
  bench.Run("roll " + std::to_string(roll) + "\nnext 6 1\nrow 10 ....1.....");
}

// With roll 2 the T splits: once its centre column rests on the post, its arms become separate
// column parts that keep falling, while the centre stays where it is.
TEST(Splitting, ArmsOfATFallOnWhileItsCentreRests) {
  SimGame bench(2);
  TOnAPost(bench, 2);
  bench.Run("start");
  bench.Key("down", 7);  // whole, down to the post
  bench.ExpectWell({
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "....6.....",
      "...666....",
      "....1.....",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
  });
  // Resting on the post is not yet a split; PieceSplit turns true only on the next Down step, when
  // the arms move without the centre.
  EXPECT_FALSE(bench.globals().PieceSplit);
  bench.Key("down");  // the first split step
  EXPECT_TRUE(bench.globals().PieceSplit);
  // The reference row follows the arms, not the resting centre: the arms sat on row 9, and after
  // this step they and PieceY are on row 10.
  EXPECT_EQ(bench.state().PieceY, 10);
  bench.ExpectWell({
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "....6.....",
      "....6.....",
      "...616....",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
  });
  // Sideways keys are refused from the first split step on; Down moves both arms.
  bench.Key("left");
  bench.Key("right");
  bench.Key("down");
  bench.ExpectWell({
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "....6.....",
      "....6.....",
      "....1.....",
      "...6.6....",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
  });
  // Within five waits the arms reach the floor row, the parts land, and piece 1 appears at the
  // top, already drawn in row 1.
  bench.Run("wait 5");
  bench.ExpectWell({
      "...1111...",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "....6.....",
      "....6.....",
      "....1.....",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "...6.6....",
  });
  // The next piece is free again.
  EXPECT_EQ(bench.state().Piece, 1);
  // Splitting belongs to one piece: the flag clears when the next piece spawns, and the Left that
  // follows moves it from column 5 to column 4.
  EXPECT_FALSE(bench.globals().PieceSplit);
  bench.Key("left");
  EXPECT_EQ(bench.state().PieceX, 4);
}

// With a roll of 1 the same T never splits: it stays whole on the post with its arms over empty
// cells in row 10, and piece 1 has fallen to row 3 within the six waits.
TEST(Splitting, RollOfOneLandsWholeWithItsOverhang) {
  SimGame bench(2);
  TOnAPost(bench, 1);
  bench.Run("start\nwait 6");
  bench.ExpectWell({
      "..........",
      "..........",
      "...1111...",
      "..........",
      "..........",
      "..........",
      "..........",
      "....6.....",
      "...666....",
      "....1.....",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
  });
}

TEST(Splitting, DropBonusCountsTheRowsMovedWhileSplit) {
  SimGame bench(2);
  TOnAPost(bench, 2);
  bench.Run("start\nkey space");
  // Recorded at row 2, the reference row came down to the floor with the arms.
  EXPECT_EQ(bench.state().Score, 16);
  bench.ExpectWell({
      "...1111...",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "....6.....",
      "....6.....",
      "....1.....",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "...6.6....",
  });
}

TEST(Splitting, SquareWithItsLeftColumnHeld) {
  SimGame bench(2);
  // Roll 5 splits the square, piece 7, over a post in column 5: its left column rests on rows 8
  // and 9, its right column falls alone to rows 17 and 18, and the ten waits leave piece 1 on row
  // 2.
  bench.Run("roll 5\nnext 7 1\nrow 10 ....1.....\nstart\nwait 10");
  bench.ExpectWell({
      "..........",
      "...1111...",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "....7.....",
      "....7.....",
      "....1.....",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      ".....7....",
      ".....7....",
  });
}

TEST(Splitting, SmallPiecesOfAdvancedQuintel) {
  // A domino held on its right: its left cell falls on alone.
  SimGame domino(6);
  // Type 6 with roll 3: the domino, piece 16, has its right cell over the post in column 6, so
  // only its left cell drops, landing in column 5 of the floor row.
  domino.Run("roll 3\nnext 16 1\nrow 10 .....1....\nstart\nwait 10");
  domino.ExpectWell({
      "...1111...",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      ".....2....",
      ".....1....",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "....2.....",
  });
  // The single block and the bar of three are one column: they land whole.
  struct Case {
    int piece;
    WellRows well;
  };
  const Case cases[] = {
      {15,
       {
           "..........",
           "..........",
           "..........",
           "..........",
           "..........",
           "..........",
           "..........",
           "..........",
           "....1.....",
           "....1.....",
           "..........",
           "..........",
           "..........",
           "..........",
           "..........",
           "..........",
           "..........",
           "..........",
       }},
      {19,
       {
           "..........",
           "..........",
           "..........",
           "..........",
           "..........",
           "..........",
           "....5.....",
           "....5.....",
           "....5.....",
           "....1.....",
           "..........",
           "..........",
           "..........",
           "..........",
           "..........",
           "..........",
           "..........",
           "..........",
       }},
  };
  // Each case starts a fresh game; ten Down presses take the piece onto the post and PieceSplit
  // must stay false throughout.
  for (const Case& c : cases) {
    SCOPED_TRACE("piece " + std::to_string(c.piece));
    SimGame bench(6);
    bench.Run("roll 3\nnext " + std::to_string(c.piece) + " 1\nrow 10 ....1.....\nstart");
    bench.Key("down", 10);
    EXPECT_FALSE(bench.globals().PieceSplit);
    bench.ExpectWell(c.well);
  }
}

TEST(Splitting, PieceEndsOneStepAfterItsLastPartRests) {
  SimGame bench(2);
  TOnAPost(bench, 2);
  bench.Run("row 13 ...1.1....\nstart");
  // Counts the Stop.wav sounds the simulated host has recorded so far, which marks the moment the
  // piece lands.
  auto stops = [&] {
    return std::count(bench.host().sounds.begin(), bench.host().sounds.end(), "Stop.wav");
  };
  const WellRows rested = {
      "..........", "..........", "..........", "..........", "..........", "..........",
      "..........", "....6.....", "....6.....", "....1.....", "..........", "...6.6....",
      "...1.1....", "..........", "..........", "..........", "..........", "..........",
  };
  bench.Key("down", 10);  // whole to row 9, then the arms alone down to row 12
  bench.ExpectWell(rested);
  bench.Key("down");  // the arms meet their posts: every part has now come to rest
  // The arms have met their posts and the reference row is 13, yet no Stop.wav has played: landing
  // comes one step later.
  EXPECT_EQ(bench.state().PieceY, 13);
  EXPECT_EQ(stops(), 0);
  bench.Key("down");  // lands where it rests
  EXPECT_EQ(stops(), 1);
  bench.ExpectWell(rested);
}

// One row of the table: game type, piece id, and the dx of those columns expected to end one row
// lower when the piece splits.
struct BottomCase {
  int type, piece;
  std::vector<int> dropping;  // dx of the columns that drop one last row
};

// After a hard drop into an empty well, a split piece leaves the columns listed in dropping one
// row lower than its shape holds them; with roll 1 the piece lands whole and keeps its shape.
TEST(Splitting, ColumnsEndingAboveTheFloorDropOneLastRow) {
  const BottomCase cases[] = {
      {2, 1, {}},      {2, 4, {-1}},    {2, 5, {1}},    {2, 6, {}},   {2, 7, {}},
      {4, 1, {}},      {4, 2, {-1, 0}}, {4, 3, {1, 0}}, {4, 4, {-1}}, {4, 5, {1}},
      {4, 6, {-1, 1}}, {4, 7, {1}},     {6, 2, {}},     {6, 4, {-1}}, {6, 5, {1}},
      {6, 9, {-1, 0}}, {6, 10, {1, 0}}, {6, 11, {-1}},  {6, 12, {1}}, {6, 13, {-1, 1}},
      {6, 14, {1}},    {6, 16, {}},     {6, 17, {}},    {6, 18, {}},  {6, 19, {}},
  };
  for (const BottomCase& c : cases)
    for (int roll : {1, 7}) {
      SCOPED_TRACE("type " + std::to_string(c.type) + " piece " + std::to_string(c.piece) +
                   " roll " + std::to_string(roll));
      SimGame bench(c.type);
      bench.Run("roll " + std::to_string(roll) + "\nnext " + std::to_string(c.piece) +
                " 1\nstart\nkey space");
      const Engine& engine = bench.engine();
      const Shape& shape = engine.Find(c.piece)->states[0];
      // lowest is the greatest dy of the spawn shape, the offset of the blocks that end on the
      // floor row.
      int lowest = 0;
      for (const Block& b : shape) lowest = std::max(lowest, b.dy);
      WellRows expected(kRows, std::string(kColumns, '.'));
      for (const Block& b : shape) {
        // drops is 0 or 1; it adds a row only under a splitting roll and only for a listed column.
        const bool drops = roll != 1 && std::count(c.dropping.begin(), c.dropping.end(), b.dx);
        // Rows and columns are 1-based in the game and 0-based in WellRows, and the piece lands in
        // column 5. A block whose dy equals lowest and does not drop goes to index kRows - 1, the
        // floor row; one with dy = lowest - 1 that drops reaches that row too.
        expected[kRows - lowest + b.dy + drops - 1][5 + b.dx - 1] = CellChar(b.picture);
      }
      // Piece 1 follows, at its spawn place.
      for (const Block& b : engine.Find(1)->states[0])
        expected[engine.Find(1)->spawnY + b.dy - 1][5 + b.dx - 1] = CellChar(b.picture);
      // The expected well holds only the landed piece and piece 1 at its spawn place, so any other
      // cell left by the game fails the test.
      bench.ExpectWell(expected);
    }
}

// Each case lays one row before start; spawn ends the game only when a taken cell lies under a
// block of the new piece. Type 4 piece 7 with column 6 of row 1 taken goes on, while piece 1 with
// the same cell ends.
TEST(Splitting, SpawnEndsTheGameWhenACellOfThePieceIsTaken) {
  struct Case {
    int type, piece, row;
    const char* cells;
    bool over;
  };
  // The knob is a cell of the piece; a cell beside the piece is not.
  const Case cases[] = {
      {4, 1, 1, ".....1....", true},  {4, 7, 1, ".....1....", false},
      {4, 7, 3, "...1......", true},  {4, 7, 3, "....1.....", true},
      {6, 8, 1, ".....1....", true},  {6, 14, 1, ".....1....", false},
      {6, 14, 3, "...1......", true}, {2, 3, 1, "....1.....", false},
      {2, 3, 1, ".....1....", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " piece " + std::to_string(c.piece) + " row " +
                 std::to_string(c.row) + " " + c.cells);
    // A fresh game per case, so the laid row and queued piece never carry over to the next case.
    SimGame bench(c.type);
    bench.Run("next " + std::to_string(c.piece) + "\nrow " + std::to_string(c.row) + " " + c.cells +
              "\nstart");
    // GameOver is already decided at spawn, before any step runs.
    EXPECT_EQ(bench.globals().GameOver, c.over);
    // The piece is drawn over whatever it meets.
    for (const Block& b : bench.engine().Find(c.piece)->states[0])
      EXPECT_EQ(bench.state().Cell(5 + b.dx, bench.state().PieceY + b.dy), b.picture);
    // After one wait step the game is still running only when spawn did not end it.
    bench.Run("wait 1");
    EXPECT_EQ(bench.state().IsRunning(), !c.over);
  }
}

}  // namespace
}  // namespace ostak::testing
