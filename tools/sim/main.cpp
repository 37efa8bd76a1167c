// ostakpro-sim: headless scripted play on the real game core.
#include <fstream>
#include <iostream>

#include "tools/sim/ScriptRunner.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (argc > 2) {
    std::cerr << "usage: ostakpro-sim [FILE]\n";
    return 2;
  }
  ostak::ScriptRunner runner;
  if (argc == 2) {
    std::ifstream file(argv[1]);
    if (!file) {
      std::cerr << "ostakpro-sim: cannot read " << argv[1] << '\n';
      return 2;
    }
    return runner.Run(file, std::cout, std::cerr);
  }
  return runner.Run(std::cin, std::cout, std::cerr);
}
