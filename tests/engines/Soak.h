#pragma once
// Random games of every type with random input, played on the real core with
// the game's invariants checked after every step of the scheduler.
#include <cstdint>
#include <string>
#include <vector>

namespace ostak::testing {

struct SoakReport {
  long games = 0;       // games started
  long operations = 0;  // inputs given (keys, waits, commands)
  long checks = 0;      // states checked
  long pieces = 0;      // pieces spawned
  long magic = 0;       // of them magic
  long splits = 0;      // pieces that broke into parts
  long lines = 0;       // rows cleared
  std::vector<std::string> faults;
};

// Plays `games` games, the types in turn. The seed fixes every game and input.
SoakReport RunSoak(long games, uint64_t seed);

}  // namespace ostak::testing
