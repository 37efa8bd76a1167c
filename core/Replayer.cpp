/*
 * Replays a recording on a private game driven by a virtual clock. RunNext runs one thing at a
 * time, either game work that falls due or the next recorded step, and AdvanceTo and PlayToEnd
 * repeat it up to kMaxRuns times. ReachesItsResult and PlayThrough each play a throwaway headless
 * Replayer to the end.
 */
#include "core/Replayer.h"

#include <algorithm>

namespace ostak {

namespace {
// A bound on the things run for one call, so that no file can hang a replay:
// far more than a day of play needs.
constexpr long kMaxRuns = 50'000'000;
}  // namespace

Replayer::Replayer(const Recording& recording, Game::EngineFactory factory, Host* host)
    : recording_(recording), game_(host ? *host : quiet_, clock_, factory) {
  game_.ApplySettings(GameSettings{});
  game_.SetReplaying(true);
  game_.StartRecordedGame(recording_.Start);
}

int64_t Replayer::LengthUs() const {
  int64_t length = recording_.LengthUs;
  // A last step at 9000 after a recorded length of 8000 gives 9000.
  if (!recording_.Steps.empty()) length = std::max(length, recording_.Steps.back().AtUs);
  return length;
}

GameResult Replayer::Result() const {
  const GameRecord& s = game_.State();
  return {s.Score, s.Lines, s.Level, game_.Globals().PiecesDealt};
}

std::optional<int64_t> Replayer::NextEventUs() const {
  std::optional<int64_t> next = game_.NextDueUs();
  if (next_ < recording_.Steps.size()) {
    const int64_t step = recording_.Steps[next_].AtUs;
    next = next ? std::min(*next, step) : step;
  }
  return next;
}

bool Replayer::RunNext(int64_t limit) {
  if (Ended()) return false;
  const auto due = game_.NextDueUs();
  const bool stepLeft = next_ < recording_.Steps.size();
  // A step recorded before the clock's time is applied at the clock's time, so the clock never
  // goes back: with the clock at 500, a step at 400 runs at 500.
  const int64_t stepAt = stepLeft ? std::max(recording_.Steps[next_].AtUs, clock_.NowUs()) : kNever;
  // What falls due at the step's moment runs before the step, as it did live.
  if (due && *due <= limit && *due <= stepAt) {
    clock_.Set(std::max(clock_.NowUs(), *due));
    game_.Pump();
    return true;
  }
  if (stepLeft && stepAt <= limit) {
    clock_.Set(stepAt);
    game_.ApplyStep(recording_.Steps[next_++]);
    return true;
  }
  return false;
}

void Replayer::AdvanceTo(int64_t us) {
  for (long runs = 0; runs < kMaxRuns && RunNext(us); ++runs) {
  }
  // Moving the clock on and pumping lets the game clock reach us even when nothing fell due there.
  if (us > clock_.NowUs() && !Ended()) {
    clock_.Set(us);
    game_.Pump();
  }
}

void Replayer::PlayToEnd() {
  for (long runs = 0; runs < kMaxRuns && RunNext(kNever - 1); ++runs) {
  }
}

bool ReachesItsResult(const Recording& recording, Game::EngineFactory factory) {
  // An unfinished recording never passes.
  if (!recording.Finished) return false;
  Replayer replayer(recording, factory);
  replayer.PlayToEnd();
  return replayer.Ended() && replayer.Result() == recording.Result &&
         replayer.game().CurrentRecording().LengthUs == recording.LengthUs;
}

GameResult PlayThrough(const Recording& recording, Game::EngineFactory factory) {
  Replayer replayer(recording, factory);
  replayer.PlayToEnd();
  return replayer.Result();
}

}  // namespace ostak
