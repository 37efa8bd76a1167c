// The five magic pieces in the three game types that deal them, at the well's
// edges, in the spawn rows and on the floor.
#include <set>

#include "Bench.h"

namespace ostak::testing {
namespace {

struct MagicType {
  int type;
  int bomb, drip, grease, destroyer, builder;
  bool greaseClearsAbove;
};
const MagicType kMagicTypes[] = {
    {8, 8, 9, 10, 11, 12, true},
    {9, 20, 21, 22, 23, 24, false},
    {10, 8, 9, 10, 11, 12, false},
};

std::string Next(int piece) { return "next " + std::to_string(piece) + " 1\n"; }

// Rows 16 to 18 made of one pattern, for the landings on the floor.
std::string Stack(const char* cells) {
  std::string out;
  for (int row = 16; row <= 18; ++row) out += "row " + std::to_string(row) + " " + cells + "\n";
  return out;
}

TEST(Magic, BombVanishesOnTheFloorOrTakesTheOneBlockItHits) {
  for (const MagicType& m : kMagicTypes) {
    SCOPED_TRACE("type " + std::to_string(m.type));
    Bench empty(m.type);
    empty.Run(Next(m.bomb) + "start\nkey space");
    EXPECT_EQ(empty.state().Piece, 1);
    for (int row = 3; row <= kRows; ++row) EXPECT_EQ(empty.Rows(row, row), "..........\n");

    // Pushed to each wall, over a two-block stack: only the top block goes.
    for (const char* key : {"left", "right"}) {
      Bench bench(m.type);
      bench.Run(Next(m.bomb) + "row 17 1........1\nrow 18 2........2\nstart");
      bench.Key(key, 5);
      bench.Key("space");
      EXPECT_EQ(bench.Rows(16, 18), std::string(key) == "left"
                                        ? Lines({"..........", ".........1", "2........2"})
                                        : Lines({"..........", "1.........", "2........2"}));
    }
  }
}

TEST(Magic, ExplosionFlashesTwiceWhenTheAnimationIsOn) {
  for (const MagicType& m : kMagicTypes) {
    Bench bench(m.type);
    bench.Run("set DisLinesOn true\n" + Next(m.bomb) + "row 18 ....3.....\nstart");
    bench.Key("down", 16);
    bench.Key("down");  // lands on the block and starts the animation
    std::string seen;
    for (int i = 0; i < 5; ++i) {
      bench.Run("wait 0.1");
      seen += CellChar(bench.state().Cell(5, 18));
      seen += CellChar(bench.state().Cell(5, 17));
      bench.Run("wait 0.1");
    }
    EXPECT_EQ(seen, "..kk..kk..") << "type " << m.type;
  }
}

TEST(Magic, DripFillsTheLowestHoleOfItsColumnThreeTimes) {
  for (const MagicType& m : kMagicTypes) {
    SCOPED_TRACE("type " + std::to_string(m.type));
    Bench bench(m.type);
    bench.Run(Next(m.drip) + "row 16 ....1.....\nrow 18 ....1.....\nstart");
    bench.Key("space");
    // The covered hole at row 17, not the cell under the drip block.
    EXPECT_NE(bench.state().Cell(5, 17), 0);
    EXPECT_EQ(bench.state().Cell(5, 2), 0);
    EXPECT_FALSE(bench.globals().DropMode);
    EXPECT_EQ(bench.globals().DripCount, 1);
    bench.Key("space");
    EXPECT_NE(bench.state().Cell(5, 15), 0);
    EXPECT_EQ(bench.state().Piece, m.drip);
    bench.Key("space");
    EXPECT_NE(bench.state().Cell(5, 14), 0);
    // The third drip ends the drip block; the next piece follows.
    EXPECT_EQ(bench.state().Cell(5, 1), 0);
    bench.Run("wait 0.5");
    EXPECT_EQ(bench.state().Piece, 1);
    EXPECT_EQ(bench.globals().DripCount, 0);
    for (int row = 14; row <= 18; ++row) {
      EXPECT_GE(bench.state().Cell(5, row), 1);
      EXPECT_LE(bench.state().Cell(5, row), 7);
    }
  }
}

TEST(Magic, DripDoesNothingOverABlockOrOnTheFloorAndLandsAsABlock) {
  for (const MagicType& m : kMagicTypes) {
    SCOPED_TRACE("type " + std::to_string(m.type));
    Bench held(m.type);
    held.Run(Next(m.drip) + "row 18 ....1.....\nstart");
    held.Key("down", 16);
    const std::string before = held.Rows(1);
    held.Key("space");
    EXPECT_EQ(held.Rows(1), before);
    EXPECT_EQ(held.globals().DripCount, 0);

    Bench floor(m.type);
    floor.Run(Next(m.drip) + "start");
    floor.Key("down", 17);
    ASSERT_EQ(floor.state().PieceY, 18);
    floor.Key("space");
    EXPECT_EQ(floor.globals().DripCount, 0);
    floor.Key("down");
    EXPECT_EQ(floor.Rows(18, 18), "....9.....\n");
  }
}

TEST(Magic, GreaseEatsAChannelToTheFloor) {
  for (const MagicType& m : kMagicTypes)
    for (int pushes : {0, 4}) {  // from the middle, and against the right wall
      SCOPED_TRACE("type " + std::to_string(m.type));
      Bench bench(m.type);
      std::string rows;
      for (int row = 12; row <= kRows; ++row) rows += "row " + std::to_string(row) + " 1234567.12\n";
      bench.Run(Next(m.grease) + rows + "start");
      bench.Key("right", pushes);
      bench.Key("space");
      const std::string channel = std::string(pushes ? "1234567..." : "1234..7.12") + "\n";
      for (int row = 12; row <= kRows; ++row) EXPECT_EQ(bench.Rows(row, row), channel) << "row " << row;
    }
}

TEST(Magic, GreaseOnTheFloorWipesTheCellsAboveOnlyInTheClassicType) {
  for (const MagicType& m : kMagicTypes) {
    Bench bench(m.type);
    bench.Run(Next(m.grease) + "row 17 ......35..\nstart");
    bench.Key("down", 17);
    bench.Key("right", 2);  // under the overhang
    bench.Key("down");
    EXPECT_EQ(bench.Rows(17, 18), m.greaseClearsAbove ? Lines({"..........", ".........."})
                                                      : Lines({"......35..", ".........."}))
        << "type " << m.type;
  }
}

TEST(Magic, DestroyerClearsTheSquareAroundItWithinTheWell) {
  struct Case {
    int pushesRight;  // negative: left
    const char* stack;
    const char* after;  // rows 16 to 18 alike
  };
  const Case cases[] = {
      {-4, "..11111111", "...1111111"},  // column 1: columns 1 to 3
      {4, "11111111..", "1111111..."},   // column 9: columns 8 to 10
      {0, "1111..1111", "111....111"},
  };
  for (const MagicType& m : kMagicTypes)
    for (const Case& c : cases) {
      SCOPED_TRACE("type " + std::to_string(m.type) + " pushes " + std::to_string(c.pushesRight));
      Bench bench(m.type);
      bench.Run(Next(m.destroyer) + Stack(c.stack) + "start");
      bench.Key(c.pushesRight < 0 ? "left" : "right", std::abs(c.pushesRight));
      bench.Key("space");
      EXPECT_EQ(bench.Rows(16, 18), Lines({c.after, c.after, c.after}));
    }
}

TEST(Magic, DestroyerOnABlockClearsFourByFour) {
  for (const MagicType& m : kMagicTypes) {
    SCOPED_TRACE("type " + std::to_string(m.type));
    Bench middle(m.type);
    middle.Run(Next(m.destroyer) + "row 14 111....111\nrow 15 ..11..11..\nrow 18 111111111.\nstart\nkey space");
    EXPECT_EQ(middle.Rows(14, 18), Lines({"111....111", "..1....1..", "..........", "..........", "111....11."}));
    // At the left wall the square loses its outer column.
    Bench wall(m.type);
    wall.Run(Next(m.destroyer) + "row 15 ..11......\nrow 18 111111111.\nstart");
    wall.Key("left", 4);
    wall.Key("space");
    EXPECT_EQ(wall.Rows(15, 18), Lines({"...1......", "..........", "..........", "...111111."}));
  }
}

TEST(Magic, DestroyerAndBuilderMeetingABlockInTheSpawnRows) {
  for (const MagicType& m : kMagicTypes) {
    SCOPED_TRACE("type " + std::to_string(m.type));
    Bench destroyer(m.type);
    destroyer.Run(Next(m.destroyer) + "row 3 ...1111...\nstart\nkey down");
    // Only its lower half and the row under it go; the upper half stays.
    EXPECT_EQ(destroyer.Rows(1, 3), Lines({"....cd....", "..........", "...1..1..."}));

    Bench builder(m.type);
    builder.Run(Next(m.builder) + "row 3 ...1111...\nstart\nkey down");
    const GameRecord& s = builder.state();
    EXPECT_EQ(builder.Rows(1, 1), "....gh....\n");
    EXPECT_EQ(s.Cell(5, 2), s.Cell(6, 2));
    EXPECT_EQ(s.Cell(5, 3), s.Cell(6, 3));
    for (int col : {5, 6})
      for (int row : {2, 3}) EXPECT_TRUE(s.Cell(col, row) >= 1 && s.Cell(col, row) <= 7);
    EXPECT_EQ(s.Cell(4, 3), 1);
    EXPECT_EQ(s.Cell(4, 2), 0);
  }
}

TEST(Magic, BuilderFillsTheSquareAndCompletesRows) {
  for (const MagicType& m : kMagicTypes) {
    SCOPED_TRACE("type " + std::to_string(m.type));
    Bench bench(m.type);
    bench.Run(Next(m.builder) + Stack("1........1") + "start");
    bench.Key("down", 17);  // the last step lands it on the floor
    const GameRecord& s = bench.state();
    std::set<int> ring, own;
    for (int col = 4; col <= 7; ++col)
      for (int row = 16; row <= 18; ++row)
        ((col == 5 || col == 6) && row >= 17 ? own : ring).insert(s.Cell(col, row));
    ASSERT_EQ(ring.size(), 1u);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_TRUE(*ring.begin() >= 1 && *ring.begin() <= 7);
    EXPECT_TRUE(*own.begin() >= 1 && *own.begin() <= 7);
    EXPECT_EQ(s.Cell(3, 17), 0);
    EXPECT_EQ(s.Cell(8, 17), 0);

    // Filling the gap of three rows completes them: they go and score.
    Bench full(m.type);
    full.Run(Next(m.builder) + "row 15 1.........\n" + Stack("111....111") + "start\nkey space");
    EXPECT_EQ(full.state().Lines, 3);
    EXPECT_EQ(full.state().Score, 500 + 16);  // and the drop bonus from row 2
    EXPECT_EQ(full.Rows(17, 18), Lines({"..........", "1........."}));
  }
}

}  // namespace
}  // namespace ostak::testing
