// The game pad: each timer tick turns the pad's position and buttons into moves.
#include <cmath>

#include "Game.h"

namespace ostak {

namespace {
constexpr int kEdgeZone = 50;      // pixels from the window's edges
constexpr int kMovePauseMs = 50;
constexpr int kRotatePauseMs = 150;

int64_t Scaled(int64_t value, int64_t scale) {
  // A pad reporting a range smaller than the window gives a scale of 0.
  if (scale <= 0) scale = 1;
  return std::llround(static_cast<double>(value) / static_cast<double>(scale));
}
}  // namespace

void Game::GamePadTick(const PadReading& reading, const PadScale& scale) {
  if (scheduler_.Blocked() || scheduler_.HeldInputs() > 0) return;
  scheduler_.Post(Scheduler::Input::Operation(
      [this, reading, scale] { return PadOperation(reading, scale); }));
}

Task Game::PadOperation(PadReading reading, PadScale scale) {
  if (InputRefused(1)) co_return;
  Engine& engine = CurrentEngine();
  const int w = scale.clientWidth, h = scale.clientHeight;
  int64_t x = Scaled(reading.x, scale.xScale);
  int64_t y = Scaled(reading.y, scale.yScale);
  // Each step re-checks the refusal rule: once a fall step has landed the
  // piece, a later step of the same tick must not move its landed cells.
  if (x < kEdgeZone) {
    if (!g.PieceSplit) engine.MoveLeft(*this);
    co_await BlockingPause(kMovePauseMs);
    x = std::lround(w / 2.0);
  }
  if (InputRefused(1)) co_return;
  if (x > w - kEdgeZone) {
    if (!g.PieceSplit) engine.MoveRight(*this);
    co_await BlockingPause(kMovePauseMs);
  }
  if (InputRefused(1)) co_return;
  if (y > h - kEdgeZone) {
    co_await engine.FallStep(*this);
    RecordDropStart();
    co_await BlockingPause(kMovePauseMs);
  }
  if (InputRefused(1)) co_return;
  if (reading.button2 && engine.Rotates()) {
    engine.RotatePiece(*this);
    co_await BlockingPause(kRotatePauseMs);
  }
  if (InputRefused(1)) co_return;
  if (reading.button1) {
    if (engine.DripPiece() != 0 && GameState.Piece == engine.DripPiece()) {
      co_await TriggerMagicPiece();
      co_await BlockingPause(kMovePauseMs);
    } else {
      g.DropMode = true;
      RecordDropStart();
    }
  }
}

}  // namespace ostak
