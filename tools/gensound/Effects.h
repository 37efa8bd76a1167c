#pragma once
// The nine effect sounds of the game, as recipes for the synthesiser.
#include <string>
#include <vector>

#include "tools/gensound/Synth.h"

namespace ostak::gensound {

struct Effect {
  std::string file;  // "Stop.wav", ...
  Mix mix;
};

// In the order of the sound folder's table.
std::vector<Effect> DefaultEffects();

}  // namespace ostak::gensound
