#pragma once
// Runs the game's coroutines from the event loop. Work is a stack of
// activities: the game loop at the bottom, and above it every operation that
// input started while the one below was yielding to events (a Down key whose
// fall step lands and clears rows runs to its end before the loop goes on).
// Only the top activity ever resumes.
//
// Two kinds of waits:
//  - a yielding wait: input is handled at once (as a new activity), and the
//    waiter re-checks its condition after every handled event or at its deadline;
//  - a blocking pause: input is held back and delivered at the next yield.
//
// Time is the game clock: the clock's time less the time the game stood still
// (held by a window of ours, or paused with nothing due on time). Whatever
// falls due runs at its own due time, however late the pump, and an input is
// delivered only after everything due up to its moment has run; so the live
// game and a replay on a virtual clock take the same path.
#include <coroutine>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "core/Clock.h"
#include "core/Task.h"

namespace ostak {

inline constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

class Scheduler {
 public:
  // An input: either a plain command run at once, or an operation that may wait.
  struct Input {
    std::function<void()> command;
    std::function<Task()> operation;
    int64_t postedAtUs = 0;  // the game clock when it was posted
    static Input Command(std::function<void()> f) { return {std::move(f), {}}; }
    static Input Operation(std::function<Task()> f) { return {{}, std::move(f)}; }
  };

  explicit Scheduler(const Clock& clock);
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // The game clock, as of the last pump, post or hold.
  int64_t NowUs() const { return now_; }
  // The clock the game clock follows, and how far it has run ahead of it.
  int64_t ClockNowUs() const { return clock_.NowUs(); }
  int64_t StoodStillUs() const { return excluded_; }
  // The game clock when the input being delivered was posted.
  int64_t InputPostedAtUs() const { return inputPostedAt_; }

  // Held by a window of ours: the game clock stands still. Counted.
  void Hold();
  void Release();
  // A paused game with nothing due on time stands still too, unless it is a
  // replay, which leaves out no time of its own.
  void SetGamePaused(bool paused);
  void SetReplaying(bool replaying);

  // Starts a task as the bottom activity (a new game's loop) and runs it to its first wait.
  void StartRoot(Task task);
  // Ends every activity: their frames are destroyed without running further.
  void AbandonAll();
  bool Idle() const { return stack_.empty(); }

  // Delivers an input now, or holds it back during a blocking pause.
  void Post(Input input);
  // Runs everything that is due at the clock's current time.
  void Pump();
  // When something next falls due on the clock (not the game clock), or
  // nullopt when nothing waits on time.
  std::optional<int64_t> NextDueUs() const;
  bool Blocked() const { return !stack_.empty() && stack_.back().kind == Kind::Blocking; }
  size_t HeldInputs() const { return held_.size(); }

  // Awaitables.
  struct Wait {
    Scheduler& scheduler;
    bool blocking;
    int64_t due;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) noexcept { scheduler.Suspend(h, blocking, due); }
    void await_resume() const noexcept {}
  };
  // Blocks the game (input held back) for the given time.
  Wait Pause(int64_t us) { return Wait{*this, true, NowUs() + us}; }
  // Lets pending input run; resumes at the deadline or after the next handled event.
  Wait YieldUntil(int64_t deadlineUs) { return Wait{*this, false, deadlineUs}; }
  Wait YieldToEvents() { return Wait{*this, false, NowUs()}; }

 private:
  enum class Kind { Running, Blocking, Yielding };
  struct Activity {
    Task root;
    std::coroutine_handle<> resumePoint;
    Kind kind = Kind::Running;
    int64_t due = kNever;
    bool poked = false;
  };

  void Suspend(std::coroutine_handle<> h, bool blocking, int64_t due);
  void PushAndRun(Task task);
  void Resume(size_t index);
  void PopFinished();
  void Deliver(Input input);
  std::optional<int64_t> NextGameDueUs() const;
  // Follows the clock, leaving out the time stood still since the last look;
  // returns the game clock the clock's time stands for.
  int64_t FollowClock();
  void UpdateStandStill();

  const Clock& clock_;
  int64_t now_ = 0;
  int64_t lastClock_ = 0;
  int64_t excluded_ = 0;
  int64_t inputPostedAt_ = 0;
  int holds_ = 0;
  bool gamePaused_ = false;
  bool replaying_ = false;
  bool standStill_ = false;
  std::vector<Activity> stack_;
  std::deque<Input> held_;
  bool pumping_ = false;
  int resumeDepth_ = 0;          // > 0 while a coroutine of ours is executing
  bool abandonPending_ = false;  // AbandonAll asked from inside a running coroutine
  uint64_t generation_ = 0;      // bumped by AbandonAll, so a running pump notices
};

}  // namespace ostak
