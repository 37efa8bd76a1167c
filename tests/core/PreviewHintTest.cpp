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

// A game of one type ends; another type is chosen. The window shows the new
// type's empty start, also after the pictures change; the next game shows its
// own first piece even where it draws the number the old game showed last.
TEST(Preview, ATypeChosenAfterAGameShowsItsEmptyStart) {
  struct Case {
    int oldType, nextPiece, newType;
  };
  const Case cases[] = {{1, 1, 3}, {3, 2, 7}, {5, 12, 1}, {7, 4, 7}};
  const WellRows empty(18, "..........");
  for (const Case& c : cases) {
    SCOPED_TRACE("types " + std::to_string(c.oldType) + " then " + std::to_string(c.newType));
    SimGame sim;
    sim.Run("type " + std::to_string(c.oldType) +
            "\nlevel 3\nrow 1 ..111111..\nrow 2 ..111111..\nnext 1 " + std::to_string(c.nextPiece) +
            "\nstart\n");
    EXPECT_FALSE(sim.state().IsRunning());
    EXPECT_NE(sim.host().preview.Pictures, (std::array<int, 15>{}));
    EXPECT_EQ(sim.Events(), "TypeChanged Started Ended OverShown");
    sim.host().labels[Label::Lines] = 12;  // as the ended game left them
    sim.host().labels[Label::Level] = 5;
    sim.Run("type " + std::to_string(c.newType) + "\n");
    sim.ExpectWell(empty);
    EXPECT_EQ(sim.host().labels[Label::Lines], 0);
    EXPECT_EQ(sim.host().labels[Label::Level], 3);
    EXPECT_EQ(sim.host().preview.Pictures, (std::array<int, 15>{}));
    EXPECT_EQ(sim.Events(), "TypeChanged");  // no new game: the type's empty start
    sim.game().RefreshBlockPictures();
    sim.ExpectWell(empty);
    EXPECT_EQ(sim.host().preview.Pictures, (std::array<int, 15>{}));

    // The new game draws the old game's last next piece first and second.
    const int first = c.nextPiece <= 7 ? c.nextPiece : 1;
    sim.Run("next " + std::to_string(first) + " " + std::to_string(first) + "\nstart\n");
    const PreviewLayout* layout = sim.engine().PreviewOf(first);
    ASSERT_NE(layout, nullptr);
    std::array<int, 15> expected{};
    for (auto [cell, picture] : layout->cells) expected[cell] = picture;
    EXPECT_EQ(sim.host().preview.Pictures, expected);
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
