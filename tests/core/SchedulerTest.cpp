// The scheduler's two kinds of waits and the abandoning of a game.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Scheduler.h"

namespace ostak {
namespace {

// A virtual clock the test sets by hand, a scheduler on it, and a log of what ran in which order.
struct Fixture {
  VirtualClock clock;
  Scheduler scheduler{clock};
  std::vector<std::string> log;

  // Steps the clock to each due time up to the target and pumps there, then sets the target and
  // pumps once more; max keeps the clock from going back to a due time already past.
  void Advance(int64_t us) {
    const int64_t target = clock.NowUs() + us;
    while (auto due = scheduler.NextDueUs()) {
      if (*due > target) break;
      clock.Set(std::max(clock.NowUs(), *due));
      scheduler.Pump();
    }
    clock.Set(target);
    scheduler.Pump();
  }
  void PostLog(std::string text) {
    scheduler.Post(Scheduler::Input::Command([this, text] { log.push_back(text); }));
  }
};

Task Animation(Fixture& f) {
  f.log.push_back("flash");
  // A blocking wait: input posted meanwhile is held.
  co_await f.scheduler.Pause(200000);
  f.log.push_back("flash done");
  co_await f.scheduler.YieldUntil(kNever);
  f.log.push_back("woken");
}

TEST(Scheduler, InputDuringABlockingPauseWaitsForTheNextYield) {
  Fixture f;
  f.scheduler.StartRoot(Animation(f));
  EXPECT_TRUE(f.scheduler.Blocked());
  f.PostLog("key");
  EXPECT_EQ(f.log, (std::vector<std::string>{"flash"}));
  // One microsecond short of the pause's end: nothing more runs.
  f.Advance(199999);
  EXPECT_EQ(f.log.size(), 1u);
  f.Advance(1);
  // The pause ends, the animation goes on to its yield, then the key runs and
  // wakes the waiter, which looks again.
  EXPECT_EQ(f.log, (std::vector<std::string>{"flash", "flash done", "key", "woken"}));
}

Task Waiter(Fixture& f, int64_t deadline) {
  co_await f.scheduler.YieldUntil(deadline);
  f.log.push_back("deadline");
}

TEST(Scheduler, YieldingWaitRunsInputAtOnce) {
  Fixture f;
  f.scheduler.StartRoot(Waiter(f, 1000000));
  f.PostLog("key");
  EXPECT_EQ(f.log.front(), "key");
  // The key ran without the clock moving.
  EXPECT_EQ(f.clock.NowUs(), 0);
}

// Fifty frames each awaiting the next, with only the innermost suspended.
Task Nested(Fixture& f, int depth) {
  if (depth == 0) {
    co_await f.scheduler.YieldUntil(kNever);
    f.log.push_back("never");
    co_return;
  }
  co_await Nested(f, depth - 1);
}

TEST(Scheduler, AbandoningEndsEveryFrameWithoutRunningIt) {
  Fixture f;
  f.scheduler.StartRoot(Nested(f, 50));
  EXPECT_FALSE(f.scheduler.Idle());
  f.scheduler.AbandonAll();
  EXPECT_TRUE(f.scheduler.Idle());
  // Nothing resumes after abandoning, not even when time passes.
  f.Advance(1000000);
  EXPECT_TRUE(f.log.empty());
}

}  // namespace
}  // namespace ostak

namespace ostak {
namespace {

Task AsksAQuestion(Fixture& f, std::function<void()> question) {
  question();  // the window may close while a modal question is open
  f.log.push_back("after question");
  co_await f.scheduler.YieldUntil(kNever);
  f.log.push_back("never");
}

// The coroutine runs on to its first suspension before the abandon takes effect: it logs once,
// then the scheduler is idle.
TEST(Scheduler, AbandoningFromInsideARunningCoroutineWaitsForItsSuspension) {
  Fixture f;
  f.scheduler.StartRoot(AsksAQuestion(f, [&] { f.scheduler.AbandonAll(); }));
  EXPECT_EQ(f.log, (std::vector<std::string>{"after question"}));
  EXPECT_TRUE(f.scheduler.Idle());
}

}  // namespace
}  // namespace ostak
