#pragma once
// The family whose pieces never turn and may break into columns that go on
// falling on their own (game types 2, 4 and 6).
#include "Engine.h"

namespace ostak {

class AdvancedEngine : public Engine {
 public:
  bool Rotates() const override { return false; }
  bool Splits() const override { return true; }

 protected:
  Task Fall(Game& game) override;
};

}  // namespace ostak
