// The game pad: each timer tick turns the pad's position and buttons into moves.
// The drop button acts once per press. A direction acts when the stick (or the
// D-pad) enters its edge zone and, held there, repeats as a held key does: after
// a delay, then at a steady rate; a held turn button repeats the same way.
#include <cmath>
#include <utility>

#include "core/Game.h"

namespace ostak {

namespace {
constexpr int kEdgeZone = 50;  // pixels from the window's edges
constexpr int kMovePauseMs = 50;
constexpr int kRotatePauseMs = 150;

int64_t Scaled(int64_t value, int64_t scale) {
  // A pad reporting a range smaller than the window gives a scale of 0.
  if (scale <= 0) scale = 1;
  return std::llround(static_cast<double>(value) / static_cast<double>(scale));
}
}  // namespace

namespace {
struct PadZones {
  bool left, right, down;
};
// The pad's position scaled to the client area, and the edge zones it lies in.
// The up direction does nothing.
PadZones ZonesOf(const Game::PadReading& r, const Game::PadScale& scale) {
  const int64_t x = Scaled(r.x, scale.xScale);
  const int64_t y = Scaled(r.y, scale.yScale);
  // Named: clang-format takes "x < a, x > b" in a brace list for a template.
  const bool left = x < kEdgeZone;
  return {left, x > scale.clientWidth - kEdgeZone, y > scale.clientHeight - kEdgeZone};
}

// True when a held control acts on this reading: when it goes down, then,
// held, after the first delay and again every `everyMs`.
template <typename Held>
bool Track(Held& d, bool inZone, int64_t nowUs, int everyMs) {
  if (!inZone) {
    d.held = false;
    return false;
  }
  if (!d.held) {
    d.held = true;
    d.repeatDueUs = nowUs + int64_t{Game::kPadRepeatDelayMs} * 1000;
    return true;
  }
  if (nowUs < d.repeatDueUs) return false;
  d.repeatDueUs = nowUs + int64_t{everyMs} * 1000;
  return true;
}
}  // namespace

void Game::GamePadTick(const PadReading& reading, const PadScale& scale) {
  scheduler_.Pump();  // the repeats count on the game clock as it stands now
  const int64_t now = scheduler_.NowUs();
  const PadZones zones = ZonesOf(reading, scale);
  // Every reading updates what is held, also while a pause holds the game, so
  // that a press made during the pause is not lost and a held one is not doubled.
  PadActions& due = pad_.pending;
  due.left |= Track(pad_.left, zones.left, now, kPadRepeatEveryMs);
  due.right |= Track(pad_.right, zones.right, now, kPadRepeatEveryMs);
  due.down |= Track(pad_.down, zones.down, now, kPadRepeatEveryMs);
  // The buttons are the player's choice. The turn button repeats like a held
  // key; the drop acts once per press.
  const bool drop = reading.Pressed(settings_.Bindings.PadButton(PadAction::Drop));
  const bool turn = reading.Pressed(settings_.Bindings.PadButton(PadAction::Turn));
  due.rotate |= Track(pad_.rotate, turn, now, kPadTurnEveryMs);
  due.drop |= drop && !pad_.dropHeld;
  pad_.dropHeld = drop;
  if (!due.Any() || scheduler_.Blocked() || scheduler_.HeldInputs() > 0) return;
  const PadActions actions = due;
  due = {};
  scheduler_.Post(Scheduler::Input::Operation(
      [this, actions, n = gameNumber_] { return PadOperation(actions, n, 1); }));
}

void Game::GamePadRest(const PadReading& reading, const PadScale& scale) {
  const int64_t due = scheduler_.NowUs() + int64_t{kPadRepeatDelayMs} * 1000;
  const PadZones zones = ZonesOf(reading, scale);
  const bool turn = reading.Pressed(settings_.Bindings.PadButton(PadAction::Turn));
  for (auto [d, held] : {std::pair{&pad_.left, zones.left}, std::pair{&pad_.right, zones.right},
                         std::pair{&pad_.down, zones.down}, std::pair{&pad_.rotate, turn}}) {
    d->held = held;
    d->repeatDueUs = due;
  }
  pad_.dropHeld = reading.Pressed(settings_.Bindings.PadButton(PadAction::Drop));
  pad_.pending = {};
}

Task Game::PadOperation(PadActions actions, int gameNumber, int mode) {
  if (InputRefused(mode) || gameNumber != gameNumber_) co_return;
  Record(RecordedStep::Kind::Pad,
         static_cast<uint8_t>((actions.left ? kPadLeft : 0) | (actions.right ? kPadRight : 0) |
                              (actions.down ? kPadDown : 0) | (actions.rotate ? kPadTurn : 0) |
                              (actions.drop ? kPadDrop : 0)));
  Engine& engine = CurrentEngine();
  // Each step re-checks the refusal rule: once a fall step has landed the
  // piece, a later step of the same tick must not move its landed cells.
  if (actions.left) {
    if (!g_.PieceSplit) engine.MoveLeft(*this);
    co_await BlockingPause(kMovePauseMs);
  } else if (actions.right) {
    if (!g_.PieceSplit) engine.MoveRight(*this);
    co_await BlockingPause(kMovePauseMs);
  }
  if (InputRefused(mode)) co_return;
  if (actions.down) {
    co_await engine.FallStep(*this);
    RecordDropStart();
    co_await BlockingPause(kMovePauseMs);
  }
  if (InputRefused(mode)) co_return;
  if (actions.rotate && engine.Rotates()) {
    engine.RotatePiece(*this);
    co_await BlockingPause(kRotatePauseMs);
  }
  if (InputRefused(mode)) co_return;
  if (actions.drop) {
    if (engine.DripPiece() != 0 && state_.Piece == engine.DripPiece()) {
      co_await TriggerMagicPiece();
      co_await BlockingPause(kMovePauseMs);
    } else {
      g_.DropMode = true;
      RecordDropStart();
    }
  }
}

}  // namespace ostak
