// Clearing full rows: scores, sounds, level-up, the collapse and its pacing.
#include <cmath>
#include <utility>

#include "tests/support/SimGame.h"

namespace ostak::testing {
namespace {

// The lowest `rows` rows full but for column 1, and an upright bar moved over
// column 1 at row 2: dropped, it rests on the floor (PieceY 16, bonus 14).
std::string BarIntoColumnOne(int rows) {
  std::string script = "next 1 7 7\n";
  for (int r = 0; r < rows; ++r) script += "row " + std::to_string(18 - r) + " .222222222\n";
  return script + "start\nwait 0.5\nkey up\nkey left\nkey left\nkey left\nkey left\n";
}

TEST(LineClear, ScoresSoundsAndLines) {
  struct Case {
    int rows;
    int level;
    int64_t points;
    const char* sound;
  };
  const Case cases[] = {{1, 0, 50, "One.wav"},    {2, 0, 150, "Two.wav"}, {3, 0, 500, "Three.wav"},
                        {4, 0, 1000, "Four.wav"}, {1, 9, 500, "One.wav"}, {4, 9, 10000, "Four.wav"},
                        {2, 4, 750, "Two.wav"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows at level " + std::to_string(c.level));
    SimGame sim;
    sim.Run("level " + std::to_string(c.level) + "\n" + BarIntoColumnOne(c.rows));
    EXPECT_EQ(sim.state().Turn, 2);
    EXPECT_EQ(sim.state().PieceX, 1);
    sim.Sounds();
    const int pressedAt = sim.state().PieceY;
    sim.Run("key space\nwait 2\n");
    EXPECT_EQ(sim.state().Lines, c.rows);
    // The drop bonus comes on top of the rows' points; the bar rests at row 16.
    EXPECT_EQ(sim.state().Score, c.points + 16 - pressedAt);
    EXPECT_NE(sim.Sounds().find(std::string("Stop.wav,") + c.sound), std::string::npos);
  }
}

// Four rows from eight lines to twelve cross ten once, from every start level:
// the level goes up by one to nine at most, the fall delay shortens by 0.0472 s
// up to level eight, and the rows score at the new level.
TEST(LineClear, CrossingTenLinesRaisesTheLevelOnce) {
  struct Case {
    int start, level;
    int64_t delayUs;
    bool levelSound;
  };
  const Case cases[] = {{0, 1, 452800, true}, {1, 2, 405600, true}, {2, 3, 358400, true},
                        {3, 4, 311200, true}, {4, 5, 264000, true}, {5, 6, 216800, true},
                        {6, 7, 169600, true}, {7, 8, 122400, true}, {8, 9, 122400, true},
                        {9, 9, 75200, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("start level " + std::to_string(c.start));
    SimGame sim;
    sim.Run("level " + std::to_string(c.start) + "\n" + BarIntoColumnOne(4) + "lines 8\n");
    sim.Sounds();
    const int pressedAt = sim.state().PieceY;
    // The level-up sound holds the game for a fixed time on the game clock.
    sim.Run("key space\nwait 2\n");
    EXPECT_EQ(sim.state().Lines, 12);
    EXPECT_EQ(sim.state().Level, c.level);
    EXPECT_EQ(std::llround(sim.globals().FallDelay * 1e6), c.delayUs);
    EXPECT_EQ(sim.Sounds().find("Level.wav") != std::string::npos, c.levelSound);
    EXPECT_EQ(sim.state().Score, 1000 * (c.level + 1) + 16 - pressedAt);  // and the drop bonus
  }
}

// Rows 18 and 16 full, row 17 partly filled: each removed row brings what is
// above it down one row, so the partial row ends one row lower, in row 18.
TEST(LineClear, SeparatedRowsCollapseOneRowPerRemovedRow) {
  SimGame sim;
  sim.Run(
      "row 1 .........5\n"
      "row 16 .333333333\n"
      "row 17 .4.4.4.4.4\n"
      "row 18 .222222222\n"
      "next 1 7\nstart\nwait 0.5\nkey up\nkey left\nkey left\nkey left\nkey left\n");
  ASSERT_EQ(sim.state().PieceX, 1);
  sim.Run("key space\nwait 1\n");
  EXPECT_EQ(sim.state().Lines, 2);
  // The block of row 1 came down two rows.
  sim.ExpectWell({
      "..........",
      "..........",
      "....77...5",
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
      "1.........",
      "14.4.4.4.4",
  });
}

TEST(LineClear, FiveRowsAtOnceScoreNothing) {
  SimGame sim;
  std::string script = "next 2 2\n";
  for (int row = 14; row <= 18; ++row) script += "row " + std::to_string(row) + " 3333333333\n";
  sim.Run(script + "start\n");
  sim.Sounds();
  sim.Run("key space\nwait 2\n");
  EXPECT_EQ(sim.state().Lines, 5);
  EXPECT_EQ(sim.state().Score, 13 - 2);  // only the drop bonus: rest row 13, pressed at 2
  EXPECT_EQ(sim.Sounds().find("One.wav"), std::string::npos);
  sim.ExpectWell({
      "..........",
      "..........",
      "..........",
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
      "...2......",
      "...222....",
  });
}

// A million is still a score; one point more starts again at zero.
TEST(LineClear, ScoreAboveAMillionStartsAgainAtZero) {
  for (const auto& [before, after] : {std::pair{999000, 1000000}, std::pair{999001, 0}}) {
    SCOPED_TRACE("score " + std::to_string(before) + " and four rows");
    SimGame sim;
    sim.Run(BarIntoColumnOne(4) + "score " + std::to_string(before) + "\n");
    // No drop bonus: the bar falls by the keys only.
    for (int i = 0; i < 22; ++i) sim.Run("key down\n");
    sim.Run("wait 1\n");
    EXPECT_EQ(sim.state().Lines, 4);
    EXPECT_EQ(sim.state().Score, after);
  }
}

TEST(LineClear, NoFullRowStillWaitsATenthOfASecond) {
  SimGame sim;
  sim.Run("next 7 7\nstart\n");
  for (int i = 0; i < 16; ++i) sim.Run("key down\n");
  ASSERT_EQ(sim.state().PieceY, 18);
  const int64_t before = sim.now();
  sim.Run("key down\n");  // lands: this step's clearing waits 0.1 s
  EXPECT_TRUE(sim.globals().NeedNewPiece);
  EXPECT_EQ(sim.game().NextDueUs(), before + 100000);
  sim.Run("wait 0.5\n");
  EXPECT_EQ(sim.state().PieceY, 2);  // the next piece came
}

TEST(LineClear, DisappearanceFlashesTheExplosionPicture) {
  SimGame sim;
  sim.Run("set DisLinesOn true\n" + BarIntoColumnOne(1) + "key space\n");
  // 0.2 s after the landing the cleared row shows the explosion picture.
  sim.Run("wait 0.25\n");
  // clang-format off
  const WellRows flash = {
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
      "1.........",
      "1.........",
      "kkkkkkkkkk",
  };
  // clang-format on
  sim.ExpectWell(flash);
  sim.Run("wait 0.2\n");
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
      "1.........",
      "1.........",
      "1.........",
      "..........",
  });
  sim.Run("wait 0.2\n");
  sim.ExpectWell(flash);
  sim.Run("wait 2\n");
  EXPECT_EQ(sim.state().Lines, 1);
}

}  // namespace
}  // namespace ostak::testing
