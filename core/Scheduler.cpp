#include "core/Scheduler.h"

#include <algorithm>
#include <utility>

namespace ostak {

Scheduler::Scheduler(const Clock& clock)
    : clock_(clock), now_(clock.NowUs()), lastClock_(clock.NowUs()) {}

int64_t Scheduler::FollowClock() {
  const int64_t clock = clock_.NowUs();
  if (standStill_) excluded_ += clock - lastClock_;
  lastClock_ = clock;
  return clock - excluded_;
}

void Scheduler::UpdateStandStill() {
  standStill_ = holds_ > 0 || (gamePaused_ && !replaying_ && !NextGameDueUs());
}

void Scheduler::Hold() {
  FollowClock();
  ++holds_;
  UpdateStandStill();
}

void Scheduler::Release() {
  FollowClock();
  if (holds_ > 0) --holds_;
  UpdateStandStill();
}

void Scheduler::SetGamePaused(bool paused) {
  FollowClock();
  gamePaused_ = paused;
  UpdateStandStill();
}

void Scheduler::SetReplaying(bool replaying) {
  FollowClock();
  replaying_ = replaying;
  UpdateStandStill();
}

void Scheduler::Suspend(std::coroutine_handle<> h, bool blocking, int64_t due) {
  Activity& top = stack_.back();
  top.resumePoint = h;
  top.kind = blocking ? Kind::Blocking : Kind::Yielding;
  top.due = due;
  top.poked = false;
}

void Scheduler::StartRoot(Task task) {
  AbandonAll();
  PushAndRun(std::move(task));
  Pump();
}

void Scheduler::AbandonAll() {
  // A frame cannot be destroyed while its code runs (the window may close in
  // the middle of a modal question asked by the game): end it once it suspends.
  if (resumeDepth_ > 0) {
    abandonPending_ = true;
    return;
  }
  ++generation_;
  // Destroy from the top: an upper activity may await nothing below, but keep the order natural.
  while (!stack_.empty()) stack_.pop_back();
}

void Scheduler::PushAndRun(Task task) {
  auto handle = task.RawHandle();
  stack_.push_back(Activity{std::move(task), handle, Kind::Running, kNever, false});
  Resume(stack_.size() - 1);
}

void Scheduler::Resume(size_t index) {
  Activity& a = stack_[index];
  a.kind = Kind::Running;
  const uint64_t generation = generation_;
  auto point = a.resumePoint;
  ++resumeDepth_;
  point.resume();
  --resumeDepth_;
  if (abandonPending_ && resumeDepth_ == 0) {
    abandonPending_ = false;
    AbandonAll();
  }
  if (generation != generation_) return;  // the activity was abandoned while it ran
  PopFinished();
}

void Scheduler::PopFinished() {
  bool popped = false;
  while (!stack_.empty() && stack_.back().root.Done()) {
    stack_.pop_back();
    popped = true;
  }
  // The one below was yielding to events: an event has been handled, so it looks again.
  if (popped && !stack_.empty()) stack_.back().poked = true;
}

void Scheduler::Deliver(Input input) {
  inputPostedAt_ = input.postedAtUs;
  if (input.command) {
    input.command();
    if (!stack_.empty()) stack_.back().poked = true;
  } else if (input.operation) {
    PushAndRun(input.operation());
  }
}

void Scheduler::Post(Input input) {
  // Everything due up to this moment runs first, as it does in a replay.
  if (!pumping_) Pump();
  input.postedAtUs = now_;
  const bool running = !stack_.empty() && stack_.back().kind == Kind::Running;
  if (pumping_ || Blocked() || running) {
    held_.push_back(std::move(input));
    return;
  }
  Deliver(std::move(input));
  Pump();
}

void Scheduler::Pump() {
  if (pumping_) return;
  pumping_ = true;
  const int64_t target = FollowClock();
  for (;;) {
    if (stack_.empty()) {
      // No game: held input is plain commands and refused keys; run it now.
      if (held_.empty()) break;
      Input input = std::move(held_.front());
      held_.pop_front();
      Deliver(std::move(input));
      continue;
    }
    Activity& top = stack_.back();
    if (top.kind == Kind::Blocking) {
      if (target < top.due) break;
      now_ = std::max(now_, top.due);
      Resume(stack_.size() - 1);
      continue;
    }
    if (top.kind != Kind::Yielding) break;
    if (!held_.empty()) {
      Input input = std::move(held_.front());
      held_.pop_front();
      Deliver(std::move(input));
      continue;
    }
    if (top.poked || target >= top.due) {
      // A poke looks again at once; a deadline wakes at its own time.
      if (!top.poked) now_ = std::max(now_, top.due);
      top.poked = false;
      Resume(stack_.size() - 1);
      continue;
    }
    break;
  }
  now_ = std::max(now_, target);
  pumping_ = false;
  UpdateStandStill();
}

std::optional<int64_t> Scheduler::NextDueUs() const {
  const auto due = NextGameDueUs();
  if (!due) return std::nullopt;
  return *due + excluded_;
}

std::optional<int64_t> Scheduler::NextGameDueUs() const {
  if (stack_.empty()) return held_.empty() ? std::nullopt : std::optional<int64_t>(NowUs());
  const Activity& top = stack_.back();
  if (top.kind == Kind::Yielding && (top.poked || !held_.empty())) return NowUs();
  if (top.due == kNever) return std::nullopt;
  return top.due;
}

}  // namespace ostak
