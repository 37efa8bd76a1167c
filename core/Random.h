#pragma once
// The game's one random generator: a seed replays a game exactly.
#include <cstdint>
#include <random>

namespace ostak {

class Random {
 public:
  void Seed(uint64_t seed) { engine_.seed(seed); }
  // A uniform whole number lo..hi, the same on every platform for a seed.
  int Uniform(int lo, int hi) {
    const uint64_t span = static_cast<uint64_t>(hi - lo) + 1;
    const uint64_t limit = engine_.max() - (engine_.max() % span);
    uint64_t r;
    do {
      r = engine_();
    } while (r >= limit);
    return lo + static_cast<int>(r % span);
  }

 private:
  std::mt19937_64 engine_{0};
};

}  // namespace ostak
