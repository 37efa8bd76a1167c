// The game pad's tick: edge zones, buttons, pauses and the refusal rule.
#include <algorithm>

#include "tests/support/SimGame.h"

namespace ostak::testing {
namespace {

// A 400 x 470 client area and a pad whose range is 0..65535 on both axes.
const Game::PadScale kScale{164, 139, 400, 470};
Game::PadReading Centre() { return {32767, 32767, false, false}; }

struct PadSim : SimGame {
  PadSim(const std::string& script) {
    game().SetGamePadMode(1);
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
  EXPECT_EQ(sim.globals().DropStartRow, 3);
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
  EXPECT_EQ(magic.globals().DripCount, 1);
  EXPECT_FALSE(magic.globals().DropMode);
}

TEST(GamePad, RefusedInKeyboardModeAndWhilePaused) {
  SimGame keyboard;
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
  sim.game().SetGamePadMode(0);
  sim.Run("key up\nkey up\n");
  sim.game().SetGamePadMode(1);
  for (int i = 0; i < 15; ++i) sim.Run("wait 0.5\n");
  ASSERT_EQ(sim.state().PieceY, 17);
  ASSERT_EQ(sim.state().Turn, 3);
  sim.Run("wait 0.4\n");
  const Game::PadReading downAndRotate{32767, 65535, false, true};
  sim.Tick(downAndRotate);  // this fall step lands the T ...
  sim.Run("wait 1\n");
  // ... and the rotate step never touches it; the next piece falls.
  sim.ExpectWell({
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
      "...666....",
      "....6.....",
  });
}

// Landings since the last call: each plays "Stop.wav".
int Landings(SimGame& sim) {
  const std::string s = sim.Sounds();
  int n = 0;
  for (size_t at = s.find("Stop.wav"); at != std::string::npos; at = s.find("Stop.wav", at + 1))
    ++n;
  return n;
}

// Plays the pad tick by tick: `reading` for `ms` milliseconds, one tick every `everyMs`.
void Play(PadSim& sim, Game::PadReading reading, int ms, int everyMs = 1) {
  const std::string step = "wait " + std::to_string(everyMs / 1000.0) + "\n";
  for (int t = 0; t < ms; t += everyMs) {
    sim.Tick(reading);
    sim.Run(step);
  }
}
// The same, then the pad at rest for half a second.
void Hold(PadSim& sim, Game::PadReading reading, int ms, int everyMs = 1) {
  Play(sim, reading, ms, everyMs);
  Play(sim, Centre(), 500, everyMs);
}

// The turns made while `reading` is held for `ms` milliseconds, and in the
// 300 ms after it is let go.
int TurnsWhileHeld(PadSim& sim, Game::PadReading reading, int ms) {
  int turns = 0;
  int last = sim.state().Turn;
  for (int t = 0; t < ms; ++t) {
    sim.Tick(reading);
    if (sim.state().Turn != last) ++turns;
    last = sim.state().Turn;
    sim.Run("wait 0.001\n");
  }
  Play(sim, Centre(), 300);
  if (sim.state().Turn != last) ++turns;
  return turns;
}

TEST(GamePad, OnePressOfTheDropButtonDropsOnePiece) {
  // Presses as players make them, read every millisecond or every few.
  for (const int everyMs : {1, 4}) {
    for (const int pressMs : {12, 30, 100, 150, 400}) {
      SCOPED_TRACE("press " + std::to_string(pressMs) + " ms, read every " +
                   std::to_string(everyMs));
      PadSim sim("set SoundsOn true\nnext 2 3 4 5 6 1 2 3 4 5\nstart\n");
      Landings(sim);
      auto drop = Centre();
      drop.button1 = true;
      Hold(sim, drop, pressMs, everyMs);
      EXPECT_EQ(Landings(sim), 1);
      EXPECT_EQ(sim.state().Piece, 3);    // the next piece falls
      Hold(sim, drop, pressMs, everyMs);  // and the next press drops the next one
      EXPECT_EQ(Landings(sim), 1);
      EXPECT_EQ(sim.state().Piece, 4);
    }
  }
}

TEST(GamePad, AHeldTurnButtonRepeatsAndAPressDuringThePauseIsKept) {
  // A turn at the press; held, another after the directions' first delay,
  // then one every 150 ms.
  struct Case {
    int holdMs;
    int turns;
  } cases[] = {{1, 1}, {150, 1}, {199, 1}, {201, 2}, {349, 2}, {351, 3}, {501, 4}, {651, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE("held " + std::to_string(c.holdMs) + " ms");
    PadSim sim("next 6 6\nstart\n");
    auto turn = Centre();
    turn.button2 = true;
    EXPECT_EQ(TurnsWhileHeld(sim, turn, c.holdMs), c.turns);
  }

  // A quick second press inside the 150 ms pause of the first turns once
  // more when the pause ends.
  PadSim sim("next 2 3\nstart\n");
  auto turn = Centre();
  turn.button2 = true;
  sim.Tick(turn);
  sim.Run("wait 0.02\n");
  sim.Tick(Centre());
  sim.Run("wait 0.02\n");
  sim.Tick(turn);
  sim.Run("wait 0.02\n");
  sim.Tick(Centre());
  EXPECT_EQ(sim.state().Turn, 2);
  sim.Run("wait 0.09\n");  // the pause is over
  sim.Tick(Centre());
  EXPECT_EQ(sim.state().Turn, 3);
}

TEST(GamePad, ThePlayersButtonsTurnHeldAndDropOncePerPress) {
  // Turn on button 5, drop on button 2: the chosen turn button repeats as
  // button 2 does by default, and button 1 no longer drops.
  PadSim sim("set SoundsOn true\nnext 6 6 6 6\nstart\n");
  Controls controls = Controls::Defaults();
  ASSERT_FALSE(controls.SetPadButton(PadAction::Turn, 5).has_value());
  ASSERT_FALSE(controls.SetPadButton(PadAction::Drop, 2).has_value());
  sim.game().SetBindings(controls);
  Landings(sim);
  auto turn = Centre();
  turn.moreButtons = 1U << (5 - 3);
  EXPECT_EQ(TurnsWhileHeld(sim, turn, 351), 3);

  auto oldDrop = Centre();
  oldDrop.button1 = true;
  Hold(sim, oldDrop, 400);
  EXPECT_EQ(Landings(sim), 0);
  auto drop = Centre();
  drop.button2 = true;
  Hold(sim, drop, 400);
  EXPECT_EQ(Landings(sim), 1);
}

TEST(GamePad, AHeldDirectionRepeatsAfterADelay) {
  // Entering the zone moves at once; held, it moves again after 200 ms, then
  // every 50 ms.
  struct Case {
    int holdMs;
    int moves;
  } cases[] = {{1, 1}, {120, 1}, {199, 1}, {201, 2}, {251, 3}, {301, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE("held " + std::to_string(c.holdMs) + " ms");
    PadSim sim("next 7 7\nstart\n");
    const int x = sim.state().PieceX;
    auto left = Centre();
    left.x = 0;
    Play(sim, left, c.holdMs);
    EXPECT_EQ(x - sim.state().PieceX, c.moves);
  }
  // Down repeats the same way: fall steps, counted from the first.
  PadSim sim("next 1 1\nstart\n");
  const int y = sim.state().PieceY;
  auto down = Centre();
  down.y = 65535;
  Play(sim, down, 301);
  EXPECT_GE(sim.state().PieceY - y, 4);
  EXPECT_EQ(sim.globals().DropStartRow, y + 1);
}

TEST(GamePad, EdgeZonesAreFiftyPixelsWide) {
  // Pixels straight from the pad (scale 1) on a 400 x 470 client area.
  const Game::PadScale unit{1, 1, 400, 470};
  struct Case {
    const char* what;
    int64_t x, y;
    int dx, dy;
  } cases[] = {
      {"left 49", 49, 235, -1, 0},   {"left 50", 50, 235, 0, 0},    {"left 51", 51, 235, 0, 0},
      {"right 349", 349, 235, 0, 0}, {"right 350", 350, 235, 0, 0}, {"right 351", 351, 235, 1, 0},
      {"down 419", 200, 419, 0, 0},  {"down 420", 200, 420, 0, 0},  {"down 421", 200, 421, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PadSim sim("next 1 1\nstart\n");
    const int x = sim.state().PieceX, y = sim.state().PieceY;
    sim.game().GamePadTick({c.x, c.y, false, false}, unit);
    sim.game().Pump();
    EXPECT_EQ(sim.state().PieceX - x, c.dx);
    EXPECT_EQ(sim.state().PieceY - y, c.dy);
  }
}

TEST(GamePad, WhatIsHeldWhenReadingResumesWaitsForANewPress) {
  PadSim sim("set SoundsOn true\nnext 2 3 4\nstart\n");
  Landings(sim);
  auto all = Centre();
  all.x = 0;
  all.button1 = all.button2 = true;
  sim.game().GamePadRest(all, kScale);
  Play(sim, all, 100);
  EXPECT_EQ(Landings(sim), 0);
  EXPECT_EQ(sim.state().Turn, 1);
  EXPECT_EQ(sim.state().PieceX, 5);
  // Held on, the direction repeats as if pressed when reading resumed.
  Play(sim, all, 150);
  EXPECT_LT(sim.state().PieceX, 5);
  EXPECT_EQ(Landings(sim), 0);
}

}  // namespace
}  // namespace ostak::testing
