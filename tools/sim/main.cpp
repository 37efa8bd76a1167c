// ostakpro-sim: headless scripted play on the real game core, and the check
// of a replay file played through.
#include <fstream>
#include <iostream>
#include <string>

#include "core/ReplayFile.h"
#include "core/Replayer.h"
#include "engines/EngineFactory.h"
#include "shell/files/ReadLimited.h"
#include "tools/sim/ScriptRunner.h"

namespace {

// Prints both results in the same format, so the replayed and recorded lines can be compared field
// by field.
void PrintResult(std::ostream& out, const char* what, const ostak::GameResult& r) {
  out << what << " score=" << r.Score << " lines=" << r.Lines << " level=" << r.Level
      << " pieces=" << r.Pieces << '\n';
}

// 0: the replay reaches its recorded result; 1: it does not; 2: it cannot be
// read, or was made under other rules.
int CheckReplay(const std::string& path) {
  const ostak::FileRead file = ostak::ReadLimited(path, ostak::FileKind::Replay);
  if (!file.Ok()) {
    std::cerr << "ostakpro-sim: cannot read " << path << ": " << file.Why() << '\n';
    return 2;
  }
  // A file that reads but does not decode also gives exit code 2, the same as an unreadable file.
  const ostak::ReplayRead read = ostak::DecodeReplay(file.bytes);
  if (!read.Ok()) {
    std::cerr << "ostakpro-sim: " << path
              << " is not a replay this program can play: " << read.detail << '\n';
    return 2;
  }
  ostak::Replayer replayer(read.recording, &ostak::MakeEngine);
  replayer.PlayToEnd();
  PrintResult(std::cout, "replayed", replayer.Result());
  PrintResult(std::cout, "recorded", read.recording.Result);
  // Equal results are not enough: the replay must also have ended, so one that stops early still
  // returns 1.
  const bool same = replayer.Ended() && replayer.Result() == read.recording.Result;
  std::cout << (same ? "the replay reaches its recorded result\n"
                     : "the replay does not reach its recorded result\n");
  return same ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::string usage = "usage: ostakpro-sim [FILE] | ostakpro-sim --replay FILE\n";
  // Exactly "--replay FILE" checks a replay. One argument not starting with "--" is a script file,
  // and none reads the script from standard input. Anything else, such as a lone "--help", prints
  // the usage and exits with 2.
  if (argc == 3 && std::string(argv[1]) == "--replay") return CheckReplay(argv[2]);
  if (argc > 2 || (argc == 2 && std::string(argv[1]).starts_with("--"))) {
    std::cerr << usage;
    return 2;
  }
  ostak::ScriptRunner runner;
  if (argc == 2) {
    std::ifstream file(argv[1]);
    if (!file) {
      std::cerr << "ostakpro-sim: cannot read " << argv[1] << '\n';
      return 2;
    }
    // The runner's code (0, or 2 on a bad line) becomes the exit status.
    return runner.Run(file, std::cout, std::cerr);
  }
  return runner.Run(std::cin, std::cout, std::cerr);
}
