// The classic pieces: spawn cells, the move rule at the well's edges, rotation.
#include "tests/support/SimGame.h"

namespace ostak::testing {
namespace {

// IndexOf(col, row) is (row - 1) * 10 + (col - 1). So (1, 2) is 10, and the last cell (10, 18) is
// 17 * 10 + 9 = 179, which makes 180 cells in all.
TEST(GameRecord, CellsAreStoredColumnFastest) {
  EXPECT_EQ(GameRecord::IndexOf(1, 1), 0);
  EXPECT_EQ(GameRecord::IndexOf(10, 1), 9);
  EXPECT_EQ(GameRecord::IndexOf(1, 2), 10);
  EXPECT_EQ(GameRecord::IndexOf(10, 18), 179);
}

// One spawn expectation: the piece put next, the PieceY the game should give it, and the whole
// 18-row well just after start.
struct SpawnCase {
  int piece;
  int pieceY;
  WellRows well;
};

TEST(ClassicPieces, SpawnCells) {
  // Wells as pictures, one row a line: the formatter would pack the rows.
  // clang-format off
  const SpawnCase cases[] = {
      {1, 1, {
          "...1111...",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
      }},
      {2, 2, {
          "...2......",
          "...222....",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
      }},
      {3, 2, {
          ".....3....",
          "...333....",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
      }},
      {4, 2, {
          "...44.....",
          "....44....",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
      }},
      {5, 2, {
          "....55....",
          "...55.....",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
      }},
      {6, 2, {
          "....6.....",
          "...666....",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
      }},
      {7, 2, {
          "....77....",
          "....77....",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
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
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE("piece " + std::to_string(c.piece));
    // A fresh SimGame for each case, so no cells or state carry over between pieces.
    SimGame sim;
    // No wait follows start, so the well shows the piece where it spawns, before any fall step.
    sim.Run("next " + std::to_string(c.piece) + "\nstart\n");
    sim.ExpectWell(c.well);
    // The bar (piece 1), one row tall, spawns at PieceY 1; every other piece spawns at PieceY 2.
    // All of them start at PieceX 5 with Turn 1.
    EXPECT_EQ(sim.state().PieceY, c.pieceY);
    EXPECT_EQ(sim.state().PieceX, 5);
    EXPECT_EQ(sim.state().Turn, 1);
  }
}

// Pushing a piece against each wall stops it where the edge test says.
struct EdgeCase {
  int piece;
  int turns;      // rotations after the first fall step
  int rightmost;  // PieceX after many moves right
  // PieceX after many moves left.
  int leftmost;
};

TEST(ClassicPieces, EdgesStopSidewaysMoves) {
  // For example, {1, 0, 8, 2}: the flat bar covers columns PieceX - 1 to PieceX + 2, so it stops
  // at 8 on the right (columns 7-10) and 2 on the left (columns 1-4). Turned once, {1, 1, 10, 1},
  // it is one column wide and reaches both walls.
  const EdgeCase cases[] = {
      {1, 0, 8, 2}, {1, 1, 10, 1}, {2, 0, 9, 2}, {2, 1, 9, 1}, {2, 2, 9, 2},  {2, 3, 10, 2},
      {3, 1, 9, 1}, {4, 0, 9, 2},  {4, 1, 9, 1}, {5, 1, 9, 1}, {6, 3, 10, 2}, {7, 0, 9, 1},
  };
  for (const auto& c : cases) {
    for (const char* direction : {"right", "left"}) {
      SCOPED_TRACE("piece " + std::to_string(c.piece) + " turns " + std::to_string(c.turns) + " " +
                   direction);
      SimGame sim;
      // The two half-second waits give two fall steps first, so no piece tries to turn in row 1.
      std::string script = "next " + std::to_string(c.piece) + "\nstart\nwait 0.5\nwait 0.5\n";
      for (int i = 0; i < c.turns; ++i) script += "key up\n";
      // Ten moves are more than any piece can travel from column 5, so each run ends against the
      // wall.
      for (int i = 0; i < 10; ++i) script += std::string("key ") + direction + "\n";
      sim.Run(script);
      // Turn counts from 1, so turns + 1 shows that every rotation was taken.
      EXPECT_EQ(sim.state().Turn, c.turns + 1);
      EXPECT_EQ(sim.state().PieceX, std::string(direction) == "right" ? c.rightmost : c.leftmost);
    }
  }
}

TEST(ClassicPieces, BarStopsAtTheRightWall) {
  SimGame sim;
  // From spawn at columns 4-7, two right moves put the bar at columns 6-9 with PieceX 7.
  sim.Run("next 1\nstart\nkey right\nkey right\n");
  sim.ExpectWell({
      ".....1111.",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
  });
  // clang-format off
  const WellRows atTheWall = {
      "......1111",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
  };
  // clang-format on
  sim.Run("key right\n");
  sim.ExpectWell(atTheWall);
  sim.Run("key right\n");
  // A further right move at the wall changes nothing: the well stays as it was and PieceX stays 8.
  sim.ExpectWell(atTheWall);
  EXPECT_EQ(sim.state().PieceX, 8);
}

TEST(ClassicPieces, JTurnsBothWays) {
  SimGame right, left;
  // One fall step first, so the J is at PieceY 3 when it turns.
  right.Run("next 2\nstart\nwait 0.5\nkey up\n");
  // The setting is changed before start, so the game turns the piece left from its first rotation.
  left.Run("set RotateDirection left\nnext 2\nstart\nwait 0.5\nkey up\n");
  // Right turning: state 2 is (0,-1) (1,-1) (0,0) (0,1) around (5,3).
  right.ExpectWell({
      "..........",
      "....22....",
      "....2.....",
      "....2.....",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
  });
  // Left turning: state 2 is the right-turning state 4: (0,-1) (0,0) (-1,1) (0,1).
  left.ExpectWell({
      "..........",
      "....2.....",
      "....2.....",
      "...22.....",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
  });
  // Four turns bring both back to the spawn shape.
  right.Run("key up\nkey up\nkey up\n");
  // Three more turns make four in all for each direction.
  left.Run("key up\nkey up\nkey up\n");
  // clang-format off
  const WellRows spawnShape = {
      "..........",
      "...2......",
      "...222....",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
  };
  // clang-format on
  right.ExpectWell(spawnShape);
  left.ExpectWell(spawnShape);
}

TEST(ClassicPieces, BarCannotTurnInRowOneOrSeventeen) {
  SimGame sim;
  // At spawn the bar is still in row 1, so the turn is refused and Turn stays 1.
  sim.Run("next 1\nstart\nkey up\n");
  EXPECT_EQ(sim.state().Turn, 1);
  SimGame low;
  low.Run("next 1 7\nstart\n");
  // Let the bar fall to row 17, one above the floor.
  for (int i = 0; i < 16; ++i) low.Run("key down\n");
  // Sixteen down moves from spawn row 1 reach row 17.
  ASSERT_EQ(low.state().PieceY, 17);
  low.Run("key up\n");
  EXPECT_EQ(low.state().Turn, 1);
}

TEST(ClassicPieces, LeftTurningTOnTheFloorCannotTurn) {
  SimGame sim;
  sim.Run("set RotateDirection left\nnext 6\nstart\n");
  // Sixteen down moves from spawn row 2 bring the T to row 18, the well's last row.
  for (int i = 0; i < 16; ++i) sim.Run("key down\n");
  ASSERT_EQ(sim.state().PieceY, 18);
  const WellRows before = sim.Well();
  sim.Run("key up\n");
  EXPECT_EQ(sim.state().Turn, 1);
  // The refused turn leaves the well untouched as well as Turn.
  sim.ExpectWell(before);
}

TEST(ClassicPieces, ORotationOnlyRedraws) {
  SimGame sim;
  sim.Run("next 7\nstart\n");
  const WellRows before = sim.Well();
  // Counted before the key, so the test can see a redraw even though no cell changes.
  const long presents = sim.host().presents;
  sim.Run("key up\n");
  sim.ExpectWell(before);
  EXPECT_EQ(sim.state().Turn, 1);
  EXPECT_GT(sim.host().presents, presents);
}

TEST(ClassicPieces, RestingPieceSlidesOffAndFallsOn) {
  SimGame sim;
  // An O resting on a block at (5,18) and (6,18), with column 7 and 8 free.
  sim.Run("row 18 ....11....\nnext 7 7\nstart\n");
  // Fifteen down moves from row 2 bring the O to row 17, resting on the blocks.
  for (int i = 0; i < 15; ++i) sim.Run("key down\n");
  ASSERT_EQ(sim.state().PieceY, 17);
  // The O covers columns PieceX and PieceX + 1. Two moves take it from 5 to 7, clear of the
  // blocks, so the next down move falls.
  sim.Run("key right\nkey right\n");
  EXPECT_EQ(sim.state().PieceX, 7);
  sim.Run("key down\n");
  EXPECT_EQ(sim.state().PieceY, 18);
  sim.ExpectWell({
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "......77..",
      "....1177..",
  });
}

TEST(ClassicPieces, DownMovesAtOnceAndTicks) {
  SimGame sim;
  sim.Run("next 2\nstart\nwait 0.2\n");
  // The result is thrown away, so that the check after the key is about the down key's sound
  // alone.
  sim.Sounds();
  sim.Run("key down\n");
  // One down move takes the piece from spawn row 2 to row 3 at once, ahead of the 0.5 s step.
  EXPECT_EQ(sim.state().PieceY, 3);
  EXPECT_EQ(sim.Sounds(), "Down.wav");
  // The loop's own step still comes 0.5 s after the spawn.
  sim.Run("wait 0.29\n");
  // After 0.49 s there has been no loop step yet. At 0.5 s one comes, so the down key did not
  // restart the fall timer.
  EXPECT_EQ(sim.state().PieceY, 3);
  sim.Run("wait 0.01\n");
  EXPECT_EQ(sim.state().PieceY, 4);
}

TEST(ClassicPieces, SpawnOntoBlocksEndsTheGameAfterDrawing) {
  SimGame sim;
  // The block at column 5 of row 2 lies under the T's spawn cells in columns 4-6.
  sim.Run("row 2 ....1.....\nnext 6\nstart\n");
  // The T is still drawn, over the block, before the game ends.
  sim.ExpectWell({
      "....6.....",
      "...666....",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
  });
  EXPECT_TRUE(sim.globals().GameOver);
  EXPECT_FALSE(sim.state().IsRunning());
  // The events come in this order: start, end, then the game-over picture, with exactly one
  // high-score check.
  EXPECT_EQ(sim.Events(), "Started Ended OverShown");
  EXPECT_EQ(sim.host().highScoreChecks, 1);
}

}  // namespace
}  // namespace ostak::testing
