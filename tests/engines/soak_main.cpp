// ostakpro-soak: random games of every type with the invariants checked.
#include <charconv>
#include <cstring>
#include <iostream>
#include <string>

#include "tests/engines/Soak.h"

int main(int argc, char** argv) {
  long games = 1000;
  unsigned long long seed = 1;
  // Options come in name-value pairs, and the loop stops before a trailing name with no value; the
  // odd-argc check below refuses that case. Any other name leaves ok false and ends the run with
  // the usage text.
  for (int i = 1; i + 1 < argc; i += 2) {
    const char* value = argv[i + 1];
    const char* end = value + std::strlen(value);
    bool ok = false;
    if (std::string(argv[i]) == "--games")
      ok = std::from_chars(value, end, games).ptr == end && games > 0;
    if (std::string(argv[i]) == "--seed") ok = std::from_chars(value, end, seed).ptr == end;
    if (!ok) {
      std::cerr << "usage: ostakpro-soak [--games N] [--seed S]\n";
      return 2;
    }
  }
  // argc counts the program name, so whole pairs make it odd: "--seed 5" gives argc 3, while
  // "--seed" alone gives 2.
  if (argc % 2 == 0) {
    std::cerr << "usage: ostakpro-soak [--games N] [--seed S]\n";
    return 2;
  }
  const auto report = ostak::testing::RunSoak(games, seed);
  for (const auto& fault : report.faults) std::cerr << fault << '\n';
  std::cout << report.games << " games, " << report.operations << " operations, " << report.checks
            << " states checked (" << report.pieces << " pieces, " << report.magic << " magic, "
            << report.splits << " split, " << report.lines << " rows cleared), seed " << seed
            << ": "
            << (report.faults.empty() ? "clean" : std::to_string(report.faults.size()) + " faults")
            << '\n';
  // The exit code is 0 with no faults, 1 with any faults, and 2 for a usage error.
  return report.faults.empty() ? 0 : 1;
}
