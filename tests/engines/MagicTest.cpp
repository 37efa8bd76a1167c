// The five magic pieces in the three game types that deal them, at the well's
// edges, in the spawn rows and on the floor.
#include <set>

#include "tests/support/SimGame.h"

namespace ostak::testing {
namespace {

// Describes one game type that deals magic pieces: the ids of its five magic pieces and whether a
// grease landing on the floor also clears the blocks over it. next holds the first two well rows
// once the magic piece is spent and piece 1 has spawned, so every test can expect them after a
// drop.
struct MagicType {
  int type;
  int bomb, drip, grease, destroyer, builder;
  bool greaseClearsAbove;
  const char* next[2];  // rows 1 and 2 with piece 1 as it spawns after a magic piece
};
// Types 8 and 10 deal the magic pieces as ids 8 to 12, and type 9 deals them as 20 to 24 after its
// 19 ordinary pieces. Only type 8 clears above on a floor grease. Type 10's piece 1 spawns over
// two rows, with one cell at column 6 over four cells at columns 4 to 7, while the others spawn a
// row of four on row 1.
const MagicType kMagicTypes[] = {
    {8, 8, 9, 10, 11, 12, true, {"...1111...", ".........."}},
    {9, 20, 21, 22, 23, 24, false, {"...1111...", ".........."}},
    {10, 8, 9, 10, 11, 12, false, {".....1....", "...1111..."}},
};

// A script line that deals the given piece and then piece 1, so the piece that follows any magic
// piece is known.
std::string Next(int piece) { return "next " + std::to_string(piece) + " 1\n"; }

// Rows 16 to 18 made of one pattern, for the landings on the floor.
std::string Stack(const char* cells) {
  // Each of the three rows gets the same ten-character pattern.
  std::string out;
  for (int row = 16; row <= 18; ++row) out += "row " + std::to_string(row) + " " + cells + "\n";
  return out;
}

TEST(Magic, BombVanishesOnTheFloorOrTakesTheOneBlockItHits) {
  for (const MagicType& m : kMagicTypes) {
    SCOPED_TRACE("type " + std::to_string(m.type));
    // In an empty well the bomb falls to the floor and leaves nothing, so piece 1 is in play and
    // only its spawn rows are filled.
    SimGame empty(m.type);
    empty.Run(Next(m.bomb) + "start\nkey space");
    EXPECT_EQ(empty.state().Piece, 1);
    empty.ExpectWell({
        m.next[0],
        m.next[1],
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

    // Pushed to each wall, over a two-block stack: only the top block goes.
    for (const char* key : {"left", "right"}) {
      SCOPED_TRACE(key);
      SimGame bench(m.type);
      // A two-block stack stands at each wall, with piece 1 on row 17 and piece 2 on row 18.
      bench.Run(Next(m.bomb) + "row 17 1........1\nrow 18 2........2\nstart");
      // Five presses reach either wall from column 5, since reaching column 10 takes five steps
      // and reaching column 1 takes four.
      bench.Key(key, 5);
      bench.Key("space");
      // Pushed left, the bomb takes column 1's top block, so row 17 keeps only the block at column
      // 10. Pushed right, it is the other way round.
      const bool left = std::string(key) == "left";
      bench.ExpectWell({
          m.next[0],
          m.next[1],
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
          left ? ".........1" : "1.........",
          "2........2",
      });
    }
  }
}

TEST(Magic, ExplosionFlashesTwiceWhenTheAnimationIsOn) {
  for (const MagicType& m : kMagicTypes) {
    SCOPED_TRACE("type " + std::to_string(m.type));
    SimGame bench(m.type);
    // DisLinesOn turns the animation on. The single block at column 5 on row 18 is what the bomb
    // will hit.
    bench.Run("set DisLinesOn true\n" + Next(m.bomb) + "row 18 ....3.....\nstart");
    // Sixteen steps take the bomb from row 1 to row 17, resting on the block. The next step is the
    // landing.
    bench.Key("down", 16);
    bench.Key("down");  // lands on the block and starts the animation
    std::string seen;
    // The two cells are sampled in the middle of each 0.2 s slice. The expected pattern shows them
    // blank, lit, blank, lit, blank: two flashes that end with both cells empty.
    for (int i = 0; i < 5; ++i) {
      bench.Run("wait 0.1");
      seen += CellChar(bench.state().Cell(5, 18));
      seen += CellChar(bench.state().Cell(5, 17));
      bench.Run("wait 0.1");
    }
    EXPECT_EQ(seen, "..kk..kk..");
  }
}

TEST(Magic, DripFillsTheLowestHoleOfItsColumnThreeTimes) {
  for (const MagicType& m : kMagicTypes) {
    SCOPED_TRACE("type " + std::to_string(m.type));
    SimGame bench(m.type);
    // Column 5 has blocks on rows 16 and 18, which leaves a covered hole on row 17.
    bench.Run(Next(m.drip) + "row 16 ....1.....\nrow 18 ....1.....\nstart");
    // With the drip in play, space drips instead of dropping the piece: DropMode stays off and
    // DripCount counts the drip.
    bench.Key("space");
    // The covered hole at row 17, not the cell under the drip block.
    EXPECT_NE(bench.state().Cell(5, 17), 0);
    EXPECT_EQ(bench.state().Cell(5, 2), 0);
    EXPECT_FALSE(bench.globals().DropMode);
    EXPECT_EQ(bench.globals().DripCount, 1);
    // Rows 16 to 18 are now full, so the second drip fills row 15, the next lowest empty cell. The
    // drip piece is still in play.
    bench.Key("space");
    EXPECT_NE(bench.state().Cell(5, 15), 0);
    EXPECT_EQ(bench.state().Piece, m.drip);
    bench.Key("space");
    EXPECT_NE(bench.state().Cell(5, 14), 0);
    // The third drip ends the drip block; the next piece follows.
    EXPECT_EQ(bench.state().Cell(5, 1), 0);
    // The half-second wait lets piece 1 spawn, and the drip count goes back to zero.
    bench.Run("wait 0.5");
    EXPECT_EQ(bench.state().Piece, 1);
    EXPECT_EQ(bench.globals().DripCount, 0);
    // The filled cells, whether dripped or set by the script, all hold ordinary pictures from 1 to
    // 7.
    for (int row = 14; row <= 18; ++row) {
      EXPECT_GE(bench.state().Cell(5, row), 1);
      EXPECT_LE(bench.state().Cell(5, row), 7);
    }
  }
}

TEST(Magic, DripDoesNothingOverABlockOrOnTheFloorAndLandsAsABlock) {
  for (const MagicType& m : kMagicTypes) {
    SCOPED_TRACE("type " + std::to_string(m.type));
    SimGame held(m.type);
    held.Run(Next(m.drip) + "row 18 ....1.....\nstart");
    // Sixteen steps put the drip on row 17, straight over the block on row 18, where dripping has
    // no empty cell to fill.
    held.Key("down", 16);
    const WellRows before = held.Well();
    held.Key("space");
    held.ExpectWell(before);
    EXPECT_EQ(held.globals().DripCount, 0);

    SimGame floor(m.type);
    floor.Run(Next(m.drip) + "start");
    // Seventeen steps put the drip on row 18, the floor row. Space there counts no drip, and the
    // next step down lands it.
    floor.Key("down", 17);
    EXPECT_EQ(floor.state().PieceY, 18);
    floor.Key("space");
    EXPECT_EQ(floor.globals().DripCount, 0);
    floor.Key("down");
    // Once landed, the drip stays as one block with picture 9 at column 5 on row 18, whichever id
    // it had.
    floor.ExpectWell({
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
        "....9.....",
    });
  }
}

TEST(Magic, GreaseEatsAChannelToTheFloor) {
  for (const MagicType& m : kMagicTypes)
    for (int pushes : {0, 4}) {  // from the middle, and against the right wall
      SCOPED_TRACE("type " + std::to_string(m.type) + " pushes " + std::to_string(pushes));
      SimGame bench(m.type);
      std::string rows;
      // Rows 12 to the bottom are full except column 8.
      for (int row = 12; row <= kRows; ++row)
        rows += "row " + std::to_string(row) + " 1234567.12\n";
      bench.Run(Next(m.grease) + rows + "start");
      bench.Key("right", pushes);
      bench.Key("space");
      // A grease two cells wide at columns 5 and 6 empties those two columns down to the floor.
      // Pushed to columns 9 and 10, it empties them, and with column 8 already empty only columns
      // 1 to 7 stay.
      const char* channel = pushes ? "1234567..." : "1234..7.12";
      bench.ExpectWell({
          m.next[0],
          m.next[1],
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          "..........",
          channel,
          channel,
          channel,
          channel,
          channel,
          channel,
          channel,
      });
    }
}

TEST(Magic, GreaseOnTheFloorWipesTheCellsAboveOnlyInTheClassicType) {
  for (const MagicType& m : kMagicTypes) {
    SCOPED_TRACE("type " + std::to_string(m.type));
    SimGame bench(m.type);
    // Blocks stand at columns 7 and 8 on row 17, and row 18 under them is empty.
    bench.Run(Next(m.grease) + "row 17 ......35..\nstart");
    // Seventeen steps reach row 18. The two pushes then slide the grease under the blocks, which
    // is only possible because it is already below them.
    bench.Key("down", 17);
    bench.Key("right", 2);  // under the overhang
    bench.Key("down");
    // The grease itself always leaves the floor. The overhanging blocks go only where
    // greaseClearsAbove is set.
    bench.ExpectWell({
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
        m.greaseClearsAbove ? ".........." : "......35..",
        "..........",
    });
  }
}

TEST(Magic, DestroyerClearsTheSquareAroundItWithinTheWell) {
  struct Case {
    int pushesRight;  // negative: left
    const char* stack;
    const char* after;  // rows 16 to 18 alike
  };
  // The destroyer clears a 4 x 4 square from one column left of it to one right, and from one row
  // above it down, clipped to the well. From columns 5 and 6 that is columns 4 to 7. At column 1
  // it is only columns 1 to 3, and at column 9 only columns 8 to 10.
  const Case cases[] = {
      {-4, "..11111111", "...1111111"},  // column 1: columns 1 to 3
      {4, "11111111..", "1111111..."},   // column 9: columns 8 to 10
      {0, "1111..1111", "111....111"},
  };
  for (const MagicType& m : kMagicTypes)
    for (const Case& c : cases) {
      SCOPED_TRACE("type " + std::to_string(m.type) + " pushes " + std::to_string(c.pushesRight));
      SimGame bench(m.type);
      bench.Run(Next(m.destroyer) + Stack(c.stack) + "start");
      // The sign chooses the key and the size gives the number of presses.
      bench.Key(c.pushesRight < 0 ? "left" : "right", std::abs(c.pushesRight));
      bench.Key("space");
      bench.ExpectWell({
          m.next[0],
          m.next[1],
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
          c.after,
          c.after,
          c.after,
      });
    }
}

TEST(Magic, DestroyerOnABlockClearsFourByFour) {
  for (const MagicType& m : kMagicTypes) {
    SCOPED_TRACE("type " + std::to_string(m.type));
    SimGame middle(m.type);
    // The destroyer falls between the row-15 blocks and rests on row 18's block at columns 5 and
    // 6, lying on rows 16 and 17. Its square is therefore columns 4 to 7 and rows 15 to 18, while
    // row 14 is above the square and stays.
    middle.Run(Next(m.destroyer) +
               "row 14 111....111\nrow 15 ..11..11..\nrow 18 111111111.\nstart\nkey space");
    middle.ExpectWell({
        m.next[0],
        m.next[1],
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
        "111....111",
        "..1....1..",
        "..........",
        "..........",
        "111....11.",
    });
    // At the left wall the square loses its outer column.
    SimGame wall(m.type);
    // At columns 1 and 2 it rests on rows 16 and 17 again. Its square, clipped to columns 1 to 3,
    // keeps row 15's block at column 4 and row 18's blocks from column 4 on.
    wall.Run(Next(m.destroyer) + "row 15 ..11......\nrow 18 111111111.\nstart");
    wall.Key("left", 4);
    wall.Key("space");
    wall.ExpectWell({
        m.next[0],
        m.next[1],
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
        "...1......",
        "..........",
        "..........",
        "...111111.",
    });
  }
}

TEST(Magic, DestroyerAndBuilderMeetingABlockInTheSpawnRows) {
  for (const MagicType& m : kMagicTypes) {
    SCOPED_TRACE("type " + std::to_string(m.type));
    SimGame destroyer(m.type);
    // The destroyer spawns on rows 1 and 2, and one step down it meets the row-3 block under it.
    destroyer.Run(Next(m.destroyer) + "row 3 ...1111...\nstart\nkey down");
    // Only its lower half and the row under it go; the upper half stays.
    destroyer.ExpectWell({
        "....cd....",
        "..........",
        "...1..1...",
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

    SimGame builder(m.type);
    builder.Run(Next(m.builder) + "row 3 ...1111...\nstart\nkey down");
    const GameRecord& s = builder.state();
    // The builder's upper half keeps its own pictures on row 1. Rows 2 and 3 at columns 5 and 6
    // take one drawn ordinary colour.
    EXPECT_EQ(builder.Well()[0], "....gh....");  // rows 2 and 3 take a drawn colour
    EXPECT_EQ(s.Cell(5, 2), s.Cell(6, 2));
    EXPECT_EQ(s.Cell(5, 3), s.Cell(6, 3));
    for (int col : {5, 6})
      for (int row : {2, 3}) EXPECT_TRUE(s.Cell(col, row) >= 1 && s.Cell(col, row) <= 7);
    // The row-3 block at column 4 keeps picture 1, and row 2 at column 4 stays empty, so no ring
    // is filled here.
    EXPECT_EQ(s.Cell(4, 3), 1);
    EXPECT_EQ(s.Cell(4, 2), 0);
  }
}

TEST(Magic, BuilderFillsTheSquareAndCompletesRows) {
  for (const MagicType& m : kMagicTypes) {
    SCOPED_TRACE("type " + std::to_string(m.type));
    SimGame bench(m.type);
    bench.Run(Next(m.builder) + Stack("1........1") + "start");
    bench.Key("down", 17);  // the last step lands it on the floor
    const GameRecord& s = bench.state();
    std::set<int> ring, own;
    // The square is columns 4 to 7 and rows 16 to 18. The builder's own four cells are columns 5
    // and 6 on rows 17 and 18, and the other eight cells form the ring. Each group must hold one
    // colour.
    for (int col = 4; col <= 7; ++col)
      for (int row = 16; row <= 18; ++row)
        ((col == 5 || col == 6) && row >= 17 ? own : ring).insert(s.Cell(col, row));
    EXPECT_EQ(ring.size(), 1u);
    EXPECT_EQ(own.size(), 1u);
    EXPECT_TRUE(*ring.begin() >= 1 && *ring.begin() <= 7);
    EXPECT_TRUE(*own.begin() >= 1 && *own.begin() <= 7);
    // Columns 3 and 8 lie outside the square and stay empty.
    EXPECT_EQ(s.Cell(3, 17), 0);
    EXPECT_EQ(s.Cell(8, 17), 0);

    // Filling the gap of three rows completes them: they go and score.
    SimGame full(m.type);
    // The builder falls into the gap at columns 4 to 7, and its square completes rows 16 to 18.
    // The row-15 block then drops to row 18, which shows that the rows above move down.
    full.Run(Next(m.builder) + "row 15 1.........\n" + Stack("111....111") + "start\nkey space");
    EXPECT_EQ(full.state().Lines, 3);
    // The 16 matches the 16 rows the builder fell, from row 2 to row 18.
    EXPECT_EQ(full.state().Score, 500 + 16);  // and the drop bonus from row 2
    full.ExpectWell({
        m.next[0],
        m.next[1],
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
        "1.........",
    });
  }
}

}  // namespace
}  // namespace ostak::testing
