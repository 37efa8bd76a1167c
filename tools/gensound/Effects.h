#pragma once
// The effect sounds of the game (shell/media/EffectSounds.h), as recipes for
// the synthesiser.
#include <string>
#include <vector>

#include "shell/media/EffectSounds.h"
#include "tools/gensound/Synth.h"

namespace ostak::gensound {

struct Effect {
  std::string file;  // its file in the sound folder
  Mix mix;
};

// Every sound of the effect table, in its order.
std::vector<Effect> DefaultEffects();

}  // namespace ostak::gensound
