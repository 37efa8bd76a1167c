#pragma once
// Plays a script of commands against the real core on a virtual clock.
#include <istream>
#include <ostream>
#include <string>

#include "core/Clock.h"
#include "core/Game.h"
#include "tools/sim/SimHost.h"

namespace ostak {

class ScriptRunner {
 public:
  ScriptRunner();
  // Runs every line; returns 0, or 2 after writing "line N: ..." to `errors`.
  int Run(std::istream& script, std::ostream& out, std::ostream& errors);
  // One command; returns an error text, empty when the line was understood.
  std::string Execute(const std::string& line, std::ostream& out);
  void PrintState(std::ostream& out);
  // Advances the virtual clock, running everything that falls due on the way.
  void Advance(int64_t us);
  // After a "record FILE" line: writes the replay of the game when it ends.
  // An error text, empty when there was nothing to write or it was written.
  std::string WriteRecordingIfEnded();

  Game& game() { return game_; }
  SimHost& host() { return host_; }
  VirtualClock& clock() { return clock_; }

 private:
  VirtualClock clock_;
  SimHost host_;
  Game game_;
  size_t soundsPrinted_ = 0;
  std::string recordPath_;
  bool recordWritten_ = false;
  // The script set pieces, rows or totals by hand: its game is not the
  // seed's and the player's steps alone, so it cannot be replayed.
  bool setByHand_ = false;
};

// The cell code of scripts and printed wells: '.' 0, '1'..'9', 'a'..'k' 10..20.
char CellChar(int value);
int CellValue(char c);  // -1 for a character that is no cell

}  // namespace ostak
