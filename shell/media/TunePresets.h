#pragma once
// The instruments of a tune, loaded before it plays. The synthesiser loads an
// instrument's samples from the soundfont only when a channel chooses it (so
// the music holds a tune's instruments, not the whole soundfont); a choice
// made while a tune plays would read the file on the audio thread. So the
// music pins every instrument a tune chooses beforehand, on its own thread,
// with no output running, and lets them go when the tune has stopped.
#include <fluidsynth.h>

#include <vector>

#include "shell/media/MidiTiming.h"

namespace ostak {

struct PinnedPreset {
  int soundFont = 0, bank = 0, program = 0;
  bool operator==(const PinnedPreset&) const = default;
};

// Pins what the channels hold now: after the soundfont is loaded, the
// instruments every reset of the synthesiser chooses again.
std::vector<PinnedPreset> PinChannelPresets(fluid_synth_t* synth);
// Pins every instrument `choices` come to, as the synthesiser's own bank
// rules and fall-backs resolve them; the channels are reset before and after.
// Never while an output renders from `synth`.
std::vector<PinnedPreset> PinTunePresets(fluid_synth_t* synth,
                                         const std::vector<MidiTiming::InstrumentChoice>& choices);
// Lets them go; the channels are reset, so that the instruments no channel
// holds any more free their samples.
void UnpinPresets(fluid_synth_t* synth, std::vector<PinnedPreset>* pinned);

}  // namespace ostak
