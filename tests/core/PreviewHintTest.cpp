// The next-piece grid and the landing hint.
#include "tests/support/SimGame.h"

namespace ostak::testing {
namespace {

TEST(Preview, ClassicLayouts) {
  struct Case {
    int piece;
    std::vector<int> cells;
    int shiftX, shiftY;
  };
  const Case cases[] = {
      {1, {5, 6, 7, 8}, 184, 0},    {2, {1, 6, 7, 8}, 0, 184}, {3, {3, 6, 7, 8}, 0, 184},
      {4, {1, 2, 7, 8}, 0, 184},    {5, {2, 3, 6, 7}, 0, 184}, {6, {2, 6, 7, 8}, 0, 184},
      {7, {2, 3, 7, 8}, -184, 184},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("piece " + std::to_string(c.piece));
    SimGame sim;
    sim.Run("next 2 " + std::to_string(c.piece) + "\nstart\n");
    const Preview& p = sim.host().preview;
    std::vector<int> shown;
    for (int i = 0; i < 15; ++i)
      if (p.Pictures[i] != 0) {
        shown.push_back(i);
        EXPECT_EQ(p.Pictures[i], c.piece);
      }
    EXPECT_EQ(shown, c.cells);
    EXPECT_EQ(p.ShiftX, c.shiftX);
    EXPECT_EQ(p.ShiftY, c.shiftY);
  }
}

TEST(Preview, EqualPiecesDoNotRedrawTheGrid) {
  SimGame sim;
  sim.Run("next 2 3 3 4\nstart\n");
  const int shows = sim.host().previewShows;
  sim.Run("key space\nwait 0.3\n");  // next piece 3 again
  EXPECT_EQ(sim.host().previewShows, shows);
  sim.Run("key space\nwait 0.3\n");  // now 4
  EXPECT_EQ(sim.host().previewShows, shows + 1);
}

TEST(Preview, NewPicturesKeepTheGridsShift) {
  SimGame sim;
  sim.Run("next 2 7\nstart\n");
  sim.game().RefreshBlockPictures();
  EXPECT_EQ(sim.host().preview.ShiftX, -184);
  EXPECT_EQ(sim.host().preview.Pictures[2], 7);
}

// A game of one type ends; another type is chosen; then the pictures change.
// The old game's next piece, read through the new type's table, would be a
// piece that type never drew.
TEST(Preview, NewPicturesAfterATypeChangeShowNoPieceOfTheOldGame) {
  struct Case {
    int oldType, nextPiece, newType;
  };
  const Case cases[] = {{1, 1, 3}, {3, 2, 7}, {5, 12, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("types " + std::to_string(c.oldType) + " then " + std::to_string(c.newType));
    SimGame sim;
    sim.Run("type " + std::to_string(c.oldType) + "\nrow 1 ..111111..\nrow 2 ..111111..\nnext 1 " +
            std::to_string(c.nextPiece) + "\nstart\n");
    EXPECT_FALSE(sim.state().IsRunning());
    EXPECT_EQ(sim.state().NextPiece, c.nextPiece);
    sim.Run("type " + std::to_string(c.newType) + "\n");
    sim.game().RefreshBlockPictures();
    EXPECT_EQ(sim.host().preview.Pictures, (std::array<int, 15>{}));
    // Back on the old type, its piece shows again.
    sim.Run("type " + std::to_string(c.oldType) + "\n");
    sim.game().RefreshBlockPictures();
    EXPECT_NE(sim.host().preview.Pictures, (std::array<int, 15>{}));
  }
}

std::string HintColumns(SimGame& sim) {
  std::string out;
  for (int c = 0; c < 10; ++c)
    if (sim.host().hints[c]) out += std::to_string(c + 1) + " ";
  return out;
}

TEST(Hint, FollowsThePieceSidewaysAndThroughTurns) {
  SimGame sim;
  sim.Run("set HintOn true\nnext 1 2\nstart\n");
  EXPECT_EQ(HintColumns(sim), "4 5 6 7 ");
  sim.Run("key right\n");
  EXPECT_EQ(HintColumns(sim), "5 6 7 8 ");
  sim.Run("wait 0.5\nkey up\n");
  EXPECT_EQ(HintColumns(sim), "6 ");
  sim.Run("key space\n");                 // bars stay where they were at the drop command
  EXPECT_EQ(HintColumns(sim), "4 5 6 ");  // until the next spawn shows the J's
}

TEST(Hint, JInStateTwoDependsOnTheTurningDirection) {
  SimGame right, left;
  right.Run("set HintOn true\nnext 2\nstart\nwait 0.5\nkey up\n");
  left.Run("set HintOn true\nset RotateDirection left\nnext 2\nstart\nwait 0.5\nkey up\n");
  EXPECT_EQ(HintColumns(right), "5 6 ");
  EXPECT_EQ(HintColumns(left), "4 5 ");
}

TEST(Hint, CommandShowsAtOnceDuringAGameAndHidesAtOnce) {
  SimGame idle;
  idle.game().ToggleHint();
  EXPECT_TRUE(idle.game().Settings().Hint);
  EXPECT_EQ(HintColumns(idle), "");

  SimGame sim;
  sim.Run("next 7\nstart\n");
  EXPECT_EQ(HintColumns(sim), "");
  sim.game().ToggleHint();
  EXPECT_EQ(HintColumns(sim), "5 6 ");
  sim.game().ToggleHint();
  EXPECT_FALSE(sim.game().Settings().Hint);
  EXPECT_EQ(HintColumns(sim), "");
}

TEST(Hint, NoBarAfterGameOver) {
  SimGame sim;
  sim.Run("set HintOn true\nrow 2 ...1......\nnext 2\nstart\n");
  EXPECT_FALSE(sim.state().IsRunning());
  EXPECT_EQ(HintColumns(sim), "");
}

TEST(StartupProbe, OnlyRedrawsAndTicksOnce) {
  SimGame sim;
  const WellRows well = sim.Well();
  sim.game().StartupProbe();
  sim.ExpectWell(well);
  EXPECT_EQ(sim.Sounds(), "Down.wav");
  EXPECT_GE(sim.host().presents, 4);
}

}  // namespace
}  // namespace ostak::testing
