// The game pad's tick: edge zones, buttons, pauses and the refusal rule.
#include "SimFixture.h"

namespace ostak::testing {
namespace {

// A 400 x 470 client area and a pad whose range is 0..65535 on both axes.
const Game::PadScale kScale{164, 139, 400, 470};
Game::PadReading Centre() { return {32767, 32767, false, false}; }

struct PadSim : Sim {
  PadSim(const std::string& script) {
    game().g.GamePadMode = 1;
    Run(script);
  }
  void Tick(Game::PadReading r) {
    game().GamePadTick(r, kScale);
    game().Pump();
  }
};

TEST(GamePad, EdgeZonesMoveAndHoldTheGameFiftyMilliseconds) {
  PadSim sim("next 2 2\nstart\n");
  auto left = Centre();
  left.x = 0;
  sim.Tick(left);
  EXPECT_EQ(sim.state().PieceX, 4);
  EXPECT_TRUE(sim.game().scheduler().Blocked());
  sim.Tick(left);  // a tick during the pause is dropped
  sim.Run("wait 0.05\n");
  EXPECT_EQ(sim.state().PieceX, 4);
  auto right = Centre();
  right.x = 65535;
  sim.Tick(right);
  EXPECT_EQ(sim.state().PieceX, 5);
  sim.Run("wait 0.05\n");
  auto down = Centre();
  down.y = 65535;
  sim.Tick(down);
  EXPECT_EQ(sim.state().PieceY, 3);
  EXPECT_EQ(sim.game().g.DropStartRow, 3);
}

TEST(GamePad, ButtonsRotateDropAndDrip) {
  PadSim sim("next 2 2\nstart\n");
  auto rotate = Centre();
  rotate.button2 = true;
  sim.Tick(rotate);
  EXPECT_EQ(sim.state().Turn, 2);
  sim.Run("wait 0.149\n");
  EXPECT_TRUE(sim.game().scheduler().Blocked());
  sim.Run("wait 0.001\n");
  auto drop = Centre();
  drop.button1 = true;
  sim.Tick(drop);
  EXPECT_EQ(sim.state().Score, 17 - 2);  // the J in state 2 rests at row 17

  PadSim magic("type 8\nnext 9 1 1\nrow 18 ..........\nstart\n");
  magic.Tick(drop);
  EXPECT_NE(magic.state().Cell(5, 18), 0);  // dripped into the floor row
  EXPECT_EQ(magic.game().g.DripCount, 1);
  EXPECT_FALSE(magic.game().g.DropMode);
}

TEST(GamePad, RefusedInKeyboardModeAndWhilePaused) {
  Sim keyboard;
  keyboard.Run("next 2\nstart\n");
  keyboard.game().GamePadTick({0, 0, true, true}, kScale);
  keyboard.game().Pump();
  EXPECT_EQ(keyboard.state().PieceX, 5);

  PadSim paused("next 2\nstart\npause\n");
  paused.Tick({0, 0, true, true});
  EXPECT_EQ(paused.state().PieceX, 5);
  // And in game-pad mode the keyboard does nothing at all.
  paused.Run("start\nkey left\n");
  EXPECT_EQ(paused.state().PieceX, 5);
}

TEST(GamePad, ALandingEndsTheTick) {
  // A T pointing down; turning it on would add a cell above, which is free.
  PadSim sim("next 6 2\nstart\n");
  sim.game().g.GamePadMode = 0;
  sim.Run("key up\nkey up\n");
  sim.game().g.GamePadMode = 1;
  for (int i = 0; i < 15; ++i) sim.Run("wait 0.5\n");
  ASSERT_EQ(sim.state().PieceY, 17);
  ASSERT_EQ(sim.state().Turn, 3);
  sim.Run("wait 0.4\n");
  const Game::PadReading downAndRotate{32767, 65535, false, true};
  sim.Tick(downAndRotate);  // this fall step lands the T ...
  sim.Run("wait 1\n");
  EXPECT_EQ(sim.Row(17), "...666....");  // ... and the rotate step never touches it
  EXPECT_EQ(sim.Row(18), "....6.....");
}

}  // namespace
}  // namespace ostak::testing
