#pragma once
// The game types whose pieces never turn and may break into columns that go
// on falling on their own (2, 4 and 6): only their fall step differs.
#include "core/Engine.h"

namespace ostak {

class AdvancedEngine final : public Engine {
 public:
  using Engine::Engine;

 protected:
  Task Fall(Game& game) override;
};

}  // namespace ostak
