#pragma once
// A player for tests and benchmarks of replays: it plays a live game on the
// real core and a virtual clock, placing each piece where it fills most rows
// (now and then anywhere), with pauses, holds, the pad, setting changes and
// late timers thrown in, all drawn from its seed.
#include <cstdlib>
#include <random>
#include <vector>

#include "core/GameTestAccess.h"
#include "tools/sim/ScriptRunner.h"

namespace ostak::testing {

struct Placement {
  int turn = 1;
  int x = 5;
};

// The placement of the falling piece that fills most rows, then lies lowest,
// judged on the well without the piece itself.
inline Placement BestPlacement(Game& game) {
  const GameRecord& s = game.State();
  GameRecord well = s;
  Engine& engine = game.CurrentEngine();
  const bool left = game.Settings().LeftTurning();
  if (const Shape* now = engine.ShapeOf(s.Piece, s.Turn, left))
    for (const Block& b : *now) well.Cell(s.PieceX + b.dx, s.PieceY + b.dy) = 0;
  Placement best;
  long bestScore = -1;
  const int turns = engine.Rotates() ? engine.StateCount(s.Piece) : 1;
  for (int turn = 1; turn <= turns; ++turn) {
    const Shape* shape = engine.ShapeOf(s.Piece, turn, left);
    if (!shape) continue;
    for (int x = 1; x <= kColumns; ++x) {
      auto fits = [&](int y) {
        for (const Block& b : *shape)
          if (!GameRecord::InWell(x + b.dx, y + b.dy) || well.Cell(x + b.dx, y + b.dy) != 0)
            return false;
        return true;
      };
      int y = s.PieceY;
      if (!fits(y)) continue;
      while (fits(y + 1)) ++y;
      GameRecord placed = well;
      long score = 0;
      for (const Block& b : *shape) {
        placed.Cell(x + b.dx, y + b.dy) = 1;
        score += y + b.dy;
      }
      for (int row = 1; row <= kRows; ++row) {
        bool full = true;
        for (int col = 1; col <= kColumns && full; ++col) full = placed.Cell(col, row) != 0;
        if (full) score += 1000;
      }
      if (score > bestScore) {
        bestScore = score;
        best = {turn, x};
      }
    }
  }
  return best;
}

struct Tally {
  int levelUps = 0, dripActions = 0, pauses = 0, holds = 0, padSteps = 0, settingSteps = 0,
      lateTimers = 0, games = 0;
};

class LivePlayer {
 public:
  // maxPieces: the player stops playing after so many pieces and lets the well fill.
  LivePlayer(int type, uint32_t seed, Tally& tally, int maxPieces = 250)
      : rng_(seed), tally_(tally), maxPieces_(maxPieces) {
    GameSettings& s = GameTestAccess::Settings(game());
    s.GameType = static_cast<int16_t>(type);
    s.StartLevel = static_cast<int16_t>(Pick(0, 2) == 0 ? 9 : Pick(0, 5));
    s.FillLines = Pick(0, 2) == 0;
    s.DisLines = Pick(0, 1) == 1;
    s.Sounds = Pick(0, 1) == 1;
    s.Turn = Pick(0, 1) ? Turning::Left : Turning::Right;
    GameTestAccess::ForceSeed(game(), rng_());
    runner_.clock().Set(Pick(0, 1'000'000));
  }

  Game& game() { return runner_.game(); }

