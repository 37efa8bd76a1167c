// The chances of each piece as NextPiece, measured with a fixed seed.
#include <cmath>
#include <map>
#include <vector>

#include "tests/support/SimGame.h"

namespace ostak::testing {
namespace {

struct DrawCase {
  int type;
  int ordinary;    // ids 1..ordinary
  double each;     // chance of each ordinary piece
  int firstMagic;  // 0: none
  double magic;    // chance of each magic piece
};

TEST(Draws, EachPieceComesWithItsChance) {
  const DrawCase cases[] = {
      {1, 7, 1.0 / 7, 0, 0},           {2, 7, 1.0 / 7, 0, 0},
      {3, 7, 1.0 / 7, 0, 0},           {4, 7, 1.0 / 7, 0, 0},
      {5, 19, 1.0 / 19, 0, 0},         {6, 19, 1.0 / 19, 0, 0},
      {7, 7, 1.0 / 7, 0, 0},           {8, 7, 6.0 / 49, 8, 1.0 / 35},
      {9, 19, 1.0 / 24, 20, 1.0 / 24}, {10, 7, 5.0 / 42, 8, 1.0 / 30},
  };
  constexpr int kDraws = 300000;
  for (const DrawCase& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    SimGame bench(c.type);
    bench.game().random().Seed(20240611);
    std::map<int, int> counts;
    for (int i = 0; i < kDraws; ++i) ++counts[bench.engine().DrawNextPiece(bench.game())];
    const int last = c.firstMagic ? c.firstMagic + 4 : c.ordinary;
    EXPECT_EQ(counts.begin()->first, 1);
    EXPECT_EQ(counts.rbegin()->first, last);
    for (auto [piece, count] : counts) {
      const bool magic = c.firstMagic && piece >= c.firstMagic;
      if (!magic) {
        EXPECT_LE(piece, c.ordinary);
      }
      const double p = magic ? c.magic : c.each;
      // Five standard deviations of the count.
      EXPECT_NEAR(count, p * kDraws, 5 * std::sqrt(kDraws * p * (1 - p))) << "piece " << piece;
    }
  }
}

TEST(Draws, FirstPieceOfAGameIsNeverMagic) {
  for (int type : {8, 9, 10}) {
    SCOPED_TRACE("type " + std::to_string(type));
    const int ordinary = type == 9 ? 19 : 7;
    std::map<int, int> firsts;
    for (int seed = 1; seed <= 400; ++seed) {
      SimGame bench(type);
      bench.Run("seed " + std::to_string(seed) + "\nstart");
      ++firsts[bench.state().Piece];
    }
    EXPECT_EQ(firsts.begin()->first, 1);
    EXPECT_EQ(firsts.rbegin()->first, ordinary);
    EXPECT_EQ(static_cast<int>(firsts.size()), ordinary);
  }
}

TEST(Draws, SplitRollIsOneToTenForEveryPieceOfTheAdvancedTypes) {
  for (int type : {2, 4, 6}) {
    SCOPED_TRACE("type " + std::to_string(type));
    SimGame bench(type);
    bench.Run("seed 99\nstart");
    std::map<int, int> rolls;
    for (int piece = 0; piece < 400 && bench.state().IsRunning(); ++piece) {
      ++rolls[bench.globals().SplitRoll];
      bench.Key("space");
      // Clear the well below the new piece now and then, so the game goes on.
      if (piece % 3 == 2)
        for (int row = 4; row <= kRows; ++row)
          bench.Run("row " + std::to_string(row) + " ..........");
    }
    EXPECT_EQ(rolls.begin()->first, 1);
    EXPECT_EQ(rolls.rbegin()->first, 10);
    EXPECT_EQ(rolls.size(), 10u);
  }
  // The other types never draw one.
  SimGame classic(1);
  classic.Run("seed 99\nstart\nkey space\nkey space");
  EXPECT_EQ(classic.globals().SplitRoll, 0);
}

}  // namespace
}  // namespace ostak::testing
