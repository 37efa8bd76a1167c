#pragma once
#include <chrono>
#include <cstdint>

namespace ostak {

// Whole microseconds on a monotonic time line.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t NowUs() const = 0;
};

class SteadyClock final : public Clock {
 public:
  int64_t NowUs() const override {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
  }
};

// Moves only when told: tests and the simulator step it to each due time.
class VirtualClock final : public Clock {
 public:
  int64_t NowUs() const override { return now_; }
  void Set(int64_t us) { now_ = us; }

 private:
  int64_t now_ = 0;
};

}  // namespace ostak