  void Play() {
    game().ClickStart();
    int lastPiece = -1;
    std::vector<int> plan;  // virtual keys still to press for this piece
    for (long moves = 0; moves < 40L * maxPieces_ && game().State().IsRunning(); ++moves) {
      if (game().Globals().PiecesDealt > maxPieces_) break;  // let it top out
      if (game().Globals().PiecesDealt != lastPiece && !game().Globals().NeedNewPiece) {
        lastPiece = game().Globals().PiecesDealt;
        plan = PlanFor(Pick(0, 9) < 8 ? BestPlacement(game()) : Placement{1, Pick(1, 10)});
      }
      Disturb();
      Wait(Pick(0, 150'000));
      if (!plan.empty()) {
        Press(plan.front());
        plan.erase(plan.begin());
      }
    }
    for (int waits = 0; waits < 100'000 && game().State().IsRunning(); ++waits) Wait(200'000);
    ++tally_.games;
    if (game().State().Level > game().CurrentRecording().Start.StartLevel) ++tally_.levelUps;
  }

 private:
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  std::vector<int> PlanFor(Placement p) {
    std::vector<int> keys(static_cast<size_t>(p.turn - 1), vk::Up);
    const int dx = p.x - game().State().PieceX;
    keys.insert(keys.end(), static_cast<size_t>(std::abs(dx)), dx < 0 ? vk::Left : vk::Right);
    for (int i = Pick(0, 2); i > 0; --i) keys.push_back(vk::Down);
    keys.push_back(vk::Space);
    return keys;
  }

  // The game's own timer: on time, or late, with the pump catching up at once.
  void Wait(int64_t us) {
    if (Pick(0, 3) == 0) {
      ++tally_.lateTimers;
      runner_.clock().Set(runner_.clock().NowUs() + us);
      game().Pump();
    } else {
      runner_.Advance(us);
    }
  }

  void Press(int key) {
    const Engine& engine = game().CurrentEngine();
    if (key == vk::Space && engine.DripPiece() != 0 && game().State().Piece == engine.DripPiece())
      ++tally_.dripActions;
    if (game().Settings().GamePadMode == 0) {
      game().KeyDown(key);
      return;
    }
    ++tally_.padSteps;
    Game::PadReading r{100, 100};
    if (key == vk::Left) r.x = 10;
    if (key == vk::Right) r.x = 190;
    if (key == vk::Down) r.y = 190;
    if (key == vk::Up) r.button2 = true;
    if (key == vk::Space) r.button1 = true;
    const Game::PadScale scale{1, 1, 200, 200};
    game().GamePadTick(r, scale);
    Wait(Pick(10'000, 60'000));
    game().GamePadTick(Game::PadReading{100, 100}, scale);
  }

  // Now and then, what a player does besides playing.
  void Disturb() {
    switch (Pick(0, 60)) {
      case 0:
      case 1: {
        ++tally_.pauses;
        if (Pick(0, 1))
          game().ClickPause();
        else
          game().FocusLost();
        Wait(Pick(0, 3'000'000));
        game().KeyDown(vk::Left);  // refused while paused
        Wait(Pick(0, 500'000));
        game().ClickStart();
        break;
      }
      case 2: {
        ++tally_.pauses;
        game().WindowStateChanged(true);
        Wait(Pick(0, 2'000'000));
        game().WindowStateChanged(false);
        break;
      }
      case 3:
      case 4: {
        ++tally_.holds;
        game().scheduler().Hold();
        runner_.clock().Set(runner_.clock().NowUs() + Pick(0, 5'000'000));
        game().scheduler().Release();
        break;
      }
      case 5: game().SetGamePadMode(1 - game().Settings().GamePadMode); break;
      case 6:
        ++tally_.settingSteps;
        game().SetDisLines(!game().Settings().DisLines);
        break;
      case 7:
        ++tally_.settingSteps;
        game().SetTurning(game().Settings().LeftTurning() ? Turning::Right : Turning::Left);
        break;
      case 8:
        ++tally_.settingSteps;
        game().SetSounds(!game().Settings().Sounds);
        break;
      case 9: game().KeyDown(Pick(0, 1) ? vk::Space : vk::Down); break;
      default: break;
    }
  }

  ScriptRunner runner_;
  std::mt19937 rng_;
  Tally& tally_;
  int maxPieces_;
};

}  // namespace ostak::testing
