#pragma once
// How the game synthesises its tunes: written once, used by the music device
// and by the tests and the benchmark that render the tunes as the game plays them.
// Every choice here was measured against the cost of the music and against the
// rendered tunes (tests/media/test_loudness.cpp, tools/musicbench).
#include <fluidsynth.h>

namespace ostak {

struct SynthChoices {
  // Frames a second: the sound server converts to its own rate. The tunes'
  // instruments have next to nothing above 10 kHz.
  double sampleRate = 22050;
  // Linear interpolation of the samples, not the synthesiser's 4th-order
  // default: a third of the cost of a voice, and no difference a player hears
  // at this rate.
  bool linearInterpolation = true;
  // The most voices sounding at once. Fitted to our tunes, which sound up to
  // about a hundred (two per note for many instruments, with their releases;
  // the loudness test shows each tune's peak and fails when one comes near
  // it): a chosen tune with more steals its oldest notes instead of taking
  // the processor.
  int polyphony = 128;
  double gain = 0.55;
  // Reverb and chorus cost processor time on every frame, heard or not.
  bool effects = false;
  // Only the instruments a tune chooses are held in memory (TunePresets
  // loads them before it plays), not every sample of the soundfont: the same
  // samples, a fraction of the memory.
  bool loadOnDemand = true;
};

// Before the synthesiser is made from `settings`.
void ApplySynthSettings(fluid_settings_t* settings, const SynthChoices& choices);
// Once it is made.
void ApplySynthChoices(fluid_synth_t* synth, const SynthChoices& choices);

}  // namespace ostak
