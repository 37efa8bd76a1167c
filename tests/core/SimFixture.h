#pragma once
// Drives the real core through the simulator's script language.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "GameTestAccess.h"
#include "ScriptRunner.h"

namespace ostak::testing {

class Sim {
 public:
  // Runs script lines; fails the test on a line the simulator rejects.
  std::string Run(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, errors;
    const int status = runner_.Run(in, out, errors);
    EXPECT_EQ(status, 0) << errors.str();
    return out.str();
  }
  // The well as printed: 18 rows of 10 characters.
  std::string Well() {
    std::ostringstream out;
    runner_.PrintState(out);
    std::string text = out.str();
    for (int i = 0; i < 3; ++i) text.erase(0, text.find('\n') + 1);
    return text;
  }
  std::string Row(int row) { return Well().substr((row - 1) * 11, 10); }
  // Sounds started since the last call.
  std::string Sounds() {
    std::string all;
    for (size_t i = soundsSeen_; i < runner_.host().sounds.size(); ++i)
      all += (all.empty() ? "" : ",") + runner_.host().sounds[i];
    soundsSeen_ = runner_.host().sounds.size();
    return all;
  }
  Game& game() { return runner_.game(); }
  GameRecord& state() { return GameTestAccess::Record(runner_.game()); }
  SimHost& host() { return runner_.host(); }
  int64_t now() { return runner_.clock().NowUs(); }

 private:
  ScriptRunner runner_;
  size_t soundsSeen_ = 0;
};

}  // namespace ostak::testing
