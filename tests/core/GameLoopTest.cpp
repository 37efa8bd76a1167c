// The loop's pacing, the drop bonus, pause, minimise, New Game and game types.
#include <algorithm>

#include "tests/support/SimGame.h"

namespace ostak::testing {
namespace {

// At level 0 the delay is 500000 µs and at level 9 it is 75200 µs; FallDelay rounded to whole
// microseconds must match NextDueUs, and the piece must not fall until that exact microsecond.
TEST(GameLoop, FirstFallStepComesAfterTheLevelsDelay) {
  struct Case {
    int level;
    int64_t delayUs;
  };
  for (const Case c : {Case{0, 500000}, Case{9, 75200}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    SimGame sim;
    sim.Run("level " + std::to_string(c.level) + "\nnext 2\nstart\n");
    EXPECT_EQ(std::llround(sim.globals().FallDelay * 1e6), c.delayUs);
    EXPECT_EQ(sim.game().NextDueUs(), c.delayUs);
    sim.game().scheduler();
    // std::to_string on a double prints six decimals, so for level 0 this waits "0.499999" s, one
    // microsecond short, leaving PieceY at its spawn row 2.
    sim.Run("wait " + std::to_string((c.delayUs - 1) / 1e6) + "\n");
    EXPECT_EQ(sim.state().PieceY, 2);
    sim.Run("wait 0.000001\n");
    EXPECT_EQ(sim.state().PieceY, 3);
  }
}

// Pump only runs what is already due; with the simulated clock never advanced, a thousand pumps
// must leave the well unchanged and the time still at zero.
TEST(GameLoop, NothingMovesWithoutTheClock) {
  SimGame sim;
  sim.Run("next 2\nstart\n");
  const WellRows well = sim.Well();
  for (int i = 0; i < 1000; ++i) sim.game().Pump();
  sim.ExpectWell(well);
  EXPECT_EQ(sim.now(), 0);
}

TEST(GameLoop, DropBonusCountsRowsFromTheDropCommand) {
  SimGame sim;
  // A J comes to rest with PieceY 18; Space pressed at row 4.
  sim.Run("next 2 2\nstart\nwait 1\n");
  ASSERT_EQ(sim.state().PieceY, 4);
  sim.Run("key space\n");
  EXPECT_EQ(sim.state().Score, 18 - 4);
  EXPECT_EQ(sim.host().labels[Label::Score], 14);
  // After the drop lands, DropMode is off and DropStartRow is back to 0.
  EXPECT_FALSE(sim.globals().DropMode);
  EXPECT_EQ(sim.globals().DropStartRow, 0);
}

// Three Down presses take the piece from row 2 to 5, but DropStartRow keeps 3, the row after the
// first press, so Space scores 18 - 3 = 15 rather than 18 - 5.
TEST(GameLoop, BonusCountsFromTheFirstDownKey) {
  SimGame sim;
  sim.Run("next 2 2\nstart\nkey down\nkey down\nkey down\n");
  ASSERT_EQ(sim.state().PieceY, 5);
  EXPECT_EQ(sim.globals().DropStartRow, 3);
  sim.Run("key space\n");
  EXPECT_EQ(sim.state().Score, 18 - 3);
}

TEST(GameLoop, DropIsSilentAndImmediate) {
  SimGame sim;
  sim.Run("next 2 2\nstart\n");
  // Sounds returns what has played since the last call, so this call empties it and the check
  // below sees only the drop's sound.
  sim.Sounds();
  sim.Run("key space\n");
  EXPECT_EQ(sim.Sounds(), "Stop.wav");
  EXPECT_EQ(sim.now(), 0);  // no wait at all: the next piece is already there
  EXPECT_EQ(sim.state().Piece, 2);
  EXPECT_EQ(sim.state().PieceY, 2);
}

// Paused at 0.2 s, the 5 s wait makes no fall step; on resuming, the overdue step runs at once,
// taking PieceY from 2 to 3 with no further wait.
TEST(GameLoop, LongPauseGivesAnImmediateFallStep) {
  SimGame sim;
  sim.Run("next 2\nstart\nwait 0.2\npause\n");
  EXPECT_TRUE(sim.globals().Paused);
  EXPECT_EQ(sim.Events(), "Started Paused");
  sim.Run("wait 5\nkey left\nkey down\n");
  EXPECT_EQ(sim.state().PieceY, 2);  // paused: no steps, keys refused
  EXPECT_EQ(sim.state().PieceX, 5);
  sim.Run("start\n");
  EXPECT_EQ(sim.state().PieceY, 3);
  EXPECT_EQ(sim.Events(), "Resumed");
}

// Only start resumes a paused game; a second P is refused and makes no event.
TEST(GameLoop, PKeyPausesButDoesNotResume) {
  SimGame sim;
  sim.Run("start\nkey p\n");
  EXPECT_TRUE(sim.globals().Paused);
  EXPECT_EQ(sim.Events(), "Started Paused");
  sim.Run("key p\n");  // refused while paused: P does not resume
  EXPECT_TRUE(sim.globals().Paused);
  EXPECT_EQ(sim.Events(), "");
}

TEST(GameLoop, MinimisePausesAndRestoreResumes) {
  SimGame sim;
  sim.Run("start\nminimise\n");
  EXPECT_TRUE(sim.globals().Paused);
  EXPECT_EQ(sim.Events(), "Started Paused");
  sim.Run("restore\n");
  EXPECT_FALSE(sim.globals().Paused);
  EXPECT_EQ(sim.Events(), "Resumed");

  // Restore resumes only a pause that minimise made; a game the player had already paused stays
  // paused, with no further events.
  SimGame already;
  already.Run("start\npause\nminimise\nrestore\n");
  EXPECT_TRUE(already.globals().Paused);
  EXPECT_EQ(already.Events(), "Started Paused");
}

// FocusLost pauses a running game but does not resume one, so calling it again while paused
// changes nothing.
TEST(GameLoop, FocusLostPausesUntilThePlayerResumes) {
  SimGame sim;
  sim.Run("start\nwait 0.2\n");
  sim.game().FocusLost();
  sim.Run("wait 1\n");
  EXPECT_TRUE(sim.globals().Paused);
  EXPECT_EQ(sim.Events(), "Started Paused");
  sim.game().FocusLost();  // again, while paused: no toggle back
  sim.Run("wait 1\n");
  EXPECT_TRUE(sim.globals().Paused);
  EXPECT_EQ(sim.Events(), "");
  sim.Run("start\nwait 0.1\n");
  EXPECT_FALSE(sim.globals().Paused);
  EXPECT_EQ(sim.Events(), "Resumed");

  // Minimised, the focus goes too: the minimise pauses, and restoring resumes.
  SimGame minimised;
  minimised.Run("start\nminimise\n");
  minimised.game().FocusLost();
  minimised.Run("wait 1\nrestore\n");
  EXPECT_FALSE(minimised.globals().Paused);

  // No game: nothing to pause.
  SimGame idle;
  idle.game().FocusLost();
  idle.Run("wait 1\n");
  EXPECT_EQ(idle.Events(), "");
  EXPECT_FALSE(idle.globals().Paused);
}

// The first J drops from row 2 to 18, scoring 16; cancelling New Game keeps that score and the
// pause, while confirming clears the well, the score and the pause.
TEST(GameLoop, NewGameWhilePausedAsksAndStartsFresh) {
  SimGame sim;
  sim.Run("next 2 2 1 3\nstart\nkey space\npause\nnewgame cancel\n");
  EXPECT_EQ(sim.host().questions, 1);
  EXPECT_TRUE(sim.globals().Paused);
  EXPECT_EQ(sim.state().Score, 16);
  sim.Run("newgame\n");
  EXPECT_EQ(sim.host().questions, 2);
  EXPECT_FALSE(sim.globals().Paused);
  EXPECT_EQ(sim.Events(), "Started Paused Started");
  EXPECT_EQ(sim.state().Score, 0);
  EXPECT_EQ(sim.state().Piece, 3);
  sim.ExpectWell({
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
  });
  EXPECT_EQ(sim.host().highScoreChecks, 0);  // an abandoned game is not checked
}

// With answerOk false the type question is refused, so type 1 and the running game stay, with no
// events.
TEST(GameLoop, GameTypeCancelLeavesEverything) {
  SimGame sim;
  sim.Run("type 1\nstart\nwait 0.5\n");
  EXPECT_EQ(sim.Events(), "TypeChanged Started");
  sim.host().answerOk = false;
  sim.game().SelectGameType(8);
  sim.Run("wait 0\n");
  EXPECT_EQ(sim.game().Settings().GameType, 1);
  EXPECT_EQ(sim.Events(), "");
  EXPECT_TRUE(sim.state().IsRunning());
  sim.Run("type 8\n");
  EXPECT_EQ(sim.game().Settings().GameType, 8);
  EXPECT_EQ(sim.Events(), "TypeChanged Started");
  EXPECT_TRUE(sim.state().IsRunning());
  // A fresh game's piece spawns at row 1 if it is piece 1, else at row 2.
  EXPECT_EQ(sim.state().PieceY, sim.state().Piece == 1 ? 1 : 2);  // a fresh game
}

// Row 18 has one gap for the upright bar; the Left presses during the line animation and in the
// waits before the next piece comes must be dropped, so piece 7 spawns unmoved at x 5.
TEST(GameLoop, KeysBetweenLandingAndSpawnAreIgnored) {
  SimGame sim;
  sim.Run("set DisLinesOn true\nrow 18 1111.11111\nnext 1 7\nstart\nwait 0.5\nkey up\n");
  ASSERT_EQ(sim.state().Turn, 2);
  for (int i = 0; i < 16; ++i) sim.Run("key down\n");
  // The bar landed and filled row 18: the animation blocks, then two 0.1 s waits.
  sim.Run("key left\nwait 0.3\nkey left\nwait 1.5\n");
  EXPECT_EQ(sim.state().Piece, 7);
  EXPECT_EQ(sim.state().PieceX, 5);
}

TEST(GameLoop, RandomFillOnlyTouchesTheLowerNineRows) {
  long filled = 0;
  for (int seed = 1; seed <= 100; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    SimGame sim;
    sim.Run("set FillLinesAtStart true\nseed " + std::to_string(seed) + "\nnext 2\nstart\n");
    const WellRows well = sim.Well();
    // Well rows are zero-based, so row r is well[r - 1]; rows 1 and 2 are left out because the
    // spawned piece lies there.
    for (int row = 3; row <= 9; ++row) EXPECT_EQ(well[row - 1], "..........") << "row " << row;
    for (int row = 10; row <= kRows; ++row)
      filled += std::count_if(well[row - 1].begin(), well[row - 1].end(),
                              [](char c) { return c != '.'; });
  }
  // One cell in 30 of the 90 at level 0: about 3 a game.
  EXPECT_GT(filled, 150);
  // A hundred games at about 3 cells each give about 300, so these bounds leave room for random
  // spread.
  EXPECT_LT(filled, 450);
}

}  // namespace
}  // namespace ostak::testing
